// Exact counts over every possible set and the backtest of past draws, cross-checked by
// plain loops over the filter's one-by-one predicates.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "LottoNumberVerifyFilter.h"
#include "combination/FilterPower.h"
#include "support/FilterTestSupport.h"
#include "support/TempInstall.h"

namespace {

// Few rounds crowded onto the low numbers, so the averages, neighbours and past winners
// all bite.
std::vector<StatisticsInfo> CrowdedHistory() {
    return {Draw({1, 2, 3, 4, 5, 6}, 7), Draw({1, 2, 3, 10, 11, 12}, 13), Draw({2, 3, 4, 20, 21, 22}, 23),
            Draw({3, 5, 7, 9, 11, 13}, 15), Draw({1, 2, 8, 9, 30, 31}, 32)};
}

void Defaults(FilterRange (&r)[kVerifyFilterCount]) {
    for (int i = 0; i < kVerifyFilterCount; ++i) r[i] = kVerifyFilterRangeDefaults[i];
}

void InitFilter(CLottoNumberVerifyFilter& f, std::vector<StatisticsInfo>& h,
                const FilterRange (&r)[kVerifyFilterCount]) {
    f.SetStatisticsInfo(h.data());
    f.SetMaxRound(static_cast<int>(h.size()));
    f.SetIncludeBonusNumber(0);
    f.InitVerifyFilterCommonData(r);
}

FilterPowerResult Compute(std::vector<StatisticsInfo>& h, const FilterRange (&r)[kVerifyFilterCount],
                          FilterSwitches ticks, int threads) {
    FilterPowerRequest req;
    req.history = &h;
    std::copy(std::begin(r), std::end(r), req.ranges);
    req.ticks = ticks;
    req.threads = threads;
    FilterPowerResult result;
    EXPECT_EQ(ComputeFilterPower(req, &result), FilterPowerEnd::Done);
    return result;
}

TEST(FilterPower, CountsEqualEachPredicateOverEverySet) {
    TempInstall install(0);
    std::vector<StatisticsInfo> history = CrowdedHistory();
    FilterRange ranges[kVerifyFilterCount];
    Defaults(ranges);
    ranges[4] = {3, 3};  // a run of three: the past winners share several

    FilterSwitches ticks{};
    ticks[0] = ticks[3] = ticks[6] = 1;
    const FilterPowerResult r = Compute(history, ranges, ticks, 3);

    // The plain loop: every set as a list through the predicates one by one.
    CLottoNumberVerifyFilter f;
    InitFilter(f, history, ranges);
    NumberArray set(6);
    f.SetSelectedLottoNum(&set);
    std::array<std::uint64_t, kVerifyFilterCount> kept{};
    std::uint64_t all = 0, ticked = 0;
    for (int a = 1; a <= 40; ++a)
        for (int b = a + 1; b <= 41; ++b)
            for (int c = b + 1; c <= 42; ++c)
                for (int d = c + 1; d <= 43; ++d)
                    for (int e = d + 1; e <= 44; ++e)
                        for (int g = e + 1; g <= 45; ++g) {
                            set = {std::uint16_t(a), std::uint16_t(b), std::uint16_t(c),
                                   std::uint16_t(d), std::uint16_t(e), std::uint16_t(g)};
                            ++all;
                            bool pass = true;
                            for (int i = 0; i < kVerifyFilterCount; ++i) {
                                const bool p = (f.*kVerifyPredicates[i])() == 1;
                                kept[i] += p;
                                if (ticks[i] && !p) pass = false;
                            }
                            ticked += pass;
                        }
    ASSERT_EQ(all, kAllSetCount);
    for (int i = 0; i < kVerifyFilterCount; ++i) {
        EXPECT_EQ(r.filters[i].keptSets, kept[i]) << "filter " << i;
        EXPECT_GT(kept[i], 0u) << "filter " << i;
        EXPECT_LT(kept[i], kAllSetCount) << "filter " << i;
    }
    EXPECT_EQ(r.allTicked.keptSets, ticked);

    // The same on one thread and on every core, and nothing ticked keeps every set.
    const FilterPowerResult one = Compute(history, ranges, ticks, 1);
    for (int i = 0; i < kVerifyFilterCount; ++i) EXPECT_EQ(one.filters[i].keptSets, kept[i]);
    EXPECT_EQ(one.allTicked.keptSets, ticked);
    const FilterPowerResult none = Compute(history, ranges, FilterSwitches{}, 0);
    EXPECT_EQ(none.allTicked.keptSets, kAllSetCount);
    EXPECT_EQ(none.allTicked.drawsPassed, none.backtestRounds);
}

TEST(FilterPower, BacktestUsesOnlyTheRoundsBefore) {
    TempInstall install(0);
    // Round 2 carries one number over from round 1; round 3 carries none from round 2 but
    // one from round 5; round 2 none from round 5 — measured against the whole history
    // (round 5 as last week) both answers would turn.
    std::vector<StatisticsInfo> history = {Draw({1, 2, 3, 4, 5, 6}, 45), Draw({1, 10, 11, 12, 13, 14}, 44),
                                           Draw({20, 21, 22, 23, 24, 25}, 43), Draw({30, 31, 32, 33, 34, 35}, 42),
                                           Draw({20, 30, 36, 37, 38, 39}, 41)};
    FilterRange ranges[kVerifyFilterCount];
    Defaults(ranges);
    FilterSwitches ticks{};
    ticks[6] = 1;
    const FilterPowerResult r = Compute(history, ranges, ticks, 2);
    EXPECT_EQ(r.backtestRounds, 4u);
    // Rounds 2 and 5 carry one over from the draw before them; 3 and 4 none.
    EXPECT_EQ(r.filters[6].drawsPassed, 2u);
    EXPECT_EQ(r.allTicked.drawsPassed, 2u);

    // Every filter against a filter built on rounds 1 .. r - 1 alone.
    std::array<std::uint32_t, kVerifyFilterCount> passed{};
    for (std::size_t round = 2; round <= history.size(); ++round) {
        std::vector<StatisticsInfo> before(history.begin(), history.begin() + (round - 1));
        CLottoNumberVerifyFilter f;
        InitFilter(f, before, ranges);
        NumberArray set(history[round - 1].numbers, history[round - 1].numbers + 6);
        f.SetSelectedLottoNum(&set);
        for (int i = 0; i < kVerifyFilterCount; ++i) passed[i] += (f.*kVerifyPredicates[i])() == 1;
    }
    for (int i = 0; i < kVerifyFilterCount; ++i) EXPECT_EQ(r.filters[i].drawsPassed, passed[i]) << "filter " << i;
}

// A made-up history of `rounds` draws: six distinct ascending numbers of 45 and a bonus.
std::vector<StatisticsInfo> SyntheticHistory(int rounds) {
    std::mt19937 random(20270102);
    std::vector<StatisticsInfo> history;
    for (int r = 0; r < rounds; ++r) {
        std::array<int, 45> pool;
        for (int i = 0; i < 45; ++i) pool[i] = i + 1;
        std::shuffle(pool.begin(), pool.end(), random);
        std::sort(pool.begin(), pool.begin() + 6);
        history.push_back(Draw({pool[0], pool[1], pool[2], pool[3], pool[4], pool[5]}, pool[6]));
    }
    return history;
}

std::uint64_t Mask(std::initializer_list<int> numbers) {
    std::uint64_t m = 0;
    for (int v : numbers) m |= std::uint64_t(1) << v;
    return m;
}

// Growing the common data by one round at a time gives, round after round, exactly what
// computing it afresh over the rounds before gives: the averages, the neighbours and the
// answers (the past-winner filter among them, at two run lengths), and so the backtest's
// counts, in one range or split into several.
TEST(FilterPower, BacktestGrownRoundByRoundEqualsEachRoundAfresh) {
    TempInstall install(0);
    struct Case {
        const char* name;
        std::vector<StatisticsInfo> history;
        int runLength;
    };
    const Case cases[] = {{"shipped history", RealHistory(), 6},
                          {"shipped history, runs of 3", RealHistory(), 3},
                          {"5000 made-up rounds", SyntheticHistory(5000), 6},
                          {"5000 made-up rounds, runs of 2", SyntheticHistory(5000), 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StatisticsInfo> history = c.history;
        FilterRange ranges[kVerifyFilterCount];
        Defaults(ranges);
        ranges[4] = {DWORD(c.runLength), DWORD(c.runLength)};

        CLottoNumberVerifyFilter grown;
        grown.SetStatisticsInfo(history.data());
        grown.SetMaxRound(1);
        grown.SetIncludeBonusNumber(0);
        grown.InitVerifyFilterCommonData(ranges);
        std::array<std::uint32_t, kFilterPassPatterns> afresh{};
        int mismatches = 0;
        for (std::size_t k = 1; k < history.size() && mismatches < 5; ++k) {
            if (k > 1) ASSERT_TRUE(grown.AddNextRound());
            CLottoNumberVerifyFilter fresh;
            fresh.SetStatisticsInfo(history.data());
            fresh.SetMaxRound(static_cast<int>(k));
            fresh.SetIncludeBonusNumber(0);
            fresh.InitVerifyFilterCommonData(ranges);
            const bool same = grown.AverageSum() == fresh.AverageSum() &&
                              grown.AverageLastDigitSum() == fresh.AverageLastDigitSum() &&
                              grown.AverageOddCount() == fresh.AverageOddCount() &&
                              grown.AverageEvenCount() == fresh.AverageEvenCount() &&
                              grown.AverageSpread() == fresh.AverageSpread() &&
                              grown.NearByNumberList() == fresh.NearByNumberList();
            // This draw, and sets that begin like the draw before (a past winner's run).
            const StatisticsInfo& d = history[k];
            const StatisticsInfo& p = history[k - 1];
            const std::uint64_t sets[] = {
                Mask({d.numbers[0], d.numbers[1], d.numbers[2], d.numbers[3], d.numbers[4], d.numbers[5]}),
                Mask({p.numbers[0], p.numbers[1], p.numbers[2], p.numbers[3], p.numbers[4], p.numbers[5]}),
                Mask({p.numbers[0], p.numbers[1], p.numbers[2], 46, 47, 48}),
                Mask({p.numbers[0], p.numbers[1], 46, 47, 48, 49})};
            bool answers = true;
            for (std::uint64_t set : sets) answers = answers && grown.VerifyFilterMask(set) == fresh.VerifyFilterMask(set);
            if (!same || !answers) {
                ++mismatches;
                ADD_FAILURE() << "round " << k + 1 << (same ? ": answers differ" : ": common data differs");
            }
            ++afresh[fresh.VerifyFilterMask(sets[0])];
        }

        std::array<std::uint32_t, kFilterPassPatterns> whole{}, split{};
        EXPECT_EQ(BacktestDraws(history, ranges, 1, history.size(), whole.data()), history.size() - 1);
        const std::size_t cuts[] = {1, 2, 17, history.size() / 2, history.size() - 1, history.size()};
        for (std::size_t i = 0; i + 1 < std::size(cuts); ++i)
            BacktestDraws(history, ranges, cuts[i], cuts[i + 1], split.data());
        EXPECT_TRUE(whole == afresh);
        EXPECT_TRUE(split == afresh);
    }
}

TEST(FilterPower, StopsNoHistoryAndTheReport) {
    TempInstall install(0);
    std::vector<StatisticsInfo> history = CrowdedHistory();
    FilterPowerRequest req;
    req.history = &history;
    Defaults(req.ranges);
    StopFlag stop;
    stop.Set();
    FilterPowerResult result;
    EXPECT_EQ(ComputeFilterPower(req, &result, &stop), FilterPowerEnd::Stopped);
    std::vector<StatisticsInfo> empty;
    req.history = &empty;
    EXPECT_EQ(ComputeFilterPower(req, &result), FilterPowerEnd::NoHistory);

    // Progress reaches the total; the rows format as the command prints them.
    req.history = &history;
    struct Progress : JobSink {
        std::atomic<std::uint64_t> last{0}, total{0};
        void OnJobProgress(std::uint64_t d, std::uint64_t t) override {
            std::uint64_t prev = last.load();
            while (d > prev && !last.compare_exchange_weak(prev, d)) {
            }
            total = t;
        }
    } progress;
    ASSERT_EQ(ComputeFilterPower(req, &result, nullptr, &progress), FilterPowerEnd::Done);
    EXPECT_EQ(progress.last.load(), kAllSetCount + 4);
    EXPECT_EQ(progress.total.load(), kAllSetCount + 4);
    const std::vector<std::u16string> lines = FormatFilterPowerReport(result);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[9], u"전체\t8145060\t100.00\t4\t100.00");

    // The mark: shares under two points apart.
    FilterPowerResult shares;
    shares.backtestRounds = 100;
    FilterPowerRow row;
    row.keptSets = kAllSetCount / 2;  // 50.00%
    row.drawsPassed = 51;
    EXPECT_TRUE(shares.NoPower(row));
    EXPECT_NE(FilterPowerLine(row, shares).find(kNoPowerText), std::u16string::npos);
    row.drawsPassed = 53;
    EXPECT_FALSE(shares.NoPower(row));
    EXPECT_EQ(FilterPowerLine(row, shares), u"전체 조합 50.00% · 실제 당첨 53.00%");
    shares.backtestRounds = 0;  // one round only: no past draw to judge by
    row.keptSets = 1;
    EXPECT_FALSE(shares.NoPower(row));
}

}  // namespace
