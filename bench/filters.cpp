// Candidates per second of the generation loop with all nine filters on, next to the bare
// candidate draw (draw and sort, no filters), over the whole public record of the draws
// (data/draws.csv). Both run in one program; the ratio full / bare is printed at the end.
// The full loop is the very step the verification job repeats (VerifySearch::NextCandidate),
// and its first passing set for seed 12345 is shown as the label and checked against a
// real job run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "combination/VerifyJob.h"
#include "combination/VerifySearch.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "store/DrawCsv.h"

namespace {

constexpr std::uint32_t kSeed = 12345;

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

void BM_BareDraw(benchmark::State& state) {
    if (Env().history.size() != 1238) {
        state.SkipWithError(("history of 1238 rounds expected: " + Env().error).c_str());
        return;
    }
    VerifySearch search(Env().history, AllOn(), nullptr);
    search.Seed(kSeed);
    const NumberArray picks;
    for (auto _ : state) {
        search.DrawCandidate(picks);
        search.SortCandidate();
        benchmark::DoNotOptimize(search.Candidate().data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FullNineFilterLoop(benchmark::State& state) {
    if (Env().history.size() != 1238) {
        state.SkipWithError(("history of 1238 rounds expected: " + Env().error).c_str());
        return;
    }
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
    if (job.Run() != VerifyJobEnd::Done || jobSet != found) {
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

// The same loop feeding the two text lines to the mailboxes a progress dialog would use.
void BM_FullLoopWithDialogSink(benchmark::State& state) {
    if (Env().history.size() != 1238) {
        state.SkipWithError(("history of 1238 rounds expected: " + Env().error).c_str());
        return;
    }
    struct MailboxSink : VerifyNoticeSink {
        VerifyTextMailbox status, option;
        void OnStatusText(std::u16string_view text) override { status.Put(text); }
        void OnOptionText(int, std::u16string_view name) override { option.Put(name); }
        void OnJobEnd(VerifyJobEnd) override {}
    } sink;
    VerifySearch search(Env().history, AllOn(), &sink);
    search.Seed(kSeed);
    NumberArray results;
    results.reserve(kVerifyFilterCount);
    const NumberArray picks;
    for (auto _ : state) {
        search.NextCandidate(picks, &results);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// Repeated, and compared by their medians, so a burst of load on a shared machine during
// one repetition does not decide the ratio.
BENCHMARK(BM_BareDraw)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FullNineFilterLoop)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FullLoopWithDialogSink);

// Prints as usual and remembers the median candidates per second, for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}
    std::map<std::string, double> perSecond;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto it = run.counters.find("items_per_second");
            const bool single = run.repetitions <= 1 && run.run_type == Run::RT_Iteration;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!run.error_occurred && it != run.counters.end() && (single || median))
                perSecond[run.run_name.function_name] = it->second.value;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.perSecond["BM_BareDraw"];
    const double full = reporter.perSecond["BM_FullNineFilterLoop"];
    if (bare > 0 && full > 0) {
        std::printf("median of 5: bare draw %.0f candidates/s, full nine-filter loop %.0f candidates/s, "
                    "ratio %.3f (target >= 0.333)\n",
                    bare, full, full / bare);
    }
    benchmark::Shutdown();
    return 0;
}
