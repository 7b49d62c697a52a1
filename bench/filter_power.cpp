// Sets per second of the filter power count (every set of 45 through the generator's filter
// object with all nine filters) next to the generation loop's candidates per second over
// the same history (data/draws.csv), and the count on min(4, cores) threads next to its
// single-thread rate. One program, one run; the ratios of the medians are printed at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "KRCBL.h"
#include "RatioReporter.h"
#include "combination/FilterPower.h"
#include "combination/VerifySearch.h"
#include "platform/Registry.h"
#include "store/DrawCsv.h"

namespace {

// With five repetitions the median is the third fastest, so single outliers do not move it.
constexpr int kRepetitions = 5;

// Shared by all benchmarks: the draw history, and a settings file in a temporary folder of its own
// that is removed at the end.
struct BenchEnvironment {
    std::string folder;
    std::vector<StatisticsInfo> history;
    std::string error;
    BenchEnvironment() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "orvek-bench-XXXXXX").string();
        // mkdtemp writes the final name into the buffer it is given, so the folder is copied from
        // tmpl only afterwards.
        if (mkdtemp(tmpl.data())) folder = tmpl;
        platform::SetHivePath(folder + "/registry.db");
        std::vector<DrawFacts> facts;
        if (!ReadDrawCsv(std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv", &facts, &error)) return;
        for (const DrawFacts& f : facts) history.push_back(BuildStatisticsInfo(f));
    }
    ~BenchEnvironment() {
        platform::SetHivePath("");
        std::error_code ec;
        // The error_code form does not throw on a failed removal; an exception leaving a
        // destructor would end the program.
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
};

// Built on the first call. Each benchmark makes that call through HaveHistory before its timed
// loop, so reading the file is not measured.
BenchEnvironment& Env() {
    static BenchEnvironment env;
    return env;
}

bool HaveHistory(benchmark::State& state) {
    if (!Env().history.empty()) return true;
    // The reporter leaves out runs with an error, so no ratio is printed from them.
    state.SkipWithError(("no history: " + Env().error).c_str());
    return false;
}

int Threads() {
    // hardware_concurrency may return 0 when the count is unknown; that becomes 1. 16 cores give 4
    // threads, 2 give 2.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::min(4, cores);
}

void BM_GenerationLoop(benchmark::State& state) {
    if (!HaveHistory(state)) return;
    FilterSwitches all;
    all.fill(1);
    VerifySearch search(Env().history, all, nullptr);
    // A fixed seed gives each run the same sequence of candidates.
    search.Seed(12345);
    NumberArray results;
    // Reserved ahead so that growing the array does not count as generation time.
    results.reserve(kVerifyFilterCount);
    const NumberArray picks;
    for (auto _ : state) {
        search.NextCandidate(picks, &results);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// One iteration is the whole enumeration (no backtest: that is per round, not per set).
void PowerCount(benchmark::State& state, int threads) {
    if (!HaveHistory(state)) return;
    FilterPowerRequest request;
    request.history = &Env().history;
    // Has to follow HaveHistory, whose first call sets the settings path.
    ReadStoredFilterRanges(request.ranges);
    request.ticks.fill(1);
    request.threads = threads;
    request.backtest = false;
    FilterPowerResult result;
    for (auto _ : state) {
        if (ComputeFilterPower(request, &result) != FilterPowerEnd::Done) {
            state.SkipWithError("the count did not finish");
            return;
        }
        benchmark::DoNotOptimize(result);
    }
    // Counted in sets, not enumerations, so that the rate compares with the candidates per second
    // of the generation loop.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kAllSetCount));
    state.counters["threads"] = threads;
}

void BM_PowerOneThread(benchmark::State& state) { PowerCount(state, 1); }
void BM_PowerThreads(benchmark::State& state) { PowerCount(state, Threads()); }

BENCHMARK(BM_GenerationLoop)->MinTime(0.5)->Apply([](auto* b) { WithRange(b); });
BENCHMARK(BM_PowerOneThread)->Iterations(2)->UseRealTime()->Apply([](auto* b) { WithRange(b); });
// Real time matters here: the default clock sees only the main thread's CPU time and would miss
// the work of the others. The iteration count is fixed because one iteration is already a whole
// enumeration.
BENCHMARK(BM_PowerThreads)->Iterations(4)->UseRealTime()->Apply([](auto* b) { WithRange(b); });

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv, kRepetitions, [](RatioReporter& reporter) {
        const int threads = Threads();
        std::printf("cores: %u, threads: %d\n", std::thread::hardware_concurrency(), threads);
        reporter.PrintRatio("power count on one thread / generation loop", "BM_PowerOneThread", "BM_GenerationLoop",
                            1.0);
        reporter.PrintRatio("power count on the threads / (threads x one thread)", "BM_PowerThreads",
                            "BM_PowerOneThread", 0.75, threads);
    });
}
