// The values, counts, averages and sort order behind the statistics pages, against values
// worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "statistics/StatisticsTables.h"
#include "store/DrawFiles.h"
#include "support/TempInstall.h"

namespace {

// 1 11 21 30 35 44 + 7
constexpr StatisticsInfo kExample{{1, 11, 21, 30, 35, 44}, 7};

// Installs the history into the caller's install and loads it from there; record i of the result
// is round i + 1. It checks with EXPECT because ASSERT needs a function that returns void, so a
// failed load is reported and the caller goes on with whatever was read.
std::vector<StatisticsInfo> ShippedHistory(TempInstall& install) {
    install.installShippedHistory();
    std::vector<StatisticsInfo> history;
    EXPECT_TRUE(LoadStatisticsInfo(&history));
    EXPECT_EQ(history.size(), 359u);
    return history;
}

TEST(StatisticsValues, ExampleDrawWithAndWithoutTheBonus) {
    // 1+11+21+30+35+44 = 142, and 149 with bonus 7.
    EXPECT_EQ(DrawNumberSum(kExample, false), 142);
    EXPECT_EQ(DrawNumberSum(kExample, true), 149);
    // The last digits are 1+1+1+0+5+4 = 12, and the bonus adds its 7.
    EXPECT_EQ(DrawLastDigitSum(kExample, false), 12);
    EXPECT_EQ(DrawLastDigitSum(kExample, true), 19);
    int odd = 0, even = 0;
    DrawOddEven(kExample, false, &odd, &even);
    EXPECT_EQ(odd, 4);
    EXPECT_EQ(even, 2);
    // odd and even still hold 4 and 2 from the first call; 5 and 2 afterwards show that the
    // function sets its outputs and does not add to them.
    DrawOddEven(kExample, true, &odd, &even);
    EXPECT_EQ(odd, 5);
    EXPECT_EQ(even, 2);
    // 44 - 1. The spread takes no bonus argument.
    EXPECT_EQ(DrawSpread(kExample), 43);

    const std::vector<StatisticsInfo> one{kExample};
    struct Case {
        StatisticsKind kind;
        bool bonus;
        const char16_t* value;
        const char16_t* average;  // nullptr: the page has no average line
    } cases[] = {
        {StatisticsKind::Sum, false, u"142", u"1 ~ 1회차 평균 : 142"},
        {StatisticsKind::Sum, true, u"149", u"1 ~ 1회차 평균 : 149"},
        {StatisticsKind::LastDigitSum, false, u"12", u"1 ~ 1회차 평균 : 12"},
        {StatisticsKind::LastDigitSum, true, u"19", u"1 ~ 1회차 평균 : 19"},
        {StatisticsKind::OddEven, false, u"4:2", nullptr},
        {StatisticsKind::OddEven, true, u"5:2", nullptr},
        {StatisticsKind::Spread, false, u"43", u"1 ~ 1회차 평균 : 43"},
    };
    for (const Case& c : cases) {
        // Kind times two plus the bonus flag gives each case its own number in a failure message.
        SCOPED_TRACE(static_cast<int>(c.kind) * 2 + c.bonus);
        const StatisticsTable t = BuildStatisticsTable(c.kind, one, 1, 1, c.bonus);
        ASSERT_EQ(t.rows.size(), 1u);
        EXPECT_EQ(t.rows[0].cells[0], u"1");
        EXPECT_EQ(t.rows[0].cells[1], c.value);
        // The null pointer in the case table doubles as the expectation that the page has no
        // average.
        EXPECT_EQ(t.hasAverage, c.average != nullptr);
        if (c.average) {
            EXPECT_EQ(t.averageLine, c.average);
        }
    }
}

TEST(StatisticsValues, AveragesRoundHalvesUpAndAnEmptyRangeHasNone) {
    // The quotients are worked out in floating point; an integer division would drop the half that
    // decides between 138 and 139.
    EXPECT_EQ(RoundHalfUp(2761.0 / 20), 138);  // 138.05
    EXPECT_EQ(RoundHalfUp(2770.0 / 20), 139);  // 138.5
    EXPECT_EQ(RoundHalfUp(138.49), 138);
    // The third argument is the total, which is divided by the number of rounds, here 20 - 1 + 1.
    EXPECT_EQ(AverageLineText(1, 20, 2761), u"1 ~ 20회차 평균 : 138");
    EXPECT_EQ(AverageLineText(1, 20, 2770), u"1 ~ 20회차 평균 : 139");
    // First after last: no division, no rows.
    EXPECT_EQ(AverageLineText(5, 4, 0), u"5 ~ 4회차 평균 : -");
    // Here last - first + 1 is -297, so a check for a count of exactly zero would not be enough.
    EXPECT_EQ(AverageLineText(300, 2, 0), u"300 ~ 2회차 평균 : -");
    // Both rounds exist in this history, so the table is empty because of the reversed range
    // alone.
    const StatisticsTable empty = BuildStatisticsTable(StatisticsKind::Sum, {kExample, kExample}, 2, 1, false);
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_EQ(empty.averageLine, u"2 ~ 1회차 평균 : -");
    // No history at all.
    const StatisticsTable none = BuildStatisticsTable(StatisticsKind::Spread, {}, 1, 0, false);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.averageLine, u"1 ~ 0회차 평균 : -");
}

