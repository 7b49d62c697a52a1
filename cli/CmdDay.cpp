// orvek-cli day YYYY-MM-DD: the sets saved under a day with their states.
#include <cstdio>
#include <string>

#include "Cli.h"
#include "saved/SavedDay.h"

namespace {

int RunDay(const CliCall& call) {
    CalendarDate date;
    if (!ParseIsoDate(call.Get("YYYY-MM-DD"), &date)) return call.Usage("give a real date");
    std::vector<UserNumberRecord> records;
    if (!LoadSavedDay(date, &records)) {
        // The day list's own message.
        CliErr(DayReadFailedMessage(date));
        return 1;
    }
    for (const UserNumberRecord& r : records) CliOut(SetNumbersText(r) + u"\t" + DrawStateText(r));
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunDay, "day", "sets saved under that day and their states", {{CliArg::Value("YYYY-MM-DD")}});
