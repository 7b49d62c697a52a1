// orvek-cli calendar YYYY-MM: the month grid as the calendar shows it.
#include <string>

#include "Cli.h"
#include "CliDays.h"
#include "saved/MonthCalendar.h"
#include "store/DayFileStore.h"

namespace {

int RunCalendar(const CliCall& call) {
    CalendarDate first;
    // ParseMonth has to come first, because the range check reads the date it fills in.
    if (!ParseMonth(call.Get("YYYY-MM"), &first) || !IsInCalendarRange(first))
        return call.Usage("give a month from 1950-01 to 2050-12");
    DayFileStore store;
    store.LoadMonthSummary(first);  // as the calendar: an unreadable summary shows zeros
    CliOut(std::u16string_view(u"일\t월\t화\t수\t목\t금\t토"));
    const auto cells = BuildMonthCells(first);
    for (int row = 0; row < 6; ++row) {
        std::string line;
        for (int column = 0; column < 7; ++column) {
            // The cells lie row after row, seven to a row: row 2, column 3 is cells[17].
            const CalendarDate& d = cells[static_cast<std::size_t>(row * 7 + column)];
            std::string cell = std::to_string(d.day);
            // Days of the neighbouring months stand in parentheses and get no colour, as the
            // loaded summary is that of the month asked for.
            if (d.month != first.month) {
                cell = "(" + cell + ")";
            } else {
                // The summary's days count from 0, so day 1 reads days[0].
                const DayColor color = DayColorOf(store.Summary().days[d.day - 1]);
                if (color != DayColor::None) cell += std::string(":") + DayColorName(color);
            }
            // The tab goes before each cell but the first, which leaves none at the end of the
            // row.
            line += (column ? "\t" : "") + cell;
        }
        CliOut(line);
    }
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunCalendar, "calendar", "the month grid as the calendar shows it", {{CliArg::Value("YYYY-MM")}});
