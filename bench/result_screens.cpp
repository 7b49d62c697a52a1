// The two screens that show a job's long result list, next to the job and a bare Qt list
// filled with the same rows at once, in one run:
// - the saved-numbers search screen searching ten years of day files (73,000 sets), against
//   the search job on the calling thread plus a bare list given the ready-made rows;
// - the winning-check result screen opened on the same 73,000 sets, against a bare list
//   given them (the check job itself is the same on both sides and left out).
// Printed at the end: min / median / max of the repetitions (wall time: the search runs on
// a worker thread) and the ratios of the medians (target: each screen within 1.2 x).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTreeWidget>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "RatioReporter.h"
#include "Spread.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/ui/Ui.h"
#include "saved/SavedDay.h"
#include "saved/SavedSearch.h"
#include "saved/ui/CLottoInfoManagerSearchDlg.h"
#include "store/DayFileStore.h"
#include "update/ui/CWinNumberResultDlg.h"

namespace {

// Ten years of 365 days at 20 sets give 3650 * 20 = 73,000. The day files, the job's range and
// both row-count checks derive from these constants, so changing one moves all of them together.
constexpr CalendarDate kFirst{2009, 1, 1};
constexpr int kDays = 3650;
constexpr int kSetsPerDay = 20;
constexpr int kSets = kDays * kSetsPerDay;

// A temporary install that has to be built before Screens, whose constructor already searches the
// day files, and has to outlive it. If mkdtemp fails, folder stays empty, no files are written and
// the destructor deletes nothing.
struct BenchInstall {
    std::string folder;
    BenchInstall() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "orvek-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return;
        folder = tmpl;
        platform::SetHivePath(folder + "/registry.db");
        const std::u16string install = platform::FromNativePath(folder) + u"\\";
        g_appGlobals = AppGlobals{};
        // copy() writes no terminator. The cap of size - 1 leaves the last element as the fresh
        // AppGlobals set it, however long the temporary path is.
        install.copy(g_appGlobals.installPath, std::size(g_appGlobals.installPath) - 1);
        g_logSettings = LogSettings{};  // level 0: no log lines
        for (int k = 0; k < kDays; ++k) {
            const CalendarDate day = kFirst.AddDays(k);
            std::string bytes(kSetsPerDay * kUserNumberRecordSize, '\0');
            for (int s = 0; s < kSetsPerDay; ++s) {
                UserNumberRecord r{};
                // Steps of 7 keep the six numbers distinct and the modulo keeps them within 1..45.
                // It can also wrap: k = 0, s = 19 gives 20, 27, 34, 41, 3, 10, hence the sort
                // below.
                for (int i = 0; i < 6; ++i) r.numbers[i] = static_cast<std::uint16_t>(1 + (s + k + i * 7) % 45);
                std::sort(std::begin(r.numbers), std::end(r.numbers));
                // Mixes the states within a day: odd sets await a draw, sets 0, 5, 10 and 15 are
                // checked, and of those 0 and 10 hold rank 3.
                r.awaiting = s % 2;
                r.checked = s % 5 == 0;
                r.rank = s % 10 == 0 ? 3 : NoRank;
                r.year = static_cast<std::int16_t>(day.year);
                r.month = static_cast<std::int16_t>(day.month);
                r.day = static_cast<std::int16_t>(day.day);
                // Records lie back to back at a fixed size, so set s starts at byte s *
                // kUserNumberRecordSize of the day's file.
                SerializeUserNumberRecord(r, reinterpret_cast<std::uint8_t*>(bytes.data()) + s * kUserNumberRecordSize);
            }
            const std::string path = platform::ToNativePath(DayFileStore::GetDayFilePath(day, false));
            // fopen creates no folders, so the parent has to exist before the file is opened.
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
                std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
            }
        }
    }
    ~BenchInstall() {
        platform::SetHivePath("");
        std::error_code ec;
        // The error_code form reports a failed removal instead of throwing, because an exception
        // leaving a destructor would end the program.
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
};

