/*
 * Turns the draw history into the text rows of the statistics pages and supplies the comparison
 * that sorts them. BuildStatisticsTable is the main path: the two counting kinds go through
 * CountWins or CountRecent to 45 rows, the others compute one value per round and may add an
 * average line. Rounds are numbered from 1 while the history is indexed from 0, so round r is read
 * at r - 1. Nothing here keeps state between calls; the sort state is passed in and handed back.
 */
#include "statistics/StatisticsTables.h"

#include "base/NumberText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

int Taken(bool withBonus) { return withBonus ? 7 : 6; }

// Index 6 stands for the bonus, so a loop up to Taken() reaches it as the seventh number only when
// the bonus is wanted.
std::uint16_t At(const StatisticsInfo& draw, int i) { return i < 6 ? draw.numbers[i] : draw.bonus; }

// Indexed by the enum's value, so the rows must stay in the order of StatisticsKind. The flags are
// column1IsText, hasAverage and usesBonus.
const StatisticsPageInfo kPages[] = {
    {u"번호중복통계", u"당첨공번호", u"당첨횟수", false, false, true},
    {u"합산통계", u"회차", u"번호합", false, true, true},
    {u"끝수합산통계", u"회차", u"번호합", false, true, true},
    {u"홀짝비율통계", u"회차", u"홀:짝", true, false, true},
    {u"최고최저차통계", u"회차", u"번호차", false, true, false},
    {u"미출현번호통계", u"당첨공번호", u"출현여부", true, false, true},
};

// Folds the letters A to Z only; other characters, Hangul included, compare by their code unit.
char16_t FoldCase(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

}  // namespace

const StatisticsPageInfo& GetStatisticsPageInfo(StatisticsKind kind) { return kPages[static_cast<int>(kind)]; }

int DrawNumberSum(const StatisticsInfo& draw, bool withBonus) {
    int sum = 0;
    for (int i = 0; i < Taken(withBonus); ++i) sum += At(draw, i);
    return sum;
}

int DrawLastDigitSum(const StatisticsInfo& draw, bool withBonus) {
    int sum = 0;
    for (int i = 0; i < Taken(withBonus); ++i) sum += At(draw, i) % 10;
    return sum;
}

void DrawOddEven(const StatisticsInfo& draw, bool withBonus, int* odd, int* even) {
    *odd = *even = 0;
    for (int i = 0; i < Taken(withBonus); ++i) ++(At(draw, i) % 2 ? *odd : *even);
}

// Takes the last number minus the first without searching, so it relies on the six being stored in
// ascending order: 3 to 41 gives 38.
int DrawSpread(const StatisticsInfo& draw) { return static_cast<int>(draw.numbers[5]) - draw.numbers[0]; }

bool IsCountableDraw(const StatisticsInfo& draw) {
    for (int i = 0; i < 7; ++i)
        if (At(draw, i) < 1 || At(draw, i) > 45) return false;
    return true;
}

namespace {

// Counts the records [begin, end) of the history (indexes already within it).
std::array<int, 45> CountRecords(const std::vector<StatisticsInfo>& history, long long begin, long long end,
                                 bool withBonus) {
    std::array<int, 45> counts{};
    for (long long r = begin; r < end; ++r) {
        const StatisticsInfo& draw = history[static_cast<std::size_t>(r)];
        // The numbers index the counters: a damaged record must not write outside them.
        if (!IsCountableDraw(draw)) continue;
        for (int i = 0; i < Taken(withBonus); ++i) ++counts[At(draw, i) - 1];
    }
    return counts;
}

}  // namespace

std::array<int, 45> CountWins(const std::vector<StatisticsInfo>& history, int first, int last, bool withBonus) {
    // Subtracting 1 makes the first round an index, while `last` already serves as the exclusive
    // end: rounds 3 to 5 become records 2, 3 and 4. For a reversed range the later max() sets the
    // end to `begin`, so nothing is counted.
    const long long begin = std::max(first, 1) - 1;
    const long long end = std::min<long long>(last, static_cast<long long>(history.size()));
    return CountRecords(history, begin, std::max(begin, end), withBonus);
}

std::array<int, 45> CountRecent(const std::vector<StatisticsInfo>& history, int weeks, bool withBonus) {
    const long long count = static_cast<long long>(history.size());
    // With 1100 records and 10 weeks this counts indexes 1090 to 1099. A negative number of weeks
    // counts none, and one beyond the history counts all of it.
    const long long n = std::clamp<long long>(weeks, 0, count);
    return CountRecords(history, count - n, count, withBonus);
}