TEST(StatisticsValues, RangesOfTheShippedHistory) {
    TempInstall install;
    const std::vector<StatisticsInfo> history = ShippedHistory(install);
    // Round 1: 10 23 29 33 37 40 + 16; round 359: 1 10 19 20 24 40 + 23.
    const StatisticsTable sum = BuildStatisticsTable(StatisticsKind::Sum, history, 1, 359, false);
    ASSERT_EQ(sum.rows.size(), 359u);
    EXPECT_EQ(sum.rows.front().cells[1], u"172");
    EXPECT_EQ(sum.rows.back().cells[0], u"359");
    EXPECT_EQ(sum.rows.back().cells[1], u"114");
    // Adds up the draws one by one, apart from the table, so the average line is compared with a
    // total that BuildStatisticsTable did not supply.
    long long total = 0;
    for (const StatisticsInfo& d : history) total += DrawNumberSum(d, false);
    const std::string average = std::to_string(RoundHalfUp(static_cast<double>(total) / 359));
    // The average has ASCII digits only, so copying it char by char into a UTF-16 string is exact.
    EXPECT_EQ(sum.averageLine, u"1 ~ 359회차 평균 : " + std::u16string(average.begin(), average.end()));
    // Last digits of round 359: 1+0+9+0+4+0 = 14, plus 3 from bonus 23.
    EXPECT_EQ(BuildStatisticsTable(StatisticsKind::LastDigitSum, history, 359, 359, true).rows[0].cells[1], u"17");
    EXPECT_EQ(BuildStatisticsTable(StatisticsKind::OddEven, history, 1, 1, true).rows[0].cells[1], u"4:3");
    // 40 - 1 = 39. Bonus 23 lies between the two, so the flag could not change this value.
    EXPECT_EQ(BuildStatisticsTable(StatisticsKind::Spread, history, 359, 359, true).rows[0].cells[1], u"39");
    // Rounds start where the range does.
    const StatisticsTable part = BuildStatisticsTable(StatisticsKind::OddEven, history, 100, 109, false);
    // Both ends of the range belong to it: 100 to 109 is ten rows, and the first cell holds the
    // round number, not the row's position.
    ASSERT_EQ(part.rows.size(), 10u);
    EXPECT_EQ(part.rows[0].cells[0], u"100");
    EXPECT_EQ(part.rows[9].cells[0], u"109");
}

TEST(NumberCounts, CountsAddUpAndRecentWeeksMarkTheLatestDraws) {
    TempInstall install;
    const std::vector<StatisticsInfo> history = ShippedHistory(install);
    auto total = [](const std::array<int, 45>& c) { return std::accumulate(c.begin(), c.end(), 0); };
    // Six numbers from each of the 359 rounds make 2154; with the bonus it is seven, or 2513.
    EXPECT_EQ(total(CountWins(history, 1, 359, false)), 6 * 359);
    EXPECT_EQ(total(CountWins(history, 1, 359, true)), 7 * 359);
    // A first round after the last counts nothing and leaves the 45 counters at zero.
    EXPECT_EQ(total(CountWins(history, 10, 9, false)), 0);

    // One round: its six numbers once, the other 39 never.
    const std::array<int, 45> single = CountWins(history, 359, 359, false);
    for (int n = 1; n <= 45; ++n) {
        const bool drawn = n == 1 || n == 10 || n == 19 || n == 20 || n == 24 || n == 40;
        // Number n is counted at index n - 1.
        EXPECT_EQ(single[n - 1], drawn ? 1 : 0) << n;
    }
    // For this kind the fourth argument is the number of weeks back from the newest round, not the
    // last round of a range. There are 45 rows whatever the number of weeks, and the second cell
    // tells which numbers appeared.
    auto appeared = [&](int weeks, bool bonus) {
        const StatisticsTable t = BuildStatisticsTable(StatisticsKind::Recent, history, 359, weeks, bonus);
        EXPECT_EQ(t.rows.size(), 45u);
        return std::count_if(t.rows.begin(), t.rows.end(),
                             [](const StatisticsRow& r) { return r.cells[1] == u"출현"; });
    };
    EXPECT_EQ(appeared(1, false), 6);
    EXPECT_EQ(appeared(1, true), 7);
    // The whole history: every number has appeared; more weeks than rounds count them all.
    EXPECT_EQ(appeared(359, false), 45);
    // Ten weeks back from round 359 start at 359 - 10 + 1 = 350.
    EXPECT_EQ(CountRecent(history, 10, false), CountWins(history, 350, 359, false));
    // 1000 weeks are cut down to the 359 rounds there are.
    EXPECT_EQ(CountRecent(history, 1000, true), CountWins(history, 1, 359, true));

    // The range is round 359 alone. Number 1 was drawn in it and number 2 was not, yet 2 keeps its
    // row with a 0.
    const StatisticsTable counts = BuildStatisticsTable(StatisticsKind::WinCount, history, 359, 359, false);
    ASSERT_EQ(counts.rows.size(), 45u);
    EXPECT_EQ(counts.rows[0].cells[0], u"1");
    EXPECT_EQ(counts.rows[0].cells[1], u"1");
    EXPECT_EQ(counts.rows[1].cells[1], u"0");
    EXPECT_FALSE(counts.hasAverage);
}

