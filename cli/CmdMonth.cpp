// orvek-cli month YYYY-MM: per day of the month, its counts from the month summary.
#include <string>

#include "Cli.h"
#include "CliDays.h"
#include "store/DayFileStore.h"

namespace {

int RunMonth(const CliCall& call) {
    const std::string& month = call.Get("YYYY-MM");
    CalendarDate first;
    if (!ParseMonth(month, &first)) return call.Usage();
    DayFileStore store;
    // Unlike the calendar command, which shows zeros for an unreadable summary, this one ends with
    // exit code 1, so a caller can tell a failed read from a month without sets.
    if (!store.LoadMonthSummary(first)) {
        CliErr("orvek-cli month: the month summary of " + month + " cannot be read (see the log)");
        return 1;
    }
    // The month's real length bounds the loop: February 2024 gives 29 lines, the last from
    // days[28]. Days without sets are printed as well.
    for (int d = 1; d <= CalendarDate::DaysInMonth(first.year, first.month); ++d) {
        const DayCounts& c = store.Summary().days[d - 1];
        CliOut(FormatIsoDate(CalendarDate{first.year, first.month, d}) + "\t" + std::to_string(c.all) + "\t" +
               std::to_string(c.awaiting) + "\t" + std::to_string(c.won));
    }
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunMonth, "month", "per day: date, sets, awaiting, won", {{CliArg::Value("YYYY-MM")}});
