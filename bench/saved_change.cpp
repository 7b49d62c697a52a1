// Saved-set changes against their floors, each pair in one program on the same disk:
//   import of 10 years (3,650 days x 20 sets = 73,000 sets) from a CSV file into an empty
//   install / the same day files and month summaries written as plain files plus one
//   file-system sync (target <= 2);
//   the winning check of 100 rounds (700 days holding 12,600 sets) / the same days read and
//   written back in place plus one file-system sync, the batch-sync floor (target <= 2).
// Each repetition times both halves back to back; the ratios are printed as min / median /
// max of the per-repetition ratios. The import's peak memory is measured in a child
// process of its own (target <= 40 MB).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Spread.h"
#include "base/Globals.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "saved/SavedCsv.h"
#include "store/DayFileStore.h"
#include "store/DrawFiles.h"
#include "update/WinningCheck.h"

namespace fs = std::filesystem;

namespace {

constexpr CalendarDate kImportFirst{2000, 1, 1};
constexpr int kImportDays = 3650;
constexpr int kImportSetsPerDay = 20;
// Both ends count: 359 - 260 + 1 = 100 rounds of 7 days, and 700 * 18 sets make 12,600.
constexpr int kFirstRound = 260, kLastRound = 359;  // 100 weeks: 700 days
constexpr int kCheckSetsPerDay = 18;

// Holds what both comparisons start from: a temporary install, the CSV file on disk and the
// content of the days to check in memory, so that no timed part has to generate data.
struct BenchEnvironment {
    std::string folder, csvPath;
    std::vector<std::pair<CalendarDate, std::string>> checkDays;  // day, its awaiting content