// Using floor() makes halves go up for negative values too: -2.5 has the floor -3 and a remainder
// of 0.5, so the result is -2.
int RoundHalfUp(double value) {
    const double whole = std::floor(value);
    return static_cast<int>(value - whole >= 0.5 ? whole + 1 : whole);
}

std::u16string AverageLineText(int first, int last, long long valueSum) {
    std::u16string line = DecimalText(first) + u" ~ " + DecimalText(last) + u"회차 평균 : ";
    // Widened before subtracting, so extreme bounds cannot overflow an int. Rounds 1 to 4 with a
    // sum of 550 average 137.5, shown as 138.
    const long long rounds = static_cast<long long>(last) - first + 1;
    // An empty range has no average (and must not divide by zero or by a negative count).
    if (rounds <= 0) return line + u"-";
    return line + DecimalText(RoundHalfUp(static_cast<double>(valueSum) / static_cast<double>(rounds)));
}

StatisticsTable BuildStatisticsTable(StatisticsKind kind, const std::vector<StatisticsInfo>& history, int first,
                                     int last, bool withBonus) {
    StatisticsTable table;
    const StatisticsPageInfo& info = GetStatisticsPageInfo(kind);
    table.hasAverage = info.hasAverage;
    // For Recent, `last` is a number of weeks and not a round. Both kinds return from this branch,
    // so no average line is built for them.
    if (kind == StatisticsKind::WinCount || kind == StatisticsKind::Recent) {
        const std::array<int, 45> counts = kind == StatisticsKind::WinCount ? CountWins(history, first, last, withBonus)
                                                                            : CountRecent(history, last, withBonus);
        table.rows.reserve(45);
        for (int n = 1; n <= 45; ++n) {
            const int c = counts[static_cast<std::size_t>(n - 1)];
            table.rows.push_back(
                {{DecimalText(n),
                  kind == StatisticsKind::WinCount ? DecimalText(c) : std::u16string(c > 0 ? u"출현" : u"미출현")}});
        }
        return table;
    }
    const int from = std::max(first, 1);
    const int to = static_cast<int>(std::min<long long>(last, static_cast<long long>(history.size())));
    long long sum = 0;
    // The guard matters: a negative length cast to size_t would ask for an enormous reservation.
    if (to >= from) table.rows.reserve(static_cast<std::size_t>(to - from + 1));
    for (int r = from; r <= to; ++r) {
        const StatisticsInfo& draw = history[static_cast<std::size_t>(r - 1)];
        std::u16string value;
        if (kind == StatisticsKind::OddEven) {
            int odd = 0, even = 0;
            DrawOddEven(draw, withBonus, &odd, &even);
            value = DecimalText(odd) + u":" + DecimalText(even);
        } else {
            const int v = kind == StatisticsKind::Sum            ? DrawNumberSum(draw, withBonus)
                          : kind == StatisticsKind::LastDigitSum ? DrawLastDigitSum(draw, withBonus)
                                                                 : DrawSpread(draw);
            sum += v;
            value = DecimalText(v);
        }
        table.rows.push_back({{DecimalText(r), std::move(value)}});
    }
    if (table.hasAverage) table.averageLine = AverageLineText(first, last, sum);
    return table;
}

// Parsing stops at the first character that is no digit, so "12:3" yields 12. Once the value
// reaches 10^12, further digits are passed over without being added.
long long CellLeadingInteger(const std::u16string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long v = 0;
    // Cells hold small numbers; the cap only keeps a freak text from overflowing.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        if (v < 1'000'000'000'000LL) v = v * 10 + (text[i] - u'0');
    return negative ? -v : v;
}

// The mode changes the order: as integers 9 comes before 10, as text "10" comes before "9". When
// one text begins with the other, the shorter comes first.
int CompareStatisticsCells(const std::u16string& a, const std::u16string& b, bool asText) {
    if (!asText) {
        const long long x = CellLeadingInteger(a), y = CellLeadingInteger(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = FoldCase(a[i]), y = FoldCase(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Starting from 0, a click on column 1 gives 2, another gives -2, and a click on column 0 then
// gives 1, so a newly chosen column starts ascending.
int NextSortState(int sortState, int column) {
    const int k = column + 1;
    return sortState == k ? -k : k;
}

int CompareStatisticsRows(const std::vector<StatisticsRow>& rows, std::size_t a, std::size_t b, int sortState,
                          bool column1IsText) {
    // An index outside the rows, or a state that names no column, compares as equal instead of
    // reading out of bounds.
    if (a >= rows.size() || b >= rows.size() || sortState == 0) return 0;
    const int column = std::abs(sortState) - 1;
    if (column > 1) return 0;
    const int c = CompareStatisticsCells(rows[a].cells[column], rows[b].cells[column], column == 1 && column1IsText);
    return sortState > 0 ? c : -c;
}
