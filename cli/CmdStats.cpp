// orvek-cli stats: the lists of the statistics pages, one row a line (cells tab-separated),
// and the average line where the page shows one.
#include <memory>
#include <string>
#include <vector>

#include <QBuffer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include "Cli.h"
#include "base/NumberText.h"
#include "controls/paint/BarChartPaint.h"
#include "platform/Screen.h"
#include "statistics/StatisticsCharts.h"
#include "statistics/StatisticsTables.h"
#include "store/DrawFiles.h"

namespace {

// The page's chart as the screen draws it in the list's place (the list's size on the
// emulated screen), written as SVG beside FILE and renamed over it.
bool WriteChartSvg(const StatisticsChart& chart, const std::string& path) {
    // Must run before the application object is created, which picks its platform then. The
    // offscreen one needs no display; a choice already in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv as long as it lives, so these must outlast
    // it.
    static int argc = 1;
    static char name[] = "orvek-cli";
    static char* argv[] = {name, nullptr};
    // Fonts need the application object; it lives for this drawing only.
    std::unique_ptr<QGuiApplication> app;
    // Qt allows one application object per process, so an existing one is reused and app stays
    // null.
    if (!QGuiApplication::instance()) app = std::make_unique<QGuiApplication>(argc, argv);
    const int f = platform::ResolutionFactor();
    // The base size is 230 by 170, so a factor of 2 gives 460 by 340. The same factor goes to the
    // painter below.
    const QSize size(230 * f, 170 * f);
    // Drawing goes to memory first, so the file is written only once the whole picture exists.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QString::fromUtf16(chart.title.data(), static_cast<qsizetype>(chart.title.size())));
    svg.setDescription(QStringLiteral("Orvek 통계 그래프"));
    QFont font;
    // The first family in this order that is installed wins. If none is, the default font stays.
    for (const char* family : {"NanumGothic", "NanumBarunGothic", "UnDotum", "Noto Sans CJK KR"})
        if (QFontDatabase::families().contains(QString::fromLatin1(family))) {
            font.setFamily(QString::fromLatin1(family));
            break;
        }
    {
        // The inner block ends the painter before the buffer is read. The SVG generator completes
        // its document only when painting ends, so reading earlier would give a truncated file.
        QPainter painter(&svg);
        kit::PaintBarChart(painter, QRect(QPoint(0, 0), size), chart, f, font);
    }
    const QByteArray bytes = buffer.data();
    return CliWriteFile("stats", path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Looks up the exact, case-sensitive name. An unknown one returns false and leaves kind unset, so
// the caller must not use it then.
bool KindFromName(const std::string& name, StatisticsKind* kind) {
    static const struct {
        const char* name;
        StatisticsKind kind;
    } kNames[] = {{"sum", StatisticsKind::Sum},         {"lastdigit", StatisticsKind::LastDigitSum},
                  {"oddeven", StatisticsKind::OddEven}, {"spread", StatisticsKind::Spread},
                  {"count", StatisticsKind::WinCount},  {"recent", StatisticsKind::Recent}};
    for (const auto& n : kNames)
        if (name == n.name) {
            *kind = n.kind;
            return true;
        }
    return false;
}

int Fail(const std::string& line) {
    CliErr(line);
    return 1;
}

int RunStats(const CliCall& call) {
    const std::vector<std::string>& args = call.Positionals();  // the kind, then its rounds or weeks
    const bool bonus = call.Has("--bonus");
    const std::string& svgPath = call.Get("--svg");
    if (call.Has("--svg") && svgPath.empty()) return call.Usage("--svg takes a file name");
    StatisticsKind kind;
    if (!KindFromName(args[0], &kind)) return call.Usage();
    const bool recent = kind == StatisticsKind::Recent;
    // Refused before the history is loaded, instead of ignoring a bonus flag that this kind does
    // not count.
    if (bonus && !GetStatisticsPageInfo(kind).usesBonus)
        return Fail("orvek-cli stats: highest minus lowest never counts the bonus (no --bonus)");

    std::vector<StatisticsInfo> history;
    LoadStatisticsInfo(&history);  // logs its own failure; an empty history has no rounds
    const int count = static_cast<int>(history.size());
    // With "recent 10" and 1100 rounds, the single number goes to last, and first stays 1100. For
    // the other kinds "5 20" gives first 5 and last 20.
    int first = count, last = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        int v = 0;
        // The upper limit is the history size, so an empty history refuses every number, even 1.
        if (!ParseDecimalInt(args[i], 1, count, &v))
            return Fail("orvek-cli stats: '" + args[i] + "' is not a round of the history (1 to " +
                        std::to_string(count) + ")");
        (recent ? last : i == 1 ? first : last) = v;
    }
    const StatisticsTable table = BuildStatisticsTable(kind, history, first, last, bonus);
    for (const StatisticsRow& row : table.rows) CliOut(row.cells[0] + u"\t" + row.cells[1]);
    if (table.hasAverage) CliOut(table.averageLine);
    // The chart is built from the same arguments as the table. The list is already printed by now,
    // so a failed chart file changes only the exit code.
    if (!svgPath.empty() && !WriteChartSvg(BuildStatisticsChart(kind, history, first, last, bonus), svgPath)) return 1;
    return 0;
}

}  // namespace

// The word "recent" is itself a positional, so args[0] names the kind in both forms.
ORVEK_CLI_COMMAND(RunStats, "stats", "the statistics pages' lists (and with --svg their charts)",
                  {{CliArg::Choice("KIND", "sum|lastdigit|oddeven|spread|count"), CliArg::Value("FROM"),
                    CliArg::Value("TO"), CliArg::Flag("--bonus"), CliArg::Option("--svg", "FILE")},
                   {CliArg::Word("recent"), CliArg::Value("WEEKS"), CliArg::Flag("--bonus"),
                    CliArg::Option("--svg", "FILE")}});
