// orvek-cli stats: the lists of the statistics pages, one row a line (cells tab-separated),
// and the average line where the page shows one.
#include <string>
#include <vector>

#include "Cli.h"
#include "base/NumberText.h"
#include "statistics/StatisticsTables.h"
#include "store/DrawFiles.h"

namespace {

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
    StatisticsKind kind;
    if (!KindFromName(args[0], &kind)) return call.Usage();
    const bool recent = kind == StatisticsKind::Recent;
    if (bonus && !GetStatisticsPageInfo(kind).usesBonus)
        return Fail("orvek-cli stats: highest minus lowest never counts the bonus (no --bonus)");

    std::vector<StatisticsInfo> history;
    LoadStatisticsInfo(&history);  // logs its own failure; an empty history has no rounds
    const int count = static_cast<int>(history.size());
    int first = count, last = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        int v = 0;
        if (!ParseDecimalInt(args[i], 1, count, &v))
            return Fail("orvek-cli stats: '" + args[i] + "' is not a round of the history (1 to " +
                        std::to_string(count) + ")");
        (recent ? last : i == 1 ? first : last) = v;
    }
    const StatisticsTable table = BuildStatisticsTable(kind, history, first, last, bonus);
    for (const StatisticsRow& row : table.rows) CliOut(row.cells[0] + u"\t" + row.cells[1]);
    if (table.hasAverage) CliOut(table.averageLine);
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunStats, "stats", "the statistics pages' lists",
                  {{CliArg::Choice("KIND", "sum|lastdigit|oddeven|spread|count"), CliArg::Value("FROM"),
                    CliArg::Value("TO"), CliArg::Flag("--bonus")},
                   {CliArg::Word("recent"), CliArg::Value("WEEKS"), CliArg::Flag("--bonus")}});
