// The proof of a wheel of 100 sets over all 45 numbers with m = 6: every one of the
// 8,145,060 draws, on every core and on one. Each iteration is one whole proof, so the
// time per iteration is the proof's time; items are draws.
#include <benchmark/benchmark.h>

#include <random>
#include <thread>
#include <vector>

#include "combination/WheelCheck.h"

namespace {

std::vector<NumberMask> HundredSets() {
    std::mt19937 rng(45);
    std::vector<NumberMask> sets;
    while (sets.size() < 100) {
        NumberMask set = 0;
        while (NumberCount(set) < 6) set |= NumberMask(1) << (1 + rng() % 45);
        sets.push_back(set);
    }
    return sets;
}

void Prove(benchmark::State& state, int t) {
    const std::vector<NumberMask> sets = HundredSets();
    const int threads = static_cast<int>(state.range(0));
    WheelProof proof;
    for (auto _ : state) {
        proof = ProveWheel(kAllNumbersMask, WheelGuarantee{t, 6}, sets, threads);
        benchmark::DoNotOptimize(proof.covered);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * proof.cases));
    state.counters["covered_share"] = proof.Share();
}

void BM_ProveWholeGame_T3(benchmark::State& state) { Prove(state, 3); }
void BM_ProveWholeGame_T2(benchmark::State& state) { Prove(state, 2); }

const int kCores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

}  // namespace

BENCHMARK(BM_ProveWholeGame_T3)->Arg(1)->Arg(kCores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProveWholeGame_T2)->Arg(1)->Arg(kCores)->Unit(benchmark::kMillisecond)->UseRealTime();