TEST(NumberCounts, RecordsWithNumbersOutsideOneToFortyFiveAreSkipped) {
    const std::vector<StatisticsInfo> history{
        kExample,
        {{0, 0, 0, 0, 0, 0}, 0},      // cleared
        {{1, 2, 3, 4, 5, 46}, 7},     // 46 would index past the counters
        {{65535, 2, 3, 4, 5, 6}, 7},  // so would 65535
        {{1, 2, 3, 4, 5, 6}, 0},      // a bad bonus spoils the record as well
        kExample,
    };
    const std::array<int, 45> counts = CountWins(history, 1, 6, true);
    // Of the six records only the two example draws count, with seven numbers each. A bad record
    // is dropped as a whole, so its valid numbers do not count either.
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 14);
    EXPECT_EQ(counts[0], 2);  // 1
    EXPECT_EQ(counts[6], 2);  // 7 (bonus)
    EXPECT_EQ(counts[1], 0);  // 2 only in skipped records
    // The last three records are the 65535 one, the one with the bad bonus and an example draw.
    // Skipped records still use up their week; otherwise the window would reach back to the first
    // example and give 2. The bad bonus also rules out its record when the bonus is not asked for,
    // or its 1 would be counted here.
    EXPECT_EQ(CountRecent(history, 3, false)[0], 1);
}

TEST(StatisticsSorting, CellsCompareByIntegerPrefixOrAsText) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool asText;
        int sign;
    } cases[] = {
        {u"9", u"10", false, -1},                                 // numbers, not texts
        {u"10", u"9", true, -1},                                  // texts: "1" < "9"
        {u"142", u"142", false, 0}, {u" 7", u"7", false, 0},      // blanks before the digits
        {u"-3", u"2", false, -1},   {u"12abc", u"12", false, 0},  // only the leading integer counts
        {u"x", u"0", false, 0},                                   // no digits: 0
        {u"2:4", u"3:3", true, -1}, {u"3:3", u"4:2", true, -1},
        {u"4:2", u"4:2", true, 0},  {u"미출현", u"출현", true, -1},  // the two appearance texts stay apart
        {u"ABC", u"abc", true, 0},                                   // without regard to case
        {u"ab", u"abc", true, -1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        const int r = CompareStatisticsCells(c.a, c.b, c.asText);
        // Reduces the result to -1, 0 or 1, since only its sign matters to the callers here.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        // Swapping the cells must flip the sign. A sort needs this, as an order that contradicts
        // itself has undefined results in the standard algorithms.
        const int back = CompareStatisticsCells(c.b, c.a, c.asText);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

TEST(StatisticsSorting, HeaderClicksToggleAndRowsFollowTheState) {
    // The state is the column plus one, negative for descending. A click on the same column flips
    // the sign; a click on another one starts ascending.
    EXPECT_EQ(NextSortState(1, 0), -1);  // first click on column 0 at start: descending
    EXPECT_EQ(NextSortState(-1, 0), 1);
    EXPECT_EQ(NextSortState(-1, 1), 2);  // another column: ascending
    EXPECT_EQ(NextSortState(2, 1), -2);
    EXPECT_EQ(NextSortState(-2, 0), 1);

    const std::vector<StatisticsRow> rows{{{u"1", u"4:2"}}, {{u"2", u"2:4"}}, {{u"10", u"3:3"}}};
    // Sorts row indexes and leaves the rows alone, so the result lists the original positions in
    // display order. The state gives both column and direction.
    auto order = [&](int state, bool text) {
        std::vector<std::size_t> idx{0, 1, 2};
        std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) {
            return CompareStatisticsRows(rows, a, b, state, text) < 0;
        });
        return idx;
    };
    // Column 0 is compared as numbers although the text flag is set; as texts, descending order
    // would be 2, 10, 1. The flag therefore concerns the second column only.
    EXPECT_EQ(order(-1, true), (std::vector<std::size_t>{2, 1, 0}));  // 10, 2, 1
    EXPECT_EQ(order(1, true), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(order(2, true), (std::vector<std::size_t>{1, 2, 0}));  // 2:4, 3:3, 4:2
    EXPECT_EQ(order(-2, true), (std::vector<std::size_t>{0, 2, 1}));
}

}  // namespace
