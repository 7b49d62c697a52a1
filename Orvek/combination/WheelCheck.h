#pragma once
// The proof of a wheel's guarantee: every m numbers of the pool (for the whole game every
// one of the 8,145,060 draws) are gone through, and each must meet a set in at least t
// numbers. The walk runs on all cores in slices of the first two numbers; the answer does
// not depend on the number of threads.
#include <cstdint>
#include <string>
#include <vector>

#include "base/StopFlag.h"
#include "combination/Wheel.h"

struct WheelProof {
    bool complete = false;          // every case was looked at (not stopped)
    std::uint64_t cases = 0;        // C(pool, m)
    std::uint64_t covered = 0;      // cases that some set meets in t numbers
    NumberMask counterexample = 0;  // the first case (ascending order) that none meets; 0: none
    bool Holds() const { return complete && covered == cases; }
    double Share() const { return cases ? double(covered) / double(cases) : 0.0; }
};

// Sets may hold numbers outside the pool: those never count. threads 0: every core.
// `stop` (may be null) is looked at between slices; a stopped proof is not complete.
WheelProof ProveWheel(NumberMask pool, const WheelGuarantee& guarantee, const std::vector<NumberMask>& sets,
                      int threads = 0, const StopFlag* stop = nullptr);

// The proof as the screen and orvek-cli show it: "모든 경우 확인됨: 210가지", or
// "보장 안 됨: 01 02 03 04 (210가지 중 208가지 확인, 99.05%)".
std::u16string ProofText(const WheelProof& proof);

// C(n, k) for n <= 64, k <= 6 (0 when k > n).
std::uint64_t Binomial(int n, int k);
