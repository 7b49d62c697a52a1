// orvek-cli wheel POOL --guarantee T/M [--keys LIST] [--filters all|none|LIST] [--seed S]
// [--time SECONDS]: builds a wheel on the pool, proves it over every case and prints one
// set a line, then the rows the wheel screen shows (pool, guarantee, size, proof, price,
// past value, each set's past wins). Without --filters no filter limits the sets.
// orvek-cli wheel --check FILE [POOL] [--guarantee T/M] [--keys LIST]: proves a list of
// sets (as "wheel" prints them or the screen exports them); the pool and the guarantee come
// from the file unless given, the pool else from the sets' numbers.
// Exit 0 only when the proof holds; 2 when it does not; 1 for bad arguments.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Cli.h"
#include "base/NumberText.h"
#include "combination/CombinationBoard.h"
#include "combination/CombinationSettings.h"
#include "combination/FilterPower.h"
#include "combination/WheelReport.h"
#include "store/DrawFiles.h"

namespace {

int Fail(const std::string& message) {
    CliErr("orvek-cli wheel: " + message);
    return 1;
}

int Print(const WheelOutcome& outcome) {
    for (const std::u16string& line : WheelReportLines(outcome)) CliOut(line);
    return outcome.Holds() ? 0 : 2;
}

int RunWheel(const CliCall& call) {
    WheelBuildRequest request;
    const bool havePool = call.Has("POOL"), haveGuarantee = call.Has("--guarantee"), haveKeys = call.Has("--keys"),
               haveFilters = call.Has("--filters"), haveSeed = call.Has("--seed"), haveTime = call.Has("--time");
    const bool check = call.Has("--check");
    const std::string& checkFile = call.Get("--check");
    FilterSwitches ticks{};
    if (haveGuarantee && !ParseGuarantee(call.Get("--guarantee"), &request.spec.guarantee))
        return Fail("--guarantee takes T/M with 1 <= T <= M <= 6, such as 3/4");
    if (haveKeys && !ParseNumberList(call.Get("--keys"), &request.spec.keys))
        return Fail("--keys takes numbers 1-45 and ranges by commas");
    if (haveFilters && !ParseFilterList(call.Get("--filters"), &ticks))
        return Fail("--filters takes all, none or filter numbers 0-8 separated by commas");
    if (haveSeed && !ParseDecimalNumber(call.Get("--seed"), UINT64_MAX, &request.seed))
        return Fail("--seed takes a whole number");
    if (haveTime) {
        std::uint64_t seconds = 0;
        if (!ParseDecimalNumber(call.Get("--time"), 86400, &seconds) || seconds == 0)
            return Fail("--time takes whole seconds from 1 to 86400");
        request.seconds = double(seconds);
    }
    if (havePool && !ParseNumberList(call.Get("POOL"), &request.spec.pool))
        return Fail("POOL takes numbers 1-45 and ranges by commas, such as 1-12 or 3,7,11-20");

    if (check) {
        if (haveFilters || haveSeed || haveTime) return Fail("--check takes no --filters, --seed or --time");
        std::ifstream in(checkFile, std::ios::binary);
        if (!in) return Fail("cannot read " + checkFile);
        std::ostringstream text;
        text << in.rdbuf();
        const WheelFile file = ParseWheelFile(text.str());
        for (int line : file.badLines) CliErr("orvek-cli wheel: " + checkFile + ":" + std::to_string(line) +
                                              ": not six different numbers from 1 to 45");
        if (!file.badLines.empty()) return 1;
        if (file.sets.empty()) return Fail(checkFile + " holds no set of six numbers");
        WheelSpec spec = request.spec;
        if (!havePool) spec.pool = file.hasPool ? file.pool : file.numbers;
        if (!haveKeys) spec.keys = file.keys;
        if (!haveGuarantee) {
            if (!file.hasGuarantee) return Fail("give --guarantee T/M (the file names none)");
            spec.guarantee = file.guarantee;
        }
        const std::u16string error = WheelSpecError(spec);
        if (!error.empty()) {
            CliErr(std::u16string_view(error));
            return 1;
        }
        return Print(CheckWheel(spec, file.sets));
    }

    if (!havePool) return call.Usage("give the POOL");
    if (!haveGuarantee) return Fail("give --guarantee T/M");
    const std::u16string error = WheelSpecError(request.spec);
    if (!error.empty()) {
        CliErr(std::u16string_view(error));
        return 1;
    }
    std::vector<StatisticsInfo> history;
    for (int f = 0; f < kVerifyFilterCount; ++f)
        if (ticks[static_cast<std::size_t>(f)] == 1) request.filters.wanted |= 1u << f;
    if (request.filters.wanted) {
        if (!LoadStatisticsInfo(&history) || history.empty()) {
            CliErr(std::u16string_view(kMessageNoHistory));
            return 1;
        }
        request.filters.history = &history;
        ReadStoredFilterRanges(request.filters.ranges);
    }
    const WheelOutcome outcome = MakeWheel(request);
    if (outcome.build.end == WheelBuildEnd::Refused) {
        CliErr(std::u16string_view(outcome.build.error));
        return 1;
    }
    return Print(outcome);
}

}  // namespace

ORVEK_CLI_COMMAND(RunWheel, "wheel",
                  "the fewest sets guaranteeing T matches when M of the draw are in POOL, proven over every case "
                  "(POOL, LIST: numbers and ranges by commas, 1-12 or 3,7,11-20); --check FILE proves a list of sets",
                  {{CliArg::Optional("POOL"), CliArg::Option("--guarantee", "T/M"), CliArg::Option("--keys", "LIST"),
                    CliArg::Option("--filters", "all|none|LIST"), CliArg::Option("--seed", "S"),
                    CliArg::Option("--time", "SECONDS"), CliArg::Option("--check", "FILE")}});
