// The proof of a wheel against a check written the plain way (sets and cases as sorted
// arrays, every case of the pool in ascending order), and the texts the proof is shown in.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "combination/WheelBuilder.h"
#include "combination/WheelCheck.h"

namespace {

// Holds ProveWheel to a slow reference that shares none of its code. PlainCheck walks the cases of
// a pool as sorted arrays and fills a PlainProof; MaskOf turns its arrays into masks so that both
// results can be compared. Random small wheels and a minimal wheel with one set taken out go
// through both, while the full game of 45 numbers is compared between thread counts instead. The
// proof texts are tested on hand-filled results.
struct PlainProof {
    std::uint64_t cases = 0, covered = 0;
    std::vector<int> first;  // the first case no set meets in t numbers; empty: none
};

// Needs 1 <= m <= pool size, or the first index row would already run past the pool. Pool and sets
// must be ascending, because set_intersection works on sorted ranges only; c is then ascending by
// itself.
PlainProof PlainCheck(const std::vector<int>& pool, int t, int m, const std::vector<std::vector<int>>& sets) {
    PlainProof proof;
    std::vector<int> idx(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) idx[static_cast<std::size_t>(i)] = i;
    const int v = static_cast<int>(pool.size());
    for (;;) {
        std::vector<int> c;
        for (int i : idx) c.push_back(pool[static_cast<std::size_t>(i)]);
        ++proof.cases;
        bool met = false;
        for (const auto& s : sets) {
            std::vector<int> common;
            std::set_intersection(s.begin(), s.end(), c.begin(), c.end(), std::back_inserter(common));
            if (static_cast<int>(common.size()) >= t) met = true;
        }
        if (met) ++proof.covered;
        else if (proof.first.empty()) proof.first = c;
        // Steps to the next index row in ascending order. Position i can reach v - m + i at most,
        // so the rightmost position below its limit moves up and those after it restart right
        // behind it. With v=5 and m=3 the limits are 2,3,4: row 0,3,4 has only position 0 free and
        // becomes 1,2,3.
        int i = m - 1;
        while (i >= 0 && idx[static_cast<std::size_t>(i)] == v - m + i) --i;
        if (i < 0) break;
        ++idx[static_cast<std::size_t>(i)];
        for (int k = i + 1; k < m; ++k) idx[static_cast<std::size_t>(k)] = idx[static_cast<std::size_t>(k - 1)] + 1;
    }
    return proof;
}

NumberMask MaskOf(const std::vector<int>& numbers) {
    NumberMask mask = 0;
    for (int n : numbers) mask |= NumberMask(1) << n;
    return mask;
}

NumberMask Range(int first, int last) {
    NumberMask mask = 0;
    for (int n = first; n <= last; ++n) mask |= NumberMask(1) << n;
    return mask;
}

TEST(WheelCheck, AgreesWithThePlainCheckOnRandomSmallWheels) {
    std::mt19937 rng(20270102);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // A pool of 7-14 numbers anywhere in 1-45; sets partly outside it.
        std::vector<int> all(45);
        for (int i = 0; i < 45; ++i) all[static_cast<std::size_t>(i)] = i + 1;
        std::shuffle(all.begin(), all.end(), rng);
        const int v = 7 + static_cast<int>(rng() % 8);
        std::vector<int> pool(all.begin(), all.begin() + v);
        std::sort(pool.begin(), pool.end());
        const int m = 1 + static_cast<int>(rng() % 6), t = 1 + static_cast<int>(rng() % static_cast<unsigned>(m));
        std::vector<std::vector<int>> sets;
        std::vector<NumberMask> masks;
        const int count = 1 + static_cast<int>(rng() % 12);
        for (int s = 0; s < count; ++s) {
            std::vector<int> from = pool;
            // About one set in four may also draw from six numbers outside the pool, which can
            // never help to meet a case. The extra range ends within the 45, since v is at most 14
            // and 14 + 6 = 20.
            if (rng() % 4 == 0) from.insert(from.end(), all.begin() + v, all.begin() + v + 6);
            std::shuffle(from.begin(), from.end(), rng);
            std::vector<int> set(from.begin(), from.begin() + 6);
            std::sort(set.begin(), set.end());
            sets.push_back(set);
            masks.push_back(MaskOf(set));
        }
        const PlainProof plain = PlainCheck(pool, t, m, sets);
        // Thread counts 1 to 4 take turns over the rounds.
        const WheelProof proof = ProveWheel(MaskOf(pool), WheelGuarantee{t, m}, masks, 1 + round % 4);
        ASSERT_TRUE(proof.complete);
        EXPECT_EQ(proof.cases, plain.cases);
        EXPECT_EQ(proof.covered, plain.covered);
        // Both sides must name the same case, so the counterexample has to be the first miss in
        // ascending order, whichever thread finds one.
        EXPECT_EQ(proof.counterexample, plain.first.empty() ? 0 : MaskOf(plain.first));
        EXPECT_EQ(proof.Holds(), plain.first.empty());
    }
}

