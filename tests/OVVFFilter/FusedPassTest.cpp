// The one-pass evaluation of all nine filters against the nine predicates called one by
// one: the same answer for every filter, on millions of drawn candidates, on every past
// draw and on the sets the pass hands back to the predicates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KRCBL.h"
#include "LottoNumberVerifyFilter.h"
#include "platform/Rand.h"
#include "support/FilterTestSupport.h"
#include "support/TempInstall.h"

namespace {

unsigned OneByOne(CLottoNumberVerifyFilter& f) {
    const int answers[kVerifyFilterCount] = {
        f.IsSelectNumberInAverageRangeAddingUpAllNumber(),
        f.IsCollectIntervalSelectNumber(),
        f.IsAddingUpNumberOfLastCiphersInCollectRange(),
        f.IsCollectOddEvenRatio(),
        f.IsOldWinnerNumber(),
        f.IsCollectRangeNearByNumber(),
        f.IsCollectRangeCarryoverNumber(),
        f.IsMaxMinNumberInCollectRange(),
        f.IsSameNumberOfLastCiphersInCollectRange(),
    };
    unsigned passed = 0;
    for (int i = 0; i < kVerifyFilterCount; ++i) passed |= unsigned(answers[i] == 1) << i;
    return passed;
}

// Six distinct numbers as the generation loop draws them, ascending.
void DrawSorted(platform::Rand& rand, NumberArray& set) {
    std::uint64_t mask = 0;
    for (int n = 0; n < 6;) {
        const std::uint64_t bit = std::uint64_t(1) << (rand.Next() % 45 + 1);
        n += (mask & bit) == 0;
        mask |= bit;
    }
    set.resize(6);
    for (int i = 0; i < 6; ++i) {
        set[i] = static_cast<std::uint16_t>(__builtin_ctzll(mask));
        mask &= mask - 1;
    }
}

class FusedPassTest : public ::testing::Test {
protected:
    void SetUp() override { history = RealHistory(); }

    void Prepare(int includeBonus = 0) {
        filter.SetStatisticsInfo(history.data());
        filter.SetMaxRound(static_cast<int>(history.size()));
        filter.SetIncludeBonusNumber(includeBonus);
        filter.InitVerifyFilterCommonData();
    }

    // Compares both ways on `count` drawn candidates; also a subset of the filters.
    void CompareOnCandidates(int count, std::uint32_t seed) {
        platform::Rand rand(seed);
        NumberArray set;
        filter.SetSelectedLottoNum(&set);
        long passedAll = 0;
        for (int i = 0; i < count; ++i) {
            DrawSorted(rand, set);
            const unsigned expected = OneByOne(filter);
            const unsigned got = filter.VerifyFilters();
            if (got != expected) {
                ADD_FAILURE() << "candidate " << i << ": " << set[0] << " " << set[1] << " " << set[2] << " " << set[3]
                              << " " << set[4] << " " << set[5] << " fused " << got << " one by one " << expected;
                return;
            }
            const unsigned some = 0x155u;
            ASSERT_EQ(filter.VerifyFilters(some), expected & some);
            passedAll += got == CLottoNumberVerifyFilter::kAllFilters;
        }
        if (count >= 1000000) {
            EXPECT_GT(passedAll, 0);  // the passing path is covered too
        }
    }

    TempInstall install{0};
    std::vector<StatisticsInfo> history;
    CLottoNumberVerifyFilter filter;
};

TEST_F(FusedPassTest, TenMillionCandidatesWithTheDefaultTolerances) {
    ASSERT_EQ(history.size(), 1238u);
    Prepare();
    CompareOnCandidates(10000000, 12345);
}

TEST_F(FusedPassTest, EveryPastDrawWithAndWithoutTheBonus) {
    for (int bonus : {0, 1}) {
        Prepare(bonus);
        NumberArray set(6);
        filter.SetSelectedLottoNum(&set);
        for (const StatisticsInfo& r : history) {
            set.assign(r.numbers, r.numbers + 6);
            ASSERT_EQ(filter.VerifyFilters(), OneByOne(filter)) << "round " << (&r - history.data() + 1);
        }
    }
}

TEST_F(FusedPassTest, OtherTolerancesAgreeToo) {
    struct Case {
        int filter;
        DWORD min, max;
    };
    // Narrow, wide, run lengths 0 to 7 and beyond, and values negative as signed.
    const std::vector<std::vector<Case>> cases = {
        {{0, 1, 1}, {2, 1, 1}, {3, 1, 1}, {7, 1, 1}},
        {{0, 200, 200}, {1, 0x7FFFFFFF, 0x7FFFFFFF}, {5, 3, 6}, {6, 6, 6}, {8, 3, 3}},
        {{4, 1, 1}},
        {{4, 2, 2}},
        {{4, 3, 3}},
        {{4, 4, 4}},
        {{4, 5, 5}},
        {{4, 7, 7}},
        {{4, 9, 9}},
        {{0, 0x80000000u, 0x80000000u}, {3, 0xFFFFFFFFu, 0xFFFFFFFFu}, {4, 0xFFFFFFFFu, 1}, {8, 0xFFFFFFFFu, 1}},
    };
    std::uint32_t seed = 1;
    for (const auto& one : cases) {
        for (int i = 0; i < kVerifyFilterCount; ++i) StoreRange(i, 0, 0);  // back to the defaults
        for (const Case& c : one) StoreRange(c.filter, c.min, c.max);
        Prepare();
        SCOPED_TRACE("case " + std::to_string(seed));
        CompareOnCandidates(200000, seed++);
        if (HasFatalFailure()) return;
    }
}

TEST_F(FusedPassTest, SetsOutsideThePassGiveThePredicatesAnswers) {
    Prepare();
    // Fewer or more than six, unsorted, repeats, 0, 63 and 64 and above, the latest draw.
    const StatisticsInfo& latest = history.back();
    const std::vector<NumberArray> sets = {
        {},
        {5},
        {1, 2, 3, 4, 5},
        {1, 2, 3, 4, 5, 6, 7},
        {6, 5, 4, 3, 2, 1},
        {3, 3, 10, 20, 30, 40},
        {0, 9, 18, 27, 36, 45},
        {10, 20, 30, 40, 50, 63},
        {10, 20, 30, 40, 50, 64},
        {1, 2, 3, 4, 5, 65535},
        NumberArray(latest.numbers, latest.numbers + 6),
    };
    for (NumberArray set : sets) {
        filter.SetSelectedLottoNum(&set);
        EXPECT_EQ(filter.VerifyFilters(), OneByOne(filter)) << set.size();
    }
    // A history set after the common data: the predicates read it as it is now.
    std::vector<StatisticsInfo> shorter(history.begin(), history.end() - 1);
    filter.SetStatisticsInfo(shorter.data());
    filter.SetMaxRound(static_cast<int>(shorter.size()));
    platform::Rand rand(7);
    NumberArray set;
    filter.SetSelectedLottoNum(&set);
    for (int i = 0; i < 2000; ++i) {
        DrawSorted(rand, set);
        ASSERT_EQ(filter.VerifyFilters(), OneByOne(filter));
    }
}

}  // namespace
