// Filter 4 answers from an index built once per initialisation; these tests hold every
// answer against the plain walk over the records, on random sets and several lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "LottoNumberVerifyFilter.h"
#include "support/FilterTestSupport.h"
#include "support/TempInstall.h"

namespace {

std::uint16_t At(const StatisticsInfo& r, int p) { return p < 6 ? r.numbers[p] : r.bonus; }

// The rule as written: walk the records; a record whose common leading run with the set
// (at most the set's length, at most the record's seven numbers) has exactly `wanted`
// numbers fails the set.
int Walk(const std::vector<StatisticsInfo>& history, const NumberArray& s, int wanted) {
    const int length = std::min<int>(static_cast<int>(s.size()), 7);
    for (const StatisticsInfo& r : history) {
        int j = 0;
        while (j < length && s[j] == At(r, j)) ++j;
        if (j == wanted) return 0;
    }
    return 1;
}

// Sets that often share a leading run with some record: a random record's first k
// numbers, then random numbers from the same small alphabet.
NumberArray RandomSet(std::mt19937& rng, const std::vector<StatisticsInfo>& history, int alphabet) {
    std::uniform_int_distribution<int> size(0, 8), value(1, alphabet), pick(0, int(history.size()) - 1);
    NumberArray s(size(rng));
    const StatisticsInfo& r = history[pick(rng)];
    const int shared = std::uniform_int_distribution<int>(0, 7)(rng);
    for (int i = 0; i < int(s.size()); ++i)
        s[i] = i < shared && i < 7 ? At(r, i) : static_cast<std::uint16_t>(value(rng));
    return s;
}

// A history over a tiny alphabet, so many records share long leading runs.
std::vector<StatisticsInfo> CrowdedHistory(std::mt19937& rng) {
    std::uniform_int_distribution<int> value(1, 3);
    std::vector<StatisticsInfo> h(400);
    for (StatisticsInfo& r : h) {
        for (auto& n : r.numbers) n = static_cast<std::uint16_t>(value(rng));
        r.bonus = static_cast<std::uint16_t>(value(rng));
    }
    return h;
}

class OldWinnerIndexTest : public InstallTest {
protected:
    void Compare(std::vector<StatisticsInfo> history, int alphabet, std::mt19937& rng) {
        // 0xFFFFFFFF is read as -1: no run has that length.
        for (DWORD wanted : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 0xFFFFFFFFu}) {
            StoreRange(4, wanted, wanted);
            CLottoNumberVerifyFilter f;
            f.SetStatisticsInfo(history.data());
            f.SetMaxRound(static_cast<int>(history.size()));
            f.SetIncludeBonusNumber(0);
            f.InitVerifyFilterCommonData();
            int failures = 0;
            for (int i = 0; i < 20000; ++i) {
                NumberArray s = RandomSet(rng, history, alphabet);
                f.SetSelectedLottoNum(&s);
                const int expected = Walk(history, s, static_cast<std::int32_t>(wanted));
                failures += expected == 0;
                ASSERT_EQ(f.IsOldWinnerNumber(), expected)
                    << "length " << static_cast<std::int32_t>(wanted) << ", set of " << s.size();
            }
            if (wanted >= 1 && wanted <= 6) {
                EXPECT_GT(failures, 0) << "the sets must reach failing runs";
            }
        }
    }
};

TEST_F(OldWinnerIndexTest, SameAnswersAsTheWalkOnACrowdedHistory) {
    std::mt19937 rng(7);
    Compare(CrowdedHistory(rng), 3, rng);
}

TEST_F(OldWinnerIndexTest, SameAnswersAsTheWalkOnTheRealHistory) {
    std::mt19937 rng(11);
    Compare(RealHistory(), 45, rng);
}

TEST_F(OldWinnerIndexTest, HistoryChangedAfterInitialisationIsStillJudgedByItsRecords) {
    std::mt19937 rng(3);
    std::vector<StatisticsInfo> first = CrowdedHistory(rng), second = CrowdedHistory(rng);
    StoreRange(4, 3, 3);
    CLottoNumberVerifyFilter f;
    f.SetStatisticsInfo(first.data());
    f.SetMaxRound(static_cast<int>(first.size()));
    f.InitVerifyFilterCommonData();
    second.resize(200);
    f.SetStatisticsInfo(second.data());
    f.SetMaxRound(200);
    for (int i = 0; i < 5000; ++i) {
        NumberArray s = RandomSet(rng, second, 3);
        f.SetSelectedLottoNum(&s);
        ASSERT_EQ(f.IsOldWinnerNumber(), Walk(second, s, 3));
    }
}

}  // namespace
