// Candidates per second of the generation loop with all nine filters on, next to the
// tightest bare candidate draw we can write (the same generator and the same candidates:
// a 64-bit mask for the repeats, the sorted set read from the mask, nothing allocated),
// over the whole public record of the draws (data/draws.csv). Then the job as orvek-cli
// runs it and the same job inside the progress dialog, each for a fixed time.
// Everything runs in one program; the ratios of the medians are printed at the end,
// with the lowest, median and highest rate of every benchmark.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "KRCBL.h"
#include "RatioReporter.h"
#include "base/Settings.h"
#include "combination/VerifyJob.h"
#include "combination/VerifySearch.h"
#include "combination/ui/CVerifyProcDlg.h"
#include "platform/Rand.h"
#include "platform/Registry.h"
#include "platform/ui/Ui.h"
#include "store/DrawCsv.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kSeed = 12345;
constexpr int kRepetitions = 5;
// How long one run of a whole job lasts (it searches without end and is stopped).
constexpr auto kJobTime = 300ms;

// A private hive, so the filters read their defaults and nothing of the user's is touched.
struct BenchEnvironment {
    std::string folder;
    std::vector<StatisticsInfo> history;
    std::string error;

    BenchEnvironment() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "orvek-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) folder = tmpl;
        platform::SetHivePath(folder + "/registry.db");
        std::vector<DrawFacts> facts;
        if (!ReadDrawCsv(std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv", &facts, &error)) return;
        for (const DrawFacts& f : facts) history.push_back(BuildStatisticsInfo(f));
        // The dialog reads its switches: all nine on.
        for (int i = 0; i < kVerifyFilterCount; ++i) {
            KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kFilterKey, setting::FilterSwitchName(i).data(), 1);
        }
    }
    ~BenchEnvironment() {
        platform::SetHivePath("");
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
};

BenchEnvironment& Env() {
    static BenchEnvironment env;
    return env;
}

bool HaveHistory(benchmark::State& state) {
    if (Env().history.size() == 1238) return true;
    state.SkipWithError(("history of 1238 rounds expected: " + Env().error).c_str());
    return false;
}

FilterSwitches AllOn() {
    FilterSwitches s;
    s.fill(1);
    return s;
}

std::string SetText(const NumberArray& set) {
    std::string text;
    char buf[8];
    for (std::size_t i = 0; i < set.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02d" : "%02d", int(set[i]));
        text += buf;
    }
    return text;
}

// The baseline: six distinct numbers next % 45 + 1, repeats found in a mask, the sorted
// set read from the mask's bits.
inline void TightDraw(platform::Rand& rand, std::uint16_t out[6]) {
    std::uint64_t mask = 0;
    for (int n = 0; n < 6;) {
        const std::uint64_t bit = std::uint64_t(1) << (static_cast<unsigned>(rand.Next()) % 45 + 1);
        n += (mask & bit) == 0;
        mask |= bit;
    }
    for (int i = 0; i < 6; ++i) {
        out[i] = static_cast<std::uint16_t>(__builtin_ctzll(mask));
        mask &= mask - 1;
    }
}

void BM_BareDraw(benchmark::State& state) {
    if (!HaveHistory(state)) return;
    // The baseline must draw exactly the job's candidates.
    {
        VerifySearch search(Env().history, AllOn(), nullptr);
        search.Seed(kSeed);
        platform::Rand rand(kSeed);
        const NumberArray picks;
        std::uint16_t set[6];
        for (int i = 0; i < 100000; ++i) {
            search.DrawCandidate(picks);
            search.SortCandidate();
            TightDraw(rand, set);
            if (!std::equal(set, set + 6, search.Candidate().begin())) {
                state.SkipWithError("the bare draw and the job draw different candidates");
                return;
            }
        }
    }
    platform::Rand rand(kSeed);
    std::uint16_t set[6];
    for (auto _ : state) {
        TightDraw(rand, set);
        benchmark::DoNotOptimize(set);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FullNineFilterLoop(benchmark::State& state) {
    if (!HaveHistory(state)) return;
    VerifySearch search(Env().history, AllOn(), nullptr);
    NumberArray results;
    results.reserve(kVerifyFilterCount);
    const NumberArray picks;

    // The set this loop finds first for the seed, which a real job must find too.
    search.Seed(kSeed);
    while (search.NextCandidate(picks, &results) != VerifySearch::Outcome::Passed) {
    }
    const NumberArray found = search.Candidate();
    NumberArray jobSet;
    VerifyJob job;
    job.SetHistory(Env().history);
    job.SetFilterSwitches(AllOn());
    job.SetMode(kVerifyModeGenerate);
    job.SetSeed(kSeed);
    job.SetNumberSet(&jobSet);
    if (job.RunFor(nullptr, kVerifyTimeLimit) != JobEnd::Done || jobSet != found) {
        state.SkipWithError("the benchmark loop and the job found different sets");
        return;
    }

    search.Seed(kSeed);
    std::int64_t passed = 0;
    for (auto _ : state) {
        passed += search.NextCandidate(picks, &results) == VerifySearch::Outcome::Passed;
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["passed"] = benchmark::Counter(double(passed), benchmark::Counter::kIsRate);
    state.SetLabel("seed " + std::to_string(kSeed) + " finds " + SetText(found));
}

// A job that never finds a set (1 and 45 fail the spread, all nine filters still run),
// stopped by its time limit; one iteration is one job.
NumberArray EndlessPicks() { return NumberArray{1, 45}; }

void BM_JobWithoutDialog(benchmark::State& state) {
    if (!HaveHistory(state)) return;
    std::uint64_t candidates = 0;
    for (auto _ : state) {
        NumberArray set = EndlessPicks();
        VerifyJob job;
        job.SetHistory(Env().history);
        job.SetFilterSwitches(AllOn());
        job.SetMode(kVerifyModeGenerate);
        job.SetNumberSet(&set);
        job.RunFor(nullptr, kJobTime);
        candidates += job.CandidateCount();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(candidates));
}

void BM_JobInProgressDialog(benchmark::State& state) {
    if (!HaveHistory(state)) return;
    CVerifyProcDlg::SetTimeLimitForTests(kJobTime);
    std::uint64_t candidates = 0;
    for (auto _ : state) {
        NumberArray set = EndlessPicks();
        CVerifyProcDlg dlg;
        dlg.SetNumberSet(&set);
        dlg.SetMode(kVerifyModeGenerate);
        dlg.Job().SetHistory(Env().history);
        dlg.DoModal();
        if (!dlg.TimedOut()) {
            state.SkipWithError("the dialog's job did not run to its time limit");
            break;
        }
        candidates += dlg.Job().CandidateCount();
    }
    CVerifyProcDlg::SetTimeLimitForTests(0ms);
    state.SetItemsProcessed(static_cast<std::int64_t>(candidates));
}

BENCHMARK(BM_BareDraw)->Apply([](auto* b) { WithRange(b); });
BENCHMARK(BM_FullNineFilterLoop)->Apply([](auto* b) { WithRange(b); });
BENCHMARK(BM_JobWithoutDialog)->Iterations(3)->UseRealTime()->Apply([](auto* b) { WithRange(b); });
BENCHMARK(BM_JobInProgressDialog)->Iterations(3)->UseRealTime()->Apply([](auto* b) { WithRange(b); });

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::ui::InitApplication(app);

    // Repeated, and compared by their medians, so a burst of load on a shared machine
    // during one repetition does not decide a ratio. The command line still decides.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(kRepetitions);
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    if (!HasFlag(argc, argv, "--benchmark_repetitions")) args.push_back(repetitions.data());
    if (!HasFlag(argc, argv, "--benchmark_report_aggregates_only") &&
        !HasFlag(argc, argv, "--benchmark_display_aggregates_only"))
        args.push_back(aggregatesOnly.data());
    // Repetitions of different benchmarks take turns, so a change of load over the run
    // falls on both sides of a ratio.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (!HasFlag(argc, argv, "--benchmark_enable_random_interleaving")) args.push_back(interleave.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("full nine-filter loop / tight bare draw", "BM_FullNineFilterLoop", "BM_BareDraw", 0.4);
    reporter.PrintRatio("job in the progress dialog / job without it", "BM_JobInProgressDialog", "BM_JobWithoutDialog",
                        0.9);
    benchmark::Shutdown();
    return 0;
}
