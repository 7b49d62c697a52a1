// orvek-cli day YYYY-MM-DD: the sets saved under a day with their states.
#include <cstdio>
#include <string>

#include "Cli.h"
#include "saved/SavedDay.h"

namespace {

int RunDay(const CliArgs& args) {
    CalendarDate date;
    if (args.size() != 1 || !ParseIsoDate(args[0], &date)) {
        CliErr(std::string_view("usage: orvek-cli day YYYY-MM-DD (a real date)"));
        return 1;
    }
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

ORVEK_CLI_COMMAND("day", "day YYYY-MM-DD   sets saved under that day and their states", RunDay);
