// Filling the sum page of the statistics sheet for all 1238 rounds of the public record, next
// to filling a bare Qt list view with the same 1238 two-column rows, in one run. The page's
// fill is what a range change or the bonus switch does (values computed, rows added to the
// hidden list, the average line set); the bare fill only adds ready-made texts. Printed at the
// end: min / median / max of nine repetitions each (CPU time of the UI thread, which a busy
// shared machine disturbs less than wall time), and the ratio of the medians (target: the
// page within 1.5 x the bare list).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "Spread.h"
#include "base/Globals.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/ui/Ui.h"
#include "statistics/ui/CViewStatisticsSheet.h"
#include "store/HistoryWriter.h"

namespace {

constexpr int kRounds = 1238;

// An install folder of its own with the whole record as its history, and a private hive.
struct BenchInstall {
    std::string folder;
    std::string error;
    BenchInstall() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "orvek-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return;
        folder = tmpl;
        platform::SetHivePath(folder + "/registry.db");
        std::vector<DrawFacts> facts;
        if (!ReadDrawCsv(std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv", &facts, &error)) return;
        if (!WriteHistoryFiles(facts, 1, kRounds, folder + "/Data/System", &error)) return;
        const std::u16string device = platform::FromNativePath(folder) + u"\\";
        g_appGlobals = AppGlobals{};
        device.copy(g_appGlobals.installPath, std::size(g_appGlobals.installPath) - 1);
        g_logSettings = LogSettings{};
    }
    ~BenchInstall() {
        platform::SetHivePath("");
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
};

struct Screens {
    CAddingUpAllNumberPage page;
    CViewStatisticsSheet sheet;
    QTreeWidget bare;
    QList<QStringList> rows;
    bool ok = false;
    Screens() {
        sheet.AddPage(&page);
        ok = sheet.Create() && sheet.RecordCount() == kRounds && page.List() && page.List()->GetItemCount() == kRounds;
        // The bare list: the same size and columns, on the same screen.
        bare.setColumnCount(2);
        bare.setGeometry(page.List()->geometry());
        bare.show();
        for (int i = 0; i < page.List()->GetItemCount(); ++i)
            rows.push_back(
                {platform::ui::Q(page.List()->GetItemText(i, 0)), platform::ui::Q(page.List()->GetItemText(i, 1))});
    }
};

Screens* g_screens = nullptr;

void BM_SumPageFill(benchmark::State& state) {
    if (!g_screens || !g_screens->ok) {
        state.SkipWithError("the sum page did not open on 1238 rounds");
        return;
    }
    CAddingUpAllNumberPage& page = g_screens->page;
    for (auto _ : state) {
        page.FillList();
        QApplication::processEvents();  // the one redraw after the fill
    }
    if (page.List()->GetItemCount() != kRounds) state.SkipWithError("the page lost rows");
    state.SetItemsProcessed(state.iterations() * kRounds);
}

// The bare list emptied and given the ready-made rows, hidden meanwhile like the page's.
void FillBareList() {
    QTreeWidget& list = g_screens->bare;
    list.hide();
    list.clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(g_screens->rows.size());
    for (const QStringList& row : g_screens->rows) items.push_back(new QTreeWidgetItem(row));
    list.addTopLevelItems(items);
    list.show();
    QApplication::processEvents();
}

void BM_BareListFill(benchmark::State& state) {
    if (!g_screens || !g_screens->ok) {
        state.SkipWithError("the sum page did not open on 1238 rounds");
        return;
    }
    for (auto _ : state) FillBareList();
    state.SetItemsProcessed(state.iterations() * kRounds);
}

// Both fills in turn, each timed on the UI thread's CPU clock: the ratio of each pair is taken
// within the same moment, so load that comes and goes on a shared machine mostly cancels.
std::vector<double> g_pairRatios;
void BM_PairedFills(benchmark::State& state) {
    if (!g_screens || !g_screens->ok) {
        state.SkipWithError("the sum page did not open on 1238 rounds");
        return;
    }
    for (auto _ : state) {
        const double t0 = ThreadCpuMs();
        g_screens->page.FillList();
        QApplication::processEvents();
        const double t1 = ThreadCpuMs();
        FillBareList();
        const double t2 = ThreadCpuMs();
        if (t2 > t1) g_pairRatios.push_back((t1 - t0) / (t2 - t1));
    }
}

BENCHMARK(BM_SumPageFill)->Repetitions(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareListFill)->Repetitions(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedFills)->Iterations(400)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps every repetition's time per fill.
class SpreadReporter : public benchmark::ConsoleReporter {
public:
    SpreadReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}
    std::map<std::string, std::vector<double>> times;  // CPU ms per fill
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                times[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::ui::InitApplication(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int rc = 0;
    {
        BenchInstall install;
        if (!install.error.empty()) std::fprintf(stderr, "bench_statistics_ui: %s\n", install.error.c_str());
        Screens screens;
        g_screens = &screens;
        SpreadReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const Spread page = SpreadOf(reporter.times["BM_SumPageFill"]);
        const Spread bare = SpreadOf(reporter.times["BM_BareListFill"]);
        if (page.median > 0 && bare.median > 0) {
            std::printf("sum page fill (1238 rounds): min %.3f / median %.3f / max %.3f ms CPU\n", page.min,
                        page.median, page.max);
            std::printf("bare list fill (1238 rows):  min %.3f / median %.3f / max %.3f ms CPU\n", bare.min,
                        bare.median, bare.max);
            std::printf("ratio of the medians %.3f (target <= 1.5)\n", page.median / bare.median);
            const Spread pairs = SpreadOf(g_pairRatios);
            std::printf("paired fills (%zu pairs): ratio min %.3f / median %.3f / max %.3f (target: median <= 1.5)\n",
                        g_pairRatios.size(), pairs.min, pairs.median, pairs.max);
        } else {
            rc = 1;
        }
        screens.sheet.DestroyWindow();
        g_screens = nullptr;
    }
    benchmark::Shutdown();
    return rc;
}
