#include "combination/WheelCheck.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <thread>

#include "base/NumberText.h"
#include "combination/FilterPower.h"
#include "platform/CodePage.h"

std::uint64_t Binomial(int n, int k) {
    if (k < 0 || n < 0 || k > n) return 0;
    std::uint64_t r = 1;
    for (int i = 1; i <= k; ++i) r = r * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
    return r;
}

namespace {

// One walk over the cases below a prefix. Numbers are pool positions 0..v-1 here; a set is
// a mask of positions. Only sets that can still reach t numbers within the case are
// carried down, each with the numbers it already shares with the prefix.
class CaseWalk {
public:
    CaseWalk(int v, int t, int m) : v_(v), t_(t), m_(m) {
        for (int d = 0; d <= m; ++d) {
            masks_[d].reserve(64);
            counts_[d].reserve(64);
        }
    }

    // Walks every case whose first positions are `prefix` (ascending, fewer than m).
    void Walk(const std::vector<int>& prefix, const std::vector<std::uint64_t>& sets) {
        covered = 0;
        first = 0;
        masks_[0].assign(sets.begin(), sets.end());
        counts_[0].assign(sets.size(), 0);
        std::uint64_t chosen = 0;
        int d = 0;
        for (int p : prefix) {
            if (!Step(d, p)) {  // the prefix alone meets a set in t numbers: every case of it
                covered += Binomial(v_ - 1 - prefix.back(), m_ - static_cast<int>(prefix.size()));
                return;
            }
            chosen |= std::uint64_t(1) << p;
            ++d;
        }
        Descend(d, prefix.empty() ? -1 : prefix.back(), chosen);
    }

    std::uint64_t covered = 0;
    std::uint64_t first = 0;  // the first uncovered case of the walk (positions); 0: none

private:
    // Carries the sets of depth d to depth d + 1 with position p added. False when one of
    // them then holds t numbers of the case, so every case below is covered.
    bool Step(int d, int p) {
        const int left = m_ - d - 1;  // numbers still to be chosen below
        auto& outMasks = masks_[d + 1];
        auto& outCounts = counts_[d + 1];
        outMasks.clear();
        outCounts.clear();
        const std::uint64_t bit = std::uint64_t(1) << p;
        const std::size_t n = masks_[d].size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t mask = masks_[d][i];
            const int c = counts_[d][i] + ((mask & bit) != 0);
            if (c >= t_) return false;
            if (c + left >= t_) {
                outMasks.push_back(mask);
                outCounts.push_back(static_cast<std::uint8_t>(c));
            }
        }
        return true;
    }

    void Descend(int d, int last, std::uint64_t chosen) {
        if (d == m_ - 1) {
            // The last number: a set with t - 1 numbers of the case meets t with any of its
            // own numbers.
            std::uint64_t reach = 0;
            const std::size_t n = masks_[d].size();
            for (std::size_t i = 0; i < n; ++i)
                if (counts_[d][i] == t_ - 1) reach |= masks_[d][i];
            const std::uint64_t below = last < 0 ? 0 : (2ull << last) - 1;
            const std::uint64_t after = ((1ull << v_) - 1) & ~below;
            const std::uint64_t missed = after & ~reach;
            covered += static_cast<std::uint64_t>(std::popcount(after) - std::popcount(missed));
            if (missed && !first) first = chosen | (missed & (~missed + 1));
            return;
        }
        const int left = m_ - d;
        for (int p = last + 1; p <= v_ - left; ++p) {
            if (!Step(d, p)) {
                covered += Binomial(v_ - 1 - p, left - 1);
                continue;
            }
            Descend(d + 1, p, chosen | (std::uint64_t(1) << p));
        }
    }

    int v_, t_, m_;
    std::vector<std::uint64_t> masks_[7];
    std::vector<std::uint8_t> counts_[7];
};

}  // namespace

WheelProof ProveWheel(NumberMask pool, const WheelGuarantee& guarantee, const std::vector<NumberMask>& sets,
                      int threads, const StopFlag* stop) {
    WheelProof proof;
    const std::vector<int> numbers = MaskNumbers(pool);
    const int v = static_cast<int>(numbers.size());
    const int t = guarantee.t, m = guarantee.m;
    proof.cases = Binomial(v, m);
    if (t < 1 || m < t || m > 6 || v < m) {
        proof.complete = true;
        proof.covered = proof.cases;
        return proof;
    }
    // Sets as masks of pool positions; a set with fewer than t pool numbers meets nothing.
    std::vector<std::uint64_t> local;
    local.reserve(sets.size());
    for (NumberMask set : sets) {
        std::uint64_t mask = 0;
        for (int i = 0; i < v; ++i)
            if (set >> numbers[static_cast<std::size_t>(i)] & 1) mask |= std::uint64_t(1) << i;
        if (std::popcount(mask) >= t) local.push_back(mask);
    }

    // Slices: every prefix of the first min(2, m - 1) positions, in ascending order.
    const int depth = std::min(2, m - 1);
    std::vector<std::vector<int>> slices;
    if (depth == 0) slices.push_back({});
    for (int a = 0; depth >= 1 && a <= v - m; ++a) {
        if (depth == 1) {
            slices.push_back({a});
            continue;
        }
        for (int b = a + 1; b <= v - m + 1; ++b) slices.push_back({a, b});
    }
    struct SliceResult {
        std::uint64_t covered = 0, first = 0;
        bool done = false;
    };
    std::vector<SliceResult> results(slices.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        CaseWalk walk(v, t, m);
        for (;;) {
            if (stop && stop->IsSet()) return;
            const std::size_t i = next.fetch_add(1);
            if (i >= slices.size()) return;
            walk.Walk(slices[i], local);
            results[i] = SliceResult{walk.covered, walk.first, true};
        }
    };
    int n = threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    n = std::min<int>(n, static_cast<int>(slices.size()));
    std::vector<std::thread> pool_;
    for (int i = 1; i < n; ++i) pool_.emplace_back(work);
    work();
    for (auto& th : pool_) th.join();

    proof.complete = true;
    for (const SliceResult& r : results) {
        if (!r.done) {
            proof.complete = false;
            continue;
        }
        proof.covered += r.covered;
        if (r.first && !proof.counterexample) {
            NumberMask ce = 0;
            for (std::uint64_t f = r.first; f; f &= f - 1)
                ce |= NumberMask(1) << numbers[static_cast<std::size_t>(std::countr_zero(f))];
            proof.counterexample = ce;
        }
    }
    return proof;
}

std::u16string ProofText(const WheelProof& proof) {
    const std::u16string cases = GroupedText(proof.cases);
    if (!proof.complete) return u"확인이 중단되었습니다.";
    if (proof.Holds()) return u"모든 경우 확인됨: " + cases + u"가지";
    std::u16string text = u"보장 안 됨";
    if (proof.counterexample) text += u": " + NumberMaskText(proof.counterexample);
    return text + u" (" + cases + u"가지 중 " + GroupedText(proof.covered) + u"가지, " +
           FormatPercent(proof.Share()) + u"%)";
}
