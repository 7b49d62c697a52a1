// orvek-cli month / calendar / state / delete / search / details: the saved-numbers
// manager's views and changes over the same logic as its screens.
#include <cstdlib>
#include <string>

#include "Cli.h"
#include "base/NumberText.h"
#include "saved/MonthCalendar.h"
#include "saved/SavedDay.h"
#include "saved/SavedSearch.h"
#include "saved/SavedSetDetails.h"
#include "store/DayFileStore.h"
#include "store/SavedSetsChange.h"

namespace {

// Serves six commands on the saved number sets: two month views, two edits of a day, a search and
// the details of one set. Each handler gets the arguments after the command name, checks them
// itself and answers bad ones with its usage line and a return of 1, before any stored data is
// read. State and delete meet in RunDayEdit, which loads the day and passes that list on together
// with the chosen indexes. Dates are ISO texts throughout, and U16 widens them character by
// character, which is right for ASCII only.
std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// "YYYY-MM" -> the first of that month.
bool ParseMonth(const std::string& text, CalendarDate* first) {
    // The length test comes first, so "2024-5" is refused. "2024-05" is completed to "2024-05-01",
    // and the date parser then judges whether the month exists.
    return text.size() == 7 && ParseIsoDate(text + "-01", first);
}

// Indexes from 0 as decimal texts; false on anything else.
bool ParseIndexes(const CliArgs& args, std::size_t from, std::vector<int>* out) {
    // Success means at least one index, which lets RunDetails read element 0 unchecked. The
    // indexes are not compared with the size of the day here, and duplicates stay in the list. On
    // failure, out may already hold the indexes before the bad one.
    for (std::size_t i = from; i < args.size(); ++i) {
        int index = 0;
        if (!ParseDecimalInt(args[i], 0, 999999, &index)) return false;
        out->push_back(index);
    }
    return !out->empty();
}

int RunMonth(const CliArgs& args) {
    CalendarDate first;
    if (args.size() != 1 || !ParseMonth(args[0], &first)) {
        CliErr(std::string_view("usage: orvek-cli month YYYY-MM"));
        return 1;
    }
    DayFileStore store;
    // An unreadable summary is an error here, whereas RunCalendar goes on without it.
    if (!store.LoadMonthSummary(first)) {
        CliErr("orvek-cli month: the month summary of " + args[0] + " cannot be read (see the log)");
        return 1;
    }
    for (int d = 1; d <= CalendarDate::DaysInMonth(first.year, first.month); ++d) {
        // The summary counts days from zero: the 1st is at index 0, the 31st at index 30.
        const DayCounts& c = store.Summary().days[d - 1];
        CliOut(FormatIsoDate(CalendarDate{first.year, first.month, d}) + "\t" + std::to_string(c.all) + "\t" +
               std::to_string(c.awaiting) + "\t" + std::to_string(c.won));
    }
    return 0;
}

int RunCalendar(const CliArgs& args) {
    CalendarDate first;
    if (args.size() != 1 || !ParseMonth(args[0], &first) || !IsInCalendarRange(first)) {
        CliErr(std::string_view("usage: orvek-cli calendar YYYY-MM (1950-01 to 2050-12)"));
        return 1;
    }
    DayFileStore store;
    store.LoadMonthSummary(first);  // as the calendar: an unreadable summary shows zeros
    CliOut(std::u16string_view(u"일\t월\t화\t수\t목\t금\t토"));
    const auto cells = BuildMonthCells(first);
    // The grid has six rows of seven cells in one flat array, so row 2, column 3 is cell 2 * 7 + 3
    // = 17.
    for (int row = 0; row < 6; ++row) {
        std::string line;
        for (int column = 0; column < 7; ++column) {
            const CalendarDate& d = cells[static_cast<std::size_t>(row * 7 + column)];
            std::string cell = std::to_string(d.day);
            // Cells of the neighbouring months are only put in brackets, as "(31)". The loaded
            // summary covers the asked month alone, so looking up their colour by day number would
            // show that of a different date.
            if (d.month != first.month) {
                cell = "(" + cell + ")";
            } else {
                const DayColor color = DayColorOf(store.Summary().days[d.day - 1]);
                // A day with a colour gets its name after a colon; a day without one prints the
                // bare number.
                if (color != DayColor::None) cell += std::string(":") + DayColorName(color);
            }
            line += (column ? "\t" : "") + cell;
        }
        CliOut(line);
    }
    return 0;
}

// Shared by state and delete: the day as listed now, the indexes, the change.
int RunDayEdit(const CliArgs& args, std::size_t indexFrom, const char* usage, bool deleting, int awaiting) {
    CalendarDate day;
    std::vector<int> indexes;
    // The size test must stay first: it guards args[0] and ensures that something stands where the
    // indexes begin.
    if (args.size() <= indexFrom || !ParseIsoDate(args[0], &day) || !ParseIndexes(args, indexFrom, &indexes)) {
        CliErr(std::string_view(usage));
        return 1;
    }
    std::vector<UserNumberRecord> listed;
    // The indexes refer to the order of this freshly loaded list, so the edit call receives both
    // together.
    if (!LoadSavedDay(day, &listed)) {
        CliErr(DayReadFailedMessage(day));
        return 1;
    }
    // The awaiting value matters only for a state change; a deletion ignores it.
    const DayEditResult result =
        deleting ? DeleteSavedSets(day, listed, indexes) : ChangeSavedSetStates(day, listed, indexes, awaiting);
    if (result == DayEditResult::Done) return 0;
    CliErr(DayEditMessage(result, deleting));
    // When the store is busy, a second line from BusyHolderLine follows the message.
    if (result == DayEditResult::Busy) CliErr(BusyHolderLine());
    return 1;
}

int RunState(const CliArgs& args) {
    const char* usage = "usage: orvek-cli state YYYY-MM-DD awaiting|unused INDEX...";
    // The state word is checked here because RunDayEdit starts reading at index 2 and does not
    // look at args[1]. The size test before it keeps that access in range.
    if (args.size() < 3 || (args[1] != "awaiting" && args[1] != "unused")) {
        CliErr(std::string_view(usage));
        return 1;
    }
    return RunDayEdit(args, 2, usage, false, args[1] == "awaiting" ? 1 : 0);
}

int RunDelete(const CliArgs& args) {
    // Without a state word the indexes begin at 1. The final 0 only fills the unused awaiting
    // parameter.
    return RunDayEdit(args, 1, "usage: orvek-cli delete YYYY-MM-DD INDEX...", true, 0);
}

int RunSearch(const CliArgs& args) {
    // The position of a word is the filter number given to the search job, so "won" means 3.
    // Reordering the words would change what they select, and the loop bound below must match
    // their count.
    static const char* kTargets[] = {"all", "unused", "awaiting", "won", "notwon", "unusable"};
    CalendarDate from, to;
    int filter = StateFilterAll;
    bool ok = (args.size() == 2 || args.size() == 3) && ParseIsoDate(args[0], &from) && ParseIsoDate(args[1], &to);
    if (ok && args.size() == 3) {
        // The value -1 marks a word not found yet. Without it, a misspelt state would quietly
        // search with the default filter.
        filter = -1;
        for (int i = 0; i < 6; ++i)
            if (args[2] == kTargets[i]) filter = i;
        ok = filter >= 0;
    }
    if (!ok) {
        CliErr(std::string_view("usage: orvek-cli search FROM TO [all|unused|awaiting|won|notwon|unusable]"));
        return 1;
    }
    SavedSearchJob job;
    // The range and the filter must be set before Run, which does the search; Results is read only
    // after it ended with Done.
    job.SetRange(from, to);
    job.SetFilter(filter);
    if (job.Run() != JobEnd::Done) {
        CliErr(DayReadFailedMessage(job.FailedDay()));
        return 1;
    }
    for (const SavedSearchHit& hit : job.Results())
        CliOut(U16(FormatIsoDate(hit.day)) + u"\t" + SetNumbersText(hit.Record()) + u"\t" +
               DrawStateText(hit.Record()));
    return 0;
}

int RunDetails(const CliArgs& args) {
    CalendarDate day;
    std::vector<int> index;
    if (args.size() != 2 || !ParseIsoDate(args[0], &day) || !ParseIndexes(args, 1, &index)) {
        CliErr(std::string_view("usage: orvek-cli details YYYY-MM-DD INDEX"));
        return 1;
    }
    std::vector<UserNumberRecord> records;
    if (!LoadSavedDay(day, &records)) {
        CliErr(DayReadFailedMessage(day));
        return 1;
    }
    // A day with three sets accepts 0 to 2, and an empty day accepts no index. The cast cannot
    // wrap, as ParseIndexes refuses negative numbers.
    if (static_cast<std::size_t>(index[0]) >= records.size()) {
        CliErr(std::u16string_view(u"선택된 번호가 없습니다."));
        return 1;
    }
    const UserNumberRecord& r = records[static_cast<std::size_t>(index[0])];
    CliOut(SetNumbersText(r));
    for (const DetailRow& row : BasicInfoRows(r)) CliOut(row.first + u"\t" + row.second);
    for (const DetailRow& row : VerifyResultRows(r)) CliOut(row.first + u"\t" + row.second);
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND("month", "month YYYY-MM   per day: date, sets, awaiting, won", RunMonth);
ORVEK_CLI_COMMAND("calendar", "calendar YYYY-MM   the month grid as the calendar shows it", RunCalendar);
ORVEK_CLI_COMMAND("state", "state YYYY-MM-DD awaiting|unused INDEX...   change the draw state of sets", RunState);
ORVEK_CLI_COMMAND("delete", "delete YYYY-MM-DD INDEX...   delete sets (indexes as day lists them)", RunDelete);
ORVEK_CLI_COMMAND("search", "search FROM TO [all|unused|awaiting|won|notwon|unusable]   saved sets of a range",
                  RunSearch);
ORVEK_CLI_COMMAND("details", "details YYYY-MM-DD INDEX   the details of one saved set", RunDetails);
