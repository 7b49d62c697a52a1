// The filter power backtest (every past draw judged against the rounds before it, on one
// thread) on the shipped history of 1238 rounds and on made-up histories of 5000 and
// 20000 rounds: its time should grow with the rounds, not with their square.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "combination/FilterPower.h"
#include "platform/Registry.h"
#include "store/DrawCsv.h"

namespace {

// Builds all three histories once, and points the registry at a file in a fresh temporary folder
// so the filter ranges are not read from the user's own settings.
struct Histories {
    std::string folder;
    std::vector<StatisticsInfo> shipped, rounds5000, rounds20000;
    Histories() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "orvek-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) folder = tmpl;
        platform::SetHivePath(folder + "/registry.db");
        std::vector<DrawFacts> facts;
        std::string error;
        if (ReadDrawCsv(std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv", &facts, &error))
            for (const DrawFacts& f : facts) shipped.push_back(BuildStatisticsInfo(f));
        rounds5000 = MadeUp(5000);
        rounds20000 = MadeUp(20000);
    }
    ~Histories() {
        // The registry leaves the temporary file before its folder is deleted.
        platform::SetHivePath("");
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    static std::vector<StatisticsInfo> MadeUp(int rounds) {
        // The fixed seed repeats the same draws on every run, and makes the 5000 rounds equal to
        // the first 5000 of the 20000.
        std::mt19937 random(20270102);
        std::vector<StatisticsInfo> h;
        for (int r = 0; r < rounds; ++r) {
            std::array<std::uint16_t, 45> pool;
            for (int i = 0; i < 45; ++i) pool[i] = static_cast<std::uint16_t>(i + 1);
            std::shuffle(pool.begin(), pool.end(), random);
            // Only the first six are sorted; the seventh stays as shuffled and becomes the bonus,
            // so it never repeats one of the six.
            std::sort(pool.begin(), pool.begin() + 6);
            StatisticsInfo s{};
            std::copy(pool.begin(), pool.begin() + 6, s.numbers);
            s.bonus = pool[6];
            h.push_back(s);
        }
        return h;
    }
};

Histories& Env() {
    // Built on the first call, which comes before the timed loop of whichever benchmark runs
    // first.
    static Histories h;
    return h;
}

void Backtest(benchmark::State& state, const std::vector<StatisticsInfo>& history) {
    // Judging starts at index 1, since the first draw has no earlier rounds; an unread draws.csv
    // leaves the shipped history empty and ends here.
    if (history.size() < 2) {
        state.SkipWithError("no history");
        return;
    }
    FilterRange ranges[kVerifyFilterCount];
    ReadStoredFilterRanges(ranges);
    for (auto _ : state) {
        std::array<std::uint32_t, kFilterPassPatterns> draws{};
        benchmark::DoNotOptimize(BacktestDraws(history, ranges, 1, history.size(), draws.data()));
        benchmark::DoNotOptimize(draws);
    }
    // One item is one whole backtest, so PrintTimeRatio can turn the rates into times: 100 per
    // second against 5 gives a ratio of 20.
    state.SetItemsProcessed(state.iterations());
    state.counters["rounds"] = static_cast<double>(history.size());
}

void BM_Backtest1238(benchmark::State& state) { Backtest(state, Env().shipped); }
void BM_Backtest5000(benchmark::State& state) { Backtest(state, Env().rounds5000); }
void BM_Backtest20000(benchmark::State& state) { Backtest(state, Env().rounds20000); }

BENCHMARK(BM_Backtest1238)->MinTime(0.2)->UseRealTime()->Apply([](auto* b) { WithRange(b); });
BENCHMARK(BM_Backtest5000)->MinTime(0.2)->UseRealTime()->Apply([](auto* b) { WithRange(b); });
BENCHMARK(BM_Backtest20000)->MinTime(0.2)->UseRealTime()->Apply([](auto* b) { WithRange(b); });

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv, 9, [](RatioReporter& r) {
        std::printf("rounds: shipped %zu, made up 5000 and 20000\n", Env().shipped.size());
        // Linear growth would give 20000 / 1238, about 16.2, and quadratic growth about 261, so a
        // cap of 20 tells them apart.
        PrintTimeRatio(r, "backtest 20000 rounds / 1238 rounds", "BM_Backtest20000", "BM_Backtest1238", 20.0);
        // Here linear growth gives about 4.0 and quadratic about 16.3.
        PrintTimeRatio(r, "backtest 5000 rounds / 1238 rounds", "BM_Backtest5000", "BM_Backtest1238", 5.0);
    });
}
