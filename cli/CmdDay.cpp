// orvek-cli day YYYY-MM-DD: the sets saved under a day with their states.
#include <cstdio>
#include <string>

#include "Cli.h"
#include "store/DayFileStore.h"

namespace {

int RunDay(const CliArgs& args) {
    CalendarDate date;
    if (args.size() != 1 || !ParseIsoDate(args[0], &date)) {
        CliErr(std::string_view("usage: orvek-cli day YYYY-MM-DD (a real date)"));
        return 1;
    }
    DayFileStore store;
    if (!store.LoadDay(date)) {
        CliErr("orvek-cli day: the saved sets of " + args[0] + " cannot be read (see the log)");
        return 1;
    }
    for (const UserNumberRecord& r : store.Records()) {
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "%02d %02d %02d %02d %02d %02d", r.numbers[0],
                      r.numbers[1], r.numbers[2], r.numbers[3], r.numbers[4], r.numbers[5]);
        std::string n(numbers);
        CliOut(std::u16string(n.begin(), n.end()) + u"\t" + DrawStateText(r));
    }
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND("day", "day YYYY-MM-DD   sets saved under that day and their states", RunDay);
