// orvek-cli export FROM TO [FILE]: the saved sets of a range as CSV, to standard output or
// into a file.
#include <string>

#include "Cli.h"
#include "CliDays.h"
#include "saved/SavedCsv.h"
#include "saved/SavedDay.h"

namespace {

int RunExport(const CliCall& call) {
    CalendarDate from, to, failed;
    if (!ParseDayRange(call, &from, &to)) return call.Usage("FROM and TO are days (YYYY-MM-DD)");
    std::string csv;
    if (!ExportSavedSets(from, to, &csv, &failed)) {
        CliErr(DayReadFailedMessage(failed));
        return 1;
    }
    if (!call.Has("FILE")) {
        CliWrite(csv);  // main checks that it reached standard output
        return 0;
    }
    return CliWriteFile("export", call.Get("FILE"), csv) ? 0 : 1;
}

}  // namespace

ORVEK_CLI_COMMAND(RunExport, "export", "saved sets as CSV, to FILE or standard output",
                  {{CliArg::Value("FROM"), CliArg::Value("TO"), CliArg::Optional("FILE")}});