// The range includes both ends, hence the - 1: day index 3649 counted from 2009-01-01 is
// 2018-12-29.
const CalendarDate kLast = kFirst.AddDays(kDays - 1);

// Made once and shared by all the benchmarks through g_screens. An early return in the constructor
// leaves ok false, which makes Ready skip each of them.
struct Screens {
    CLottoInfoManagerSearchDlg search;
    QTreeWidget bare;
    std::vector<UserNumberRecord> records;  // what the search finds
    QList<QStringList> rows;                // their texts on the search screen
    QList<QStringList> winRows;             // and on the winning-check result screen
    bool ok = false;
    Screens() {
        if (!search.Create()) return;
        // The screen gets the same range and filter as the job below, so that both sides of the
        // comparison look for the same sets.
        search.GetDlgItemAs<QDateEdit>(IDC_SEARCH_FROM)->setDate(QDate(kFirst.year, kFirst.month, kFirst.day));
        search.GetDlgItemAs<QDateEdit>(IDC_SEARCH_TO)->setDate(QDate(kLast.year, kLast.month, kLast.day));
        search.GetDlgItemAs<QComboBox>(IDC_SEARCH_TARGET)->setCurrentIndex(StateFilterAll);
        SavedSearchJob job;
        job.SetRange(kFirst, kLast);
        job.SetFilter(StateFilterAll);
        if (job.Run() != JobEnd::Done) return;
        for (const SavedSearchHit& hit : job.Results()) {
            records.push_back(hit.Record());
            // The texts are made here, outside any timing, so the bare lists are charged for
            // showing rows and not for formatting them.
            rows.push_back({platform::ui::Q(SetNumbersText(records.back())),
                            platform::ui::Q(DrawStateText(records.back()))});
            winRows.push_back({platform::ui::Q(DecimalText(records.back().round)), rows.back()[0], rows.back()[1]});
        }
        bare.setColumnCount(3);
        // The bare list takes the size of the screen's list, so both lay out and paint a similar
        // number of visible rows.
        bare.setGeometry(search.List()->geometry());
        bare.show();
        ok = records.size() == std::size_t(kSets);
    }
};

// A pointer, because widgets can't exist before main has made the QApplication, while the
// benchmark functions take no argument for them.
Screens* g_screens = nullptr;
// Milliseconds per series, gathered over the repetitions. The keys must match the names main
// prints, since operator[] silently creates an empty series for an unknown one.
std::map<std::string, std::vector<double>> g_ms;

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool Ready(benchmark::State& state) {
    if (g_screens && g_screens->ok) return true;
    state.SkipWithError("the day files or the screens could not be made");
    return false;
}

// The bare list with the columns of the screen it stands beside.
void FillBareList(const QList<QStringList>& rows) {
    QTreeWidget& list = g_screens->bare;
    list.clear();
    // value(0) yields an empty list when there are no rows, where rows[0] would be out of range.
    // The search rows give 2 columns, the result rows 3.
    list.setColumnCount(static_cast<int>(rows.value(0).size()));
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const QStringList& row : rows) items.push_back(new QTreeWidgetItem(row));
    // Adding the items in one call spares the view an insertion per row. The tree then owns them,
    // and clear() deletes them on the next fill, within that repetition's time.
    list.addTopLevelItems(items);
    // Runs the pending layout and paint events, so that they count here as they do on the screens.
    QApplication::processEvents();
}

void BM_SearchScreen(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        const double t0 = NowMs();
        g_screens->search.SendCommand(IDC_SEARCH_START, platform::ui::Notify::Clicked);
        QApplication::processEvents();
        g_ms["search screen"].push_back(NowMs() - t0);
    }
    // Checked outside the timed part. It holds only if the results have reached the list by the
    // time SendCommand and processEvents have returned.
    if (g_screens->search.List()->GetItemCount() != kSets) state.SkipWithError("the screen lost rows");
}

