// The saved-numbers search over a whole year of day files (365 days, 20 sets a day) next
// to reading the same files in a bare loop (open, read all, close). Both run in one
// program on the same files; the ratio search / bare read is printed at the end, as the
// median and the smallest and largest of the per-repetition ratios.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Spread.h"
#include "base/Globals.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "saved/SavedSearch.h"
#include "store/DayFileStore.h"

namespace {

constexpr CalendarDate kFirst{2009, 1, 1};
constexpr int kDays = 365;
constexpr int kSetsPerDay = 20;

// A private install folder with the year of day files.
struct BenchEnvironment {
    std::string folder;
    std::vector<std::string> files;

    BenchEnvironment() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "orvek-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return;
        folder = tmpl;
        platform::SetHivePath(folder + "/registry.db");
        const std::u16string install = platform::FromNativePath(folder) + u"\\";
        install.copy(g_appGlobals.installPath, std::size(g_appGlobals.installPath) - 1);
        g_logSettings = LogSettings{};  // level 0: no log lines
        for (int k = 0; k < kDays; ++k) {
            const CalendarDate day = kFirst.AddDays(k);
            std::string bytes(kSetsPerDay * kUserNumberRecordSize, '\0');
            for (int s = 0; s < kSetsPerDay; ++s) {
                UserNumberRecord r{};
                for (int i = 0; i < 6; ++i) r.numbers[i] = static_cast<std::uint16_t>(1 + (s + i * 7) % 45);
                r.awaiting = s % 2;
                r.checked = s % 5 == 0;
                r.rank = s % 10 == 0 ? 3 : NoRank;
                r.year = static_cast<std::int16_t>(day.year);
                r.month = static_cast<std::int16_t>(day.month);
                r.day = static_cast<std::int16_t>(day.day);
                SerializeUserNumberRecord(r, reinterpret_cast<std::uint8_t*>(bytes.data()) + s * kUserNumberRecordSize);
            }
            const std::string path = platform::ToNativePath(DayFileStore::GetDayFilePath(day, false));
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
                std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
                files.push_back(path);
            }
        }
    }
    ~BenchEnvironment() {
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
};

BenchEnvironment& Env() {
    static BenchEnvironment env;
    return env;
}

// The floor: each file opened, read whole and closed; the path is built per day as the
// search must.
void BM_BareReadLoop(benchmark::State& state) {
    std::vector<std::uint8_t> buffer(kSetsPerDay * kUserNumberRecordSize);
    std::size_t total = 0;
    for (auto _ : state) {
        for (int k = 0; k < kDays; ++k) {
            const std::string path = platform::ToNativePath(DayFileStore::GetDayFilePath(kFirst.AddDays(k), false));
            if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
                total += std::fread(buffer.data(), 1, buffer.size(), f);
                std::fclose(f);
            }
        }
        benchmark::DoNotOptimize(total);
    }
    if (Env().files.size() != kDays) state.SkipWithError("the day files could not be written");
}

// The search exactly as the screen's worker and orvek-cli run it, every state ("모두"), on
// this thread like the bare loop (starting a thread is a constant, not part of the reading).
void BM_SavedSearchYear(benchmark::State& state) {
    std::size_t found = 0;
    for (auto _ : state) {
        SavedSearchJob job;
        job.SetRange(kFirst, kFirst.AddDays(kDays - 1));
        job.SetFilter(StateFilterAll);
        if (job.Run() != JobEnd::Done) state.SkipWithError("the search failed");
        found = job.Results().size();
        benchmark::DoNotOptimize(found);
    }
    if (found != static_cast<std::size_t>(kDays * kSetsPerDay)) state.SkipWithError("the search missed sets");
}

constexpr int kRepetitions = 9;
BENCHMARK(BM_BareReadLoop)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavedSearchYear)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps the time per iteration of every repetition.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}
    std::vector<double> bare, search;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            const double t = run.GetAdjustedRealTime();
            if (run.run_name.function_name == "BM_BareReadLoop") bare.push_back(t);
            if (run.run_name.function_name == "BM_SavedSearchYear") search.push_back(t);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    Env();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!reporter.bare.empty() && reporter.bare.size() == reporter.search.size()) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < reporter.bare.size(); ++i) ratios.push_back(reporter.search[i] / reporter.bare[i]);
        const Spread search = SpreadOf(reporter.search), bare = SpreadOf(reporter.bare), ratio = SpreadOf(ratios);
        std::printf(
            "search of %d days x %d sets / bare read loop: median ratio %.3f (medians %.3f / %.3f ms), "
            "min %.3f, max %.3f over %zu repetitions (target <= 2.0)\n",
            kDays, kSetsPerDay, search.median / bare.median, search.median, bare.median, ratio.min, ratio.max,
            ratios.size());
    }
    benchmark::Shutdown();
    return 0;
}
