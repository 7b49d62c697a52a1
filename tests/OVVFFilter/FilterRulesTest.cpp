// The nine filter rules on small handmade histories, the averages and neighbour list they
// are measured against, and the tolerances read from the settings tree.
#include <gtest/gtest.h>

#include <vector>

#include "LottoNumberVerifyFilter.h"
#include "support/FilterTestSupport.h"
#include "support/TempInstall.h"

namespace {

// The history, round count and bonus flag must be in place before the initialisation, which
// computes the averages from them. The filter gets a raw pointer into the vector, so the vector
// must outlive it, and Prepare must run again after the vector grows. A failed ASSERT here leaves
// only this helper, not the calling test.
void Prepare(CLottoNumberVerifyFilter& f, std::vector<StatisticsInfo>& history, int bonus = 0) {
    f.SetStatisticsInfo(history.data());
    f.SetMaxRound(static_cast<int>(history.size()));
    f.SetIncludeBonusNumber(bonus);
    ASSERT_EQ(f.InitVerifyFilterCommonData(), 1);
}

// Average sum 138, last-digit sum 18, spread 22.
const std::vector<StatisticsInfo> kSum138 = {Draw({10, 20, 23, 25, 28, 32}, 7)};
// Average odd count 7/2 = 3, even count 5/2 = 2.
const std::vector<StatisticsInfo> kOdd3Even2 = {Draw({1, 2, 3, 4, 5, 6}, 9), Draw({1, 2, 3, 4, 5, 7}, 9)};
// No position holds the same number in both draws, so a leading run in rule 4 can match only one
// of them. The first draw's bonus, 1, serves as the seventh number in the length 7 case.
const std::vector<StatisticsInfo> kPast = {Draw({3, 11, 19, 27, 35, 43}, 1), Draw({5, 10, 15, 20, 25, 30}, 2)};
// Latest draw 5 13 29 33 40 42 with bonus 7: neighbours 4 6 12 14 28 30 32 34 39 41 41 43.
const std::vector<StatisticsInfo> kLatest = {Draw({1, 2, 3, 4, 5, 6}, 8), Draw({5, 13, 29, 33, 40, 42}, 7)};
// Average spread 33.
const std::vector<StatisticsInfo> kSpread33 = {Draw({2, 10, 20, 30, 31, 35}, 9)};

// filter is both the index into kVerifyPredicates and the number under which min and max are
// stored. An expected value of 1 means the set passes the rule, 0 that it fails.
struct RuleCase {
    const char* what;
    const std::vector<StatisticsInfo>* history;
    int filter;
    DWORD min, max;
    NumberArray set;
    int expected;
};

class FilterRulesTest : public InstallTest {};

TEST_F(FilterRulesTest, EachRuleWithItsBounds) {
    // The cases sit on both sides of each limit. For rule 0, 138 - 30 = 108 and 138 + 30 = 168
    // fail while 109 and 167 pass. For rule 5, 41 is a neighbour of both 40 and 42; counted twice
    // it would exceed the maximum of 1. For rule 8, 1 and 11 each have a later number ending in 1
    // and 21 has none, which gives 2. In rule 7 the five-number case has a spread of 28, within
    // the band, so it fails by its count alone.
    const std::vector<RuleCase> cases = {
        // 0: strict band around the average sum; the maximum is not used.
        {"sum 108 is on the lower bound", &kSum138, 0, 30, 30, Set({3, 10, 15, 20, 25, 35}), 0},
        {"sum 109", &kSum138, 0, 30, 30, Set({3, 10, 15, 20, 25, 36}), 1},
        {"sum 167", &kSum138, 0, 30, 30, Set({20, 25, 28, 30, 31, 33}), 1},
        {"sum 168 is on the upper bound", &kSum138, 0, 30, 30, Set({20, 25, 28, 30, 31, 34}), 0},
        {"maximum ignored", &kSum138, 0, 30, 1, Set({3, 10, 15, 20, 25, 36}), 1},
        // 1: consecutive positions counted, inclusive min..max.
        {"no consecutive pair", &kSum138, 1, 1, 2, Set({1, 3, 5, 7, 9, 11}), 0},
        {"23 24 25 gives 2", &kSum138, 1, 1, 2, Set({2, 10, 23, 24, 25, 40}), 1},
        {"23 24 25 26 gives 3", &kSum138, 1, 1, 2, Set({2, 10, 23, 24, 25, 26}), 0},
        {"23 24 and 34 35 give 2", &kSum138, 1, 1, 2, Set({2, 10, 23, 24, 34, 35}), 1},
        // 2: strict band around the average last-digit sum (18).
        {"last digits 15", &kSum138, 2, 3, 3, Set({1, 2, 3, 4, 5, 10}), 0},
        {"last digits 16", &kSum138, 2, 3, 3, Set({1, 2, 3, 4, 6, 10}), 1},
        {"last digits 20", &kSum138, 2, 3, 3, Set({2, 3, 4, 5, 6, 10}), 1},
        {"last digits 21", &kSum138, 2, 3, 3, Set({1, 2, 3, 4, 5, 16}), 0},
        // 3: odd strictly within 1..5, even strictly within 0..4.
        {"3 odd 3 even", &kOdd3Even2, 3, 2, 2, Set({1, 2, 3, 4, 5, 6}), 1},
        {"4 odd 2 even", &kOdd3Even2, 3, 2, 2, Set({1, 2, 3, 4, 5, 7}), 1},
        {"2 odd 4 even", &kOdd3Even2, 3, 2, 2, Set({1, 2, 3, 4, 6, 8}), 0},
        {"5 odd 1 even", &kOdd3Even2, 3, 2, 2, Set({1, 2, 3, 5, 7, 9}), 0},
        // 4: a leading run of exactly the configured length fails.
        {"equal to the first draw", &kPast, 4, 6, 6, Set({3, 11, 19, 27, 35, 43}), 0},
        {"equal to the latest draw", &kPast, 4, 6, 6, Set({5, 10, 15, 20, 25, 30}), 0},
        {"five positions equal", &kPast, 4, 6, 6, Set({3, 11, 19, 27, 35, 44}), 1},
        {"length 5: five equal, sixth differs", &kPast, 4, 5, 5, Set({3, 11, 19, 27, 35, 44}), 0},
        {"length 5: identical set passes", &kPast, 4, 5, 5, Set({3, 11, 19, 27, 35, 43}), 1},
        {"length 7: six numbers never fail", &kPast, 4, 7, 7, Set({3, 11, 19, 27, 35, 43}), 1},
        {"length 7: seven numbers reach the bonus", &kPast, 4, 7, 7, Set({3, 11, 19, 27, 35, 43, 1}), 0},
        {"length 1: first number shared", &kPast, 4, 1, 1, Set({3, 12, 19, 27, 35, 43}), 0},
        // 5: numbers found in the neighbour list, each once; the bonus gives no neighbours.
        {"no neighbour (8 would be the bonus's)", &kLatest, 5, 1, 2, Set({1, 2, 3, 8, 9, 10}), 0},
        {"41 listed twice counts once", &kLatest, 5, 1, 1, Set({1, 2, 3, 8, 9, 41}), 1},
        {"three neighbours", &kLatest, 5, 1, 2, Set({4, 6, 12, 20, 21, 22}), 0},
        {"two neighbours", &kLatest, 5, 1, 2, Set({4, 6, 8, 20, 21, 22}), 1},
        // 6: 1 <= shared with the latest six <= min; the latest bonus does not count.
        {"none shared", &kLatest, 6, 1, 1, Set({1, 2, 3, 8, 9, 10}), 0},
        {"one shared", &kLatest, 6, 1, 1, Set({1, 2, 3, 8, 9, 13}), 1},
        {"two shared", &kLatest, 6, 1, 1, Set({1, 2, 3, 8, 13, 29}), 0},
        {"two shared, min 2", &kLatest, 6, 2, 2, Set({1, 2, 3, 8, 13, 29}), 1},
        {"only the bonus shared", &kLatest, 6, 1, 1, Set({1, 2, 3, 7, 9, 10}), 0},
        // 7: six numbers and an inclusive band around the average spread.
        {"spread 28", &kSpread33, 7, 5, 5, Set({1, 5, 10, 15, 20, 29}), 1},
        {"spread 38", &kSpread33, 7, 5, 5, Set({1, 5, 10, 15, 20, 39}), 1},
        {"spread 27", &kSpread33, 7, 5, 5, Set({1, 5, 10, 15, 20, 28}), 0},
        {"spread 39", &kSpread33, 7, 5, 5, Set({1, 5, 10, 15, 20, 40}), 0},
        {"five numbers", &kSpread33, 7, 5, 5, Set({1, 5, 10, 15, 29}), 0},
        // 8: positions whose last digit recurs later, at least min.
        {"1 11 21 count 2", &kSum138, 8, 1, 1, Set({1, 11, 21, 30, 35, 44}), 1},
        {"all digits differ", &kSum138, 8, 1, 1, Set({1, 2, 3, 4, 5, 6}), 0},
        {"three sharing count 2, min 2", &kSum138, 8, 2, 2, Set({1, 11, 21, 30, 35, 44}), 1},
        {"three sharing count 2, min 3", &kSum138, 8, 3, 3, Set({1, 11, 21, 30, 35, 44}), 0},
        {"two pairs count 2, min 3", &kSum138, 8, 3, 3, Set({1, 2, 11, 12, 33, 44}), 0},
    };
    for (const RuleCase& c : cases) {
        // Must come before Prepare, because the filter reads its ranges during initialisation.
        StoreRange(c.filter, c.min, c.max);
        // A copy, since the shared histories are const and the filter takes a pointer to mutable
        // records.
        std::vector<StatisticsInfo> history = *c.history;
        CLottoNumberVerifyFilter f;
        Prepare(f, history);
        NumberArray set = c.set;
        f.SetSelectedLottoNum(&set);
        // The predicate is called through a table of member pointers, whose order must match the
        // rule numbers in the cases.
        EXPECT_EQ((f.*kVerifyPredicates[c.filter])(), c.expected) << "filter " << c.filter << ": " << c.what;
        // The filter holds a pointer to set, so a predicate that sorted or changed the numbers
        // would show up here.
        EXPECT_EQ(set, c.set) << "predicates only read";
    }
}

TEST_F(FilterRulesTest, CarryOverReadsTheLatestRecordAsTheRoundCountNowSays) {
    // Initialised over both records (latest 5 13 29 33 40 42), then cut to the first
    // (1 2 3 4 5 6): carry-overs come from the record that is latest now.
    std::vector<StatisticsInfo> history = kLatest;
    CLottoNumberVerifyFilter f;
    Prepare(f, history);
    // Shares no number with the latest record and only 1 with the first, so the two results tell
    // which record was read.
    NumberArray set = Set({1, 9, 10, 20, 30, 44});
    f.SetSelectedLottoNum(&set);
    EXPECT_EQ(f.IsCollectRangeCarryoverNumber(), 0);
    // No new initialisation follows: the predicate itself has to find the latest record from the
    // current round count.
    f.SetMaxRound(1);
    EXPECT_EQ(f.IsCollectRangeCarryoverNumber(), 1);
    // The filter still points at this object, so assigning to it is enough. Now 1 and 2 are
    // shared, above the default limit of one.
    set = Set({1, 2, 10, 20, 30, 44});
    EXPECT_EQ(f.IsCollectRangeCarryoverNumber(), 0);
}

TEST_F(FilterRulesTest, TolerancesFromSettingsWithDefaults) {
    std::vector<StatisticsInfo> history = kSum138;
    {
        CLottoNumberVerifyFilter f;
        Prepare(f, history);
        // One {min, max} row per filter, in filter order, expected while nothing is stored.
        const DWORD defaults[kVerifyFilterCount][2] = {{30, 30}, {1, 2}, {3, 3}, {2, 2}, {6, 6},
                                                       {1, 2},   {1, 1}, {5, 5}, {1, 1}};
        for (int i = 0; i < kVerifyFilterCount; ++i) {
            EXPECT_EQ(f.Range(i).min, defaults[i][0]) << i;
            EXPECT_EQ(f.Range(i).max, defaults[i][1]) << i;
        }
    }
    StoreRange(0, 12, 0);  // a stored 0 keeps the default
    // Minimum and maximum fall back independently: the minimum keeps its default 6 while the
    // maximum becomes 3, so a minimum above the maximum is accepted as it is.
    StoreRange(4, 0, 3);
    // Written directly rather than with StoreRange, to leave the minimum absent instead of storing
    // 0.
    KB_SetRegDW(HKEY_LOCAL_MACHINE, kTestRangeKey, u"05_Max", 4);  // min missing
    CLottoNumberVerifyFilter f;
    Prepare(f, history);
    EXPECT_EQ(f.Range(0).min, 12u);
    EXPECT_EQ(f.Range(0).max, 30u);
    EXPECT_EQ(f.Range(4).min, 6u);
    EXPECT_EQ(f.Range(4).max, 3u);
    EXPECT_EQ(f.Range(5).min, 1u);
    EXPECT_EQ(f.Range(5).max, 4u);

    // A second initialisation re-reads them.
    StoreRange(0, 20, 20);
    // Only the settings changed, so the history, round count and flag from Prepare still apply.
    f.InitVerifyFilterCommonData();
    EXPECT_EQ(f.Range(0).min, 20u);
}

TEST_F(FilterRulesTest, AveragesAreTruncated) {
    // Nine draws summing to 139 and one to 138: 138.9 -> 138; last digits 18.9 -> 18,
    // spread 22.9 -> 22, odd 2.9 -> 2, even 3.1 -> 3.
    std::vector<StatisticsInfo> history(9, Draw({10, 20, 23, 25, 28, 33}, 1));
    history.push_back(Draw({10, 20, 23, 25, 28, 32}, 1));
    CLottoNumberVerifyFilter f;
    Prepare(f, history);
    // The ten sums add up to 9 * 139 + 138 = 1389, and 1389 / 10 is 138 in integers; rounding
    // would give 139.
    EXPECT_EQ(f.AverageSum(), 138);
    EXPECT_EQ(f.AverageLastDigitSum(), 18);
    EXPECT_EQ(f.AverageSpread(), 22);
    // Odd and even are truncated separately (29 / 10 and 31 / 10), so together they give 5
    // although a draw has six numbers.
    EXPECT_EQ(f.AverageOddCount(), 2);
    EXPECT_EQ(f.AverageEvenCount(), 3);
}

TEST_F(FilterRulesTest, NeighbourListKeepsDuplicatesAndEdges) {
    std::vector<StatisticsInfo> history = kLatest;
    CLottoNumberVerifyFilter f;
    Prepare(f, history);
    // Each number contributes itself minus 1 and plus 1; 41 appears twice, from 40 + 1 and 42 - 1.
    EXPECT_EQ(f.NearByNumberList(), Set({4, 6, 12, 14, 28, 30, 32, 34, 39, 41, 41, 43}));

    // push_back may move the records, so Prepare has to hand over the pointer again along with the
    // new count. The list is then rebuilt from the added draw, and its outer values 0 and 46 are
    // kept, not clipped.
    history.push_back(Draw({1, 3, 10, 20, 30, 45}, 2));
    Prepare(f, history);
    EXPECT_EQ(f.NearByNumberList(), Set({0, 2, 2, 4, 9, 11, 19, 21, 29, 31, 44, 46}));
}

TEST_F(FilterRulesTest, BonusFlagWidensAveragesButNotTheSpread) {
    std::vector<StatisticsInfo> history = {Draw({1, 2, 3, 4, 5, 6}, 45), Draw({10, 20, 30, 40, 41, 42}, 44)};
    // Both filters read the same history, so any difference comes from the flag.
    CLottoNumberVerifyFilter off, on;
    Prepare(off, history, 0);
    Prepare(on, history, 1);
    EXPECT_EQ(off.AverageSum(), 102);  // (21 + 183) / 2
    EXPECT_EQ(on.AverageSum(), 146);   // (66 + 227) / 2
    EXPECT_EQ(off.AverageLastDigitSum(), 12);
    // The digits add up to 21 + 5 and 3 + 4, and 33 / 2 is 16; without the bonuses it is 24 / 2 =
    // 12.
    EXPECT_EQ(on.AverageLastDigitSum(), 16);
    EXPECT_EQ(off.AverageOddCount(), 2);
    EXPECT_EQ(on.AverageOddCount(), 2);  // 5 / 2
    EXPECT_EQ(off.AverageEvenCount(), 4);
    EXPECT_EQ(on.AverageEvenCount(), 4);  // 9 / 2
    EXPECT_EQ(off.AverageSpread(), 18);
    // The spreads are 5 and 32, and 37 / 2 is 18. With the bonuses they would be 44 and 34,
    // averaging 39.
    EXPECT_EQ(on.AverageSpread(), 18);
    EXPECT_EQ(off.NearByNumberList().size(), 12u);
    // The bonus 44 adds 43 and 45 at the end, making 14 entries. The values follow the order of
    // the draw, so 40 comes after 41.
    EXPECT_EQ(on.NearByNumberList(), Set({9, 11, 19, 21, 29, 31, 39, 41, 40, 42, 41, 43, 43, 45}));
}

}  // namespace
