#pragma once
// What the six statistics pages show, computed from the draw history without widgets: the
// rows of each page (texts as the list shows them), the average line, the 45 win counts,
// the recent appearance, and the order in which a header click sorts the rows. The pages
// and orvek-cli call these and nothing else computes them.
#include <array>
#include <string>
#include <vector>

#include "LottoTypes.h"

// The six pages, in the sheet's tab order.
enum class StatisticsKind {
    WinCount,      // "번호중복통계": 45 rows, number and how often it was drawn
    Sum,           // "합산통계": per round, the sum of the numbers
    LastDigitSum,  // "끝수합산통계": per round, the sum of the last digits
    OddEven,       // "홀짝비율통계": per round, odd count : even count
    Spread,        // "최고최저차통계": per round, highest minus lowest winning number
    Recent,        // "미출현번호통계": 45 rows, appeared in the latest N rounds or not
};

// How a page presents itself: captions, column headers, which of its cells compare as text.
struct StatisticsPageInfo {
    const char16_t* caption;
    const char16_t* column0;
    const char16_t* column1;
    bool column1IsText;  // compared as text without regard to case, not by integer prefix
    bool hasAverage;     // shows the average line
    bool usesBonus;      // the bonus switch changes the values (and is shown)
};
const StatisticsPageInfo& GetStatisticsPageInfo(StatisticsKind kind);

// ---- per-round values ----------------------------------------------------------------------

// The first 7 (bonus) or 6 numbers of a round.
int DrawNumberSum(const StatisticsInfo& draw, bool withBonus);
int DrawLastDigitSum(const StatisticsInfo& draw, bool withBonus);
void DrawOddEven(const StatisticsInfo& draw, bool withBonus, int* odd, int* even);
// Number 6 minus number 1; the bonus never counts.
int DrawSpread(const StatisticsInfo& draw);

// ---- counts ----------------------------------------------------------------------------------

// counts[n - 1] = how often n was drawn in rounds first..last (clamped to the history).
// Only 1-45 are counted; a record holding anything else is skipped whole.
std::array<int, 45> CountWins(const std::vector<StatisticsInfo>& history, int first, int last, bool withBonus);
// counts over the `weeks` latest rounds (clamped to the history).
std::array<int, 45> CountRecent(const std::vector<StatisticsInfo>& history, int weeks, bool withBonus);
// True when every number of the record (bonus included) lies within 1-45.
bool IsCountableDraw(const StatisticsInfo& draw);

// ---- averages --------------------------------------------------------------------------------

// The nearest integer with halves rounded up (138.05 -> 138, 138.5 -> 139).
int RoundHalfUp(double value);
// The line above the list: "%d ~ %d회차 평균 : %d", with "-" in place of the number when the
// range holds no round (first after last).
std::u16string AverageLineText(int first, int last, long long valueSum);
// What the line shows before the first fill.
inline constexpr const char16_t* kAverageLineInitial = u"전 회차 평균 : ";

// ---- a page's rows ---------------------------------------------------------------------------

struct StatisticsRow {
    std::u16string cells[2];
};

struct StatisticsTable {
    std::vector<StatisticsRow> rows;  // natural order: ascending round, or numbers 1 to 45
    bool hasAverage = false;
    std::u16string averageLine;  // set when hasAverage
};

// The rows of a page. Value pages list rounds first..last (nothing when first > last or
// outside the history); the win count covers first..last; the appearance page covers the
// `last` latest rounds (first is ignored).
StatisticsTable BuildStatisticsTable(StatisticsKind kind, const std::vector<StatisticsInfo>& history, int first,
                                     int last, bool withBonus);

// ---- sorting ---------------------------------------------------------------------------------

// The integer a cell's text starts with (blanks, optional sign, digits; 0 when none).
long long CellLeadingInteger(const std::u16string& text);
// Compares two cells the way a column sorts: by integer prefix, or as text without regard to
// case. <0, 0, >0.
int CompareStatisticsCells(const std::u16string& a, const std::u16string& b, bool asText);
// The sort state after a click on the header of `column` (0 or 1): -(k+1) when it was +(k+1),
// +(k+1) otherwise.
int NextSortState(int sortState, int column);
// Compares rows a and b of `rows` under a sort state (+1/+2 ascending by column 0/1, -1/-2
// descending). Rows are identified by their natural index (the list's item data).
int CompareStatisticsRows(const std::vector<StatisticsRow>& rows, std::size_t a, std::size_t b, int sortState,
                          bool column1IsText);