    BenchEnvironment() {
        std::string tmpl = (fs::temp_directory_path() / "orvek-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return;
        folder = tmpl;
        platform::SetHivePath(folder + "/registry.db");
        platform::SetModuleFileNameOverride(platform::FromNativePath(folder) + u"/orvek-bench");
        const std::u16string install = platform::FromNativePath(folder) + u"\\";
        // Copies at most size - 1 characters, as copy() adds no terminator and the last element
        // has to stay untouched.
        install.copy(g_appGlobals.installPath, std::size(g_appGlobals.installPath) - 1);
        g_logSettings = LogSettings{};  // level 0: no log lines
        // copy_file makes no folders, so this comes first. It also throws when a source file is
        // absent, which stops the setup at once.
        fs::create_directories(folder + "/Data/System");
        for (const char* name : {"stcs.lif", "info.lif", "infod.lif"})
            fs::copy_file(std::string(ORVEK_BUILD_INSTALL) + "/Data/System/" + name, folder + "/Data/System/" + name);

        std::string csv = std::string(kSavedCsvHeader) + "\n";
        for (int k = 0; k < kImportDays; ++k) {
            const std::string day = FormatIsoDate(kImportFirst.AddDays(k));
            for (int s = 0; s < kImportSetsPerDay; ++s) {
                // The rising offsets give six distinct numbers in ascending order that stay within
                // 45: set 0 is 1, 4, 8, 12, 18, 25 and set 19 is 20, 23, 27, 31, 37, 44.
                const int a = 1 + s;
                csv += day + "," + std::to_string(a) + "," + std::to_string(a + 3) + "," + std::to_string(a + 7) + "," +
                       std::to_string(a + 11) + "," + std::to_string(a + 17) + "," + std::to_string(a + 24) + ",0," +
                       std::to_string(s % 2) + ",0,0,0,,2,2,1,2,0,2,2,1,2," + day + ",x\n";
            }
        }
        csvPath = folder + "/ten-years.csv";
        if (std::FILE* f = std::fopen(csvPath.c_str(), "wb")) {
            std::fwrite(csv.data(), 1, csv.size(), f);
            std::fclose(f);
        }

        for (int round = kFirstRound; round <= kLastRound; ++round) {
            DrawRecord draw;
            CalendarDate drawDate;
            // A round whose draw can't be read or whose date can't be parsed adds no days. Later
            // code therefore counts with checkDays.size() and not with a fixed 700.
            if (!ReadDrawRecord(round, &draw) || !ParseLotteryDate(FixedText(draw.date), &drawDate)) continue;
            // Seven days that end on the draw day itself, so weekly rounds follow each other
            // without a gap or an overlap.
            for (int offset = -6; offset <= 0; ++offset) {
                const CalendarDate day = drawDate.AddDays(offset);
                std::string bytes(kCheckSetsPerDay * kUserNumberRecordSize, '\0');
                for (int s = 0; s < kCheckSetsPerDay; ++s) {
                    UserNumberRecord r{};
                    // Ascending and distinct without a sort: the last set, s = 17, holds 18, 22,
                    // 26, 30, 34, 38.
                    for (int i = 0; i < 6; ++i) r.numbers[i] = static_cast<std::uint16_t>(1 + s + i * 4);
                    r.awaiting = 1;
                    r.year = static_cast<std::int16_t>(day.year);
                    r.month = static_cast<std::int16_t>(day.month);
                    r.day = static_cast<std::int16_t>(day.day);
                    SerializeUserNumberRecord(
                        r, reinterpret_cast<std::uint8_t*>(bytes.data()) + s * kUserNumberRecordSize);
                }
                checkDays.emplace_back(day, bytes);
            }
        }
    }
    ~BenchEnvironment() {
        if (!folder.empty()) fs::remove_all(folder);
    }
};

// Built on the first call. main makes that call before anything else, which keeps the setup out of
// the timings.
BenchEnvironment& Env() {
    static BenchEnvironment env;
    return env;
}

std::string UserFolder() { return Env().folder + "/Data/User"; }

// Replaces the whole file and doesn't sync it; the caller settles a complete batch with one
// SyncAll.
void WritePlain(const std::string& path, const char* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (::write(fd, data, size) < 0) {
    }
    ::close(fd);
}

// syncfs writes out the whole file system that holds the folder, so data other programs have
// pending on that disk adds to the time as well.
void SyncAll() {
    const int fd = ::open(Env().folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::syncfs(fd);
    ::close(fd);
}

// The check's days as an update leaves them: every set awaiting its draw.
void ResetCheckDays() {
    // Removing the whole folder also drops month summaries left by the previous half, not just the
    // day files.
    fs::remove_all(UserFolder());
    for (const auto& [day, bytes] : Env().checkDays) {
        const std::string path = platform::ToNativePath(DayFileStore::GetDayFilePath(day, false));
        fs::create_directories(fs::path(path).parent_path());
        WritePlain(path, bytes.data(), bytes.size());
    }
    // Flushes the setup's own writes now, so they aren't paid for by the sync inside the next
    // timed half.
    SyncAll();
}

double Seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Each repetition appends one value to the three vectors of its benchmark, so equal indexes belong
// to the same repetition. The times are in milliseconds, the ratios have no unit.
std::vector<double> g_importRatios, g_checkRatios, g_import, g_importFloor, g_check, g_checkFloor;

void BM_ImportVsPlainWrites(benchmark::State& state) {
    // Only the sizes matter for the floor: a month summary and a day of 20 records, filled with
    // constant bytes.
    const std::string summary(kMonthSummarySize, '\0');
    const std::string day(kImportSetsPerDay * kUserNumberRecordSize, '\x01');
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(UserFolder());
        // This list lies outside the user folder, so it has to be removed separately for the
        // import to start from an empty install.
        fs::remove(Env().folder + "/Data/System/imported.lst");
        SyncAll();
        state.ResumeTiming();
        std::u16string error;
        int sets = 0;
        const double ours = Seconds([&] { ImportSavedSetsFile(Env().csvPath, true, &error, &sets); });
        // The import must report 3650 * 20 = 73,000 sets; any other count marks the repetition as
        // an error.
        if (sets != kImportDays * kImportSetsPerDay) state.SkipWithError("the import failed");
        state.PauseTiming();
        fs::remove_all(UserFolder());
        SyncAll();
        state.ResumeTiming();
        const double floor = Seconds([&] {
            for (int k = 0; k < kImportDays; ++k) {
                const CalendarDate d = kImportFirst.AddDays(k);
                const std::string path = platform::ToNativePath(DayFileStore::GetDayFilePath(d, false));
                // The first of a month makes the folder and the summary, and the later days rely
                // on that folder. This works because kImportFirst is itself the first of a month;
                // the range up to 2009-12-28 gives 120 summaries.
                if (d.day == 1) {
                    fs::create_directories(fs::path(path).parent_path());
                    WritePlain(platform::ToNativePath(DayFileStore::GetDayFilePath(d, true)), summary.data(),
                               summary.size());
                }
                WritePlain(path, day.data(), day.size());
            }
            SyncAll();
        });
        g_import.push_back(ours * 1e3);
        g_importFloor.push_back(floor * 1e3);
        g_importRatios.push_back(ours / floor);
    }
}

void BM_WinningCheckVsBatchSync(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ResetCheckDays();
        state.ResumeTiming();
        WinningCheckJob job;
        job.SetRounds(kFirstRound, kLastRound);
        JobEnd end = JobEnd::None;
        const double ours = Seconds([&] { end = job.Run(nullptr); });
        // Each set of each day must come back as a result, 12,600 when all 100 rounds were
        // readable.
        if (end != JobEnd::Done || job.Results().size() != Env().checkDays.size() * kCheckSetsPerDay)
            state.SkipWithError("the check failed");
        state.PauseTiming();
        // The floor gets the same awaiting days again, since the check has just worked on the
        // files.
        ResetCheckDays();
        state.ResumeTiming();
        const double floor = Seconds([&] {
            std::vector<char> buffer(kCheckSetsPerDay * kUserNumberRecordSize);
            int lastMonth = -1;
            for (const auto& entry : Env().checkDays) {
                const std::string path = platform::ToNativePath(DayFileStore::GetDayFilePath(entry.first, false));
                const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
                if (fd >= 0) {
                    if (::read(fd, buffer.data(), buffer.size()) < 0) {
                    }
                    ::close(fd);
                }
                // Flips one bit so that the bytes written differ from those read. The buffer has
                // exactly the size of one day's file.
                buffer[0] ^= 1;
                WritePlain(path, buffer.data(), buffer.size());
                // The year is part of the key, 2009 and 12 giving 200912, so the same month of
                // another year counts as new. Days come in round order, so a summary is written
                // when the month changes and not per day.
                const int month = entry.first.year * 100 + entry.first.month;
                if (month != lastMonth) {
                    lastMonth = month;
                    const std::string summary(kMonthSummarySize, '\0');
                    WritePlain(platform::ToNativePath(DayFileStore::GetDayFilePath(entry.first, true)), summary.data(),
                               summary.size());
                }
            }
            SyncAll();
        });
        g_check.push_back(ours * 1e3);
        g_checkFloor.push_back(floor * 1e3);
        g_checkRatios.push_back(ours / floor);
    }
}

// Each repetition runs the loop once and so adds one ratio. The printed figures come from the wall
// clock in Seconds, not from the times the library reports.
BENCHMARK(BM_ImportVsPlainWrites)->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WinningCheckVsBatchSync)->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);

