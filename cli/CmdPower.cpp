// orvek-cli power [--filters all|none|LIST] [--threads N]: what each filter does with the
// stored tolerances: the sets of all 8,145,060 it keeps and the past draws it would have
// kept, one line per filter and one for all ticked ("전체"), as the power screen lists
// them. Without --filters the ticks of the option list count. Exit 0, 1 refused.
#include <string>

#include "Cli.h"
#include "base/NumberText.h"
#include "combination/CombinationBoard.h"
#include "combination/CombinationSettings.h"
#include "combination/FilterPower.h"
#include "store/DrawFiles.h"

namespace {

int Fail(const std::string& message) {
    CliErr("orvek-cli power: " + message);
    return 1;
}

int RunPower(const CliCall& call) {
    FilterPowerRequest request;
    const bool haveTicks = call.Has("--filters");
    if (haveTicks && !ParseFilterList(call.Get("--filters"), &request.ticks))
        return Fail("--filters takes all, none or filter numbers 0-8 separated by commas");
    if (call.Has("--threads")) {
        std::uint64_t n = 0;
        if (!ParseDecimalNumber(call.Get("--threads"), 256, &n) || n == 0)
            return Fail("--threads takes a whole number from 1 to 256");
        request.threads = static_cast<int>(n);
    }
    if (!haveTicks) request.ticks = ReadFilterTicks();
    ReadStoredFilterRanges(request.ranges);
    std::vector<StatisticsInfo> history;
    if (!LoadStatisticsInfo(&history) || history.empty()) {
        CliErr(std::u16string_view(kMessageNoHistory));
        return 1;
    }
    request.history = &history;
    FilterPowerResult result;
    if (ComputeFilterPower(request, &result) != FilterPowerEnd::Done) return Fail("the count did not finish");
    for (const std::u16string& line : FormatFilterPowerReport(result)) CliOut(line);
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunPower, "power",
                  "per ticked filter, the sets of all 8,145,060 and the past draws it keeps (LIST: 0-8 by commas)",
                  {{CliArg::Option("--filters", "all|none|LIST"), CliArg::Option("--threads", "N")}});