void BM_SearchJobAndBareList(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        const double t0 = NowMs();
        SavedSearchJob job;
        job.SetRange(kFirst, kLast);
        job.SetFilter(StateFilterAll);
        job.Run();
        benchmark::DoNotOptimize(job.Results().data());
        FillBareList(g_screens->rows);
        g_ms["search job + bare list"].push_back(NowMs() - t0);
    }
}

void BM_WinResultScreen(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        const double t0 = NowMs();
        {
            // The inner block ends before the clock is read, so closing and destroying the dialog
            // belong to the measured time.
            CWinNumberResultDlg dlg(g_screens->records);
            dlg.Create();
            dlg.show();
            QApplication::processEvents();
            dlg.DestroyWindow();
        }
        g_ms["winning-check result screen"].push_back(NowMs() - t0);
    }
}

// The same screen without rows: what opening it costs whatever it lists.
void BM_WinResultScreenEmpty(benchmark::State& state) {
    if (!Ready(state)) return;
    const std::vector<UserNumberRecord> none;
    for (auto _ : state) {
        const double t0 = NowMs();
        {
            CWinNumberResultDlg dlg(none);
            dlg.Create();
            dlg.show();
            QApplication::processEvents();
            dlg.DestroyWindow();
        }
        g_ms["winning-check result screen without rows"].push_back(NowMs() - t0);
    }
}

void BM_WinResultBareList(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        const double t0 = NowMs();
        FillBareList(g_screens->winRows);
        g_ms["bare list"].push_back(NowMs() - t0);
    }
}

// One iteration per repetition puts exactly one value per repetition into g_ms, so a spread covers
// 9 of them. Real time is used because the main thread's CPU time would leave out the search's
// worker.
BENCHMARK(BM_SearchScreen)->Iterations(1)->Repetitions(9)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchJobAndBareList)->Iterations(1)->Repetitions(9)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WinResultScreen)->Iterations(1)->Repetitions(9)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WinResultScreenEmpty)->Iterations(1)->Repetitions(9)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WinResultBareList)->Iterations(1)->Repetitions(9)->UseRealTime()->Unit(benchmark::kMillisecond);

void PrintRatio(const char* screen, const char* base) {
    const Spread a = SpreadOf(g_ms[screen]);
    const Spread b = SpreadOf(g_ms[base]);
    // A series without a positive median gets no line, which also keeps the division below away
    // from zero.
    if (a.median <= 0 || b.median <= 0) return;
    std::printf("%s: min %.1f / median %.1f / max %.1f ms; %s: min %.1f / median %.1f / max %.1f ms\n", screen, a.min,
                a.median, a.max, base, b.min, b.median, b.max);
    std::printf("  ratio of the medians %.3f (target <= 1.2)\n", a.median / b.median);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform name while QApplication is constructed, so this has to come first. A
    // value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::ui::InitApplication(app);
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    // Interleaving mixes the repetitions of the benchmarks, so a slow drift of the machine touches
    // both sides of a ratio. A flag given by the caller is left in force.
    if (!HasFlag(argc, argv, "--benchmark_enable_random_interleaving")) args.push_back(interleave.data());
    int count = static_cast<int>(args.size());
    // The closing null pointer is added after the count is taken: with no arguments, count is 2
    // and args holds 3 entries.
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    int rc = 0;
    {
        BenchInstall install;
        // Declared after install, so the widgets go before their folder is removed; the enclosing
        // block ends both while the QApplication still exists.
        Screens screens;
        g_screens = &screens;
        benchmark::RunSpecifiedBenchmarks();
        std::printf("sets: %zu over %d days\n", screens.records.size(), kDays);
        PrintRatio("search screen", "search job + bare list");
        PrintRatio("winning-check result screen", "bare list");
        const Spread empty = SpreadOf(g_ms["winning-check result screen without rows"]);
        std::printf("winning-check result screen without rows: min %.1f / median %.1f / max %.1f ms\n", empty.min,
                    empty.median, empty.max);
        if (!screens.ok) rc = 1;
        screens.search.DestroyWindow();
        g_screens = nullptr;
    }
    benchmark::Shutdown();
    return rc;
}