TEST(WheelCheck, OneSetRemovedFromAProvenWheelGivesTheCounterexample) {
    WheelBuildRequest request;
    request.spec.pool = Range(1, 11);
    request.spec.guarantee = WheelGuarantee{3, 3};
    request.effort = 0.03;
    const WheelBuildResult built = BuildWheel(request);
    ASSERT_EQ(built.sets.size(), 11u);
    const WheelProof whole = ProveWheel(request.spec.pool, request.spec.guarantee, built.sets);
    ASSERT_TRUE(whole.Holds());
    EXPECT_EQ(whole.cases, 165u);
    EXPECT_EQ(ProofText(whole), u"모든 경우 확인됨: 165가지");
    std::vector<int> pool;
    for (int n = 1; n <= 11; ++n) pool.push_back(n);
    for (std::size_t drop = 0; drop < built.sets.size(); ++drop) {
        SCOPED_TRACE(drop);
        // Each round starts from a copy of the full wheel, so exactly one set is missing.
        std::vector<NumberMask> rest = built.sets;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(drop));
        const WheelProof proof = ProveWheel(request.spec.pool, request.spec.guarantee, rest);
        EXPECT_FALSE(proof.Holds());
        // An optimal covering needs every set: the case lies in the dropped set only.
        ASSERT_NE(proof.counterexample, 0u);
        // The whole wheel holds, so a case missed now was met by the dropped set alone. With t
        // equal to m, meeting a case means containing all of it, so no bit may lie outside that
        // set. The check for 0 comes first because an empty mask would pass here unnoticed.
        EXPECT_EQ(proof.counterexample & ~built.sets[drop], 0u);
        std::vector<std::vector<int>> arrays;
        for (NumberMask s : rest) {
            std::vector<int> a;
            for (int n = 1; n <= 45; ++n)
                if (s >> n & 1) a.push_back(n);
            arrays.push_back(a);
        }
        const PlainProof plain = PlainCheck(pool, 3, 3, arrays);
        EXPECT_EQ(proof.counterexample, MaskOf(plain.first));
        EXPECT_EQ(proof.covered, plain.covered);
    }
}

TEST(WheelCheck, TheWholeGameGoesThroughEveryDrawOnAnyNumberOfThreads) {
    // The standard fixes the output of mt19937, and the sets come straight from it without a
    // shuffle, so they are the same with every library. The failing guarantee expected below
    // depends on that.
    std::mt19937 rng(7);
    std::vector<NumberMask> sets;
    for (int s = 0; s < 30; ++s) {
        NumberMask set = 0;
        while (NumberCount(set) < 6) set |= NumberMask(1) << (1 + rng() % 45);
        sets.push_back(set);
    }
    const WheelProof one = ProveWheel(kAllNumbersMask, WheelGuarantee{2, 6}, sets, 1);
    const WheelProof all = ProveWheel(kAllNumbersMask, WheelGuarantee{2, 6}, sets);
    // With m = 6 the cases are the draws themselves: C(45,6) = 8,145,060.
    EXPECT_EQ(one.cases, 8145060u);
    EXPECT_EQ(all.covered, one.covered);
    EXPECT_EQ(all.counterexample, one.counterexample);
    EXPECT_FALSE(all.Holds());
    EXPECT_GT(all.covered, 0u);
    // Single numbers: only the set's own six are met, and 7 is the first that is not.
    const WheelProof six = ProveWheel(kAllNumbersMask, WheelGuarantee{1, 1}, {Range(1, 6)});
    EXPECT_EQ(six.cases, 45u);
    EXPECT_EQ(six.covered, 6u);
    EXPECT_EQ(six.counterexample, NumberMask(1) << 7);
}

TEST(WheelCheck, ProofTexts) {
    WheelProof proof;
    proof.complete = true;
    proof.cases = 210;
    proof.covered = 208;
    proof.counterexample = MaskOf({1, 2, 3, 9});
    // 208 / 210 = 0.99048, shown with two decimals.
    EXPECT_EQ(ProofText(proof), u"보장 안 됨: 01 02 03 09 (210가지 중 208가지, 99.05%)");
    proof.covered = 210;
    proof.counterexample = 0;
    EXPECT_EQ(ProofText(proof), u"모든 경우 확인됨: 210가지");
    proof.cases = proof.covered = 8145060;
    EXPECT_EQ(ProofText(proof), u"모든 경우 확인됨: 8,145,060가지");
    // covered still equals cases here, so complete alone has to decide the text.
    proof.complete = false;
    EXPECT_EQ(ProofText(proof), u"확인이 중단되었습니다.");
}

}  // namespace