// Peak resident memory of an import of the ten years, in a process of its own.
double ImportPeakMegabytes() {
    // Empties the output buffers before the fork, so the child holds no copy of text that is still
    // waiting to be printed.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        fs::remove_all(UserFolder());
        fs::remove(Env().folder + "/Data/System/imported.lst");
        std::u16string error;
        int sets = 0;
        // _exit skips the destructors of statics. A normal exit would run the one of the
        // environment and delete the folder the parent still needs.
        _exit(ImportSavedSetsFile(Env().csvPath, true, &error, &sets) ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    // wait4 fills usage for this child alone. Linux gives ru_maxrss in kilobytes, so 40960 becomes
    // 40; a failed import yields -1.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss / 1024.0 : -1;
}

void PrintRatio(const char* what, const std::vector<double>& ratios, const std::vector<double>& ours,
                const std::vector<double>& floor) {
    // The ratio's median is taken over the pairs and can differ from the quotient of the two
    // medians: 10, 20, 30 against 10, 10, 30 gives ratios 1, 2, 1 with median 1, while the medians
    // give 2.
    const Spread r = SpreadOf(ratios), a = SpreadOf(ours), b = SpreadOf(floor);
    std::printf(
        "%s: ratio min/median/max %.3f/%.3f/%.3f over %zu repetitions (target <= 2.0); "
        "medians %.1f / %.1f ms\n",
        what, r.min, r.median, r.max, ratios.size(), a.median, b.median);
}

}  // namespace

int main(int argc, char** argv) {
    Env();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Measured before the benchmarks run, because the child starts with the parent's memory and
    // anything they left behind would count towards its peak.
    const double peak = ImportPeakMegabytes();
    benchmark::RunSpecifiedBenchmarks();
    PrintRatio("import of 73,000 sets / plain writes + one sync", g_importRatios, g_import, g_importFloor);
    PrintRatio("winning check of 700 days, 12,600 sets / batch-sync floor", g_checkRatios, g_check, g_checkFloor);
    std::printf("import of 73,000 sets: peak memory %.1f MB of the whole process (target <= 40)\n", peak);
    benchmark::Shutdown();
    return 0;
}
