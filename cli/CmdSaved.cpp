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

namespace {

std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// "YYYY-MM" -> the first of that month.
bool ParseMonth(const std::string& text, CalendarDate* first) {
    return text.size() == 7 && ParseIsoDate(text + "-01", first);
}

// Indexes from 0 as decimal texts; false on anything else.
bool ParseIndexes(const std::vector<std::string>& texts, std::vector<int>* out) {
    for (const std::string& text : texts) {
        int index = 0;
        if (!ParseDecimalInt(text, 0, 999999, &index)) return false;
        out->push_back(index);
    }
    return !out->empty();
}

int RunMonth(const CliCall& call) {
    const std::string& month = call.Get("YYYY-MM");
    CalendarDate first;
    if (!ParseMonth(month, &first)) return call.Usage();
    DayFileStore store;
    if (!store.LoadMonthSummary(first)) {
        CliErr("orvek-cli month: the month summary of " + month + " cannot be read (see the log)");
        return 1;
    }
    for (int d = 1; d <= CalendarDate::DaysInMonth(first.year, first.month); ++d) {
        const DayCounts& c = store.Summary().days[d - 1];
        CliOut(FormatIsoDate(CalendarDate{first.year, first.month, d}) + "\t" + std::to_string(c.all) + "\t" +
               std::to_string(c.awaiting) + "\t" + std::to_string(c.won));
    }
    return 0;
}

int RunCalendar(const CliCall& call) {
    CalendarDate first;
    if (!ParseMonth(call.Get("YYYY-MM"), &first) || !IsInCalendarRange(first))
        return call.Usage("give a month from 1950-01 to 2050-12");
    DayFileStore store;
    store.LoadMonthSummary(first);  // as the calendar: an unreadable summary shows zeros
    CliOut(std::u16string_view(u"일\t월\t화\t수\t목\t금\t토"));
    const auto cells = BuildMonthCells(first);
    for (int row = 0; row < 6; ++row) {
        std::string line;
        for (int column = 0; column < 7; ++column) {
            const CalendarDate& d = cells[static_cast<std::size_t>(row * 7 + column)];
            std::string cell = std::to_string(d.day);
            if (d.month != first.month) {
                cell = "(" + cell + ")";
            } else {
                const DayColor color = DayColorOf(store.Summary().days[d.day - 1]);
                if (color != DayColor::None) cell += std::string(":") + DayColorName(color);
            }
            line += (column ? "\t" : "") + cell;
        }
        CliOut(line);
    }
    return 0;
}

// Shared by state and delete: the day as listed now, the indexes, the change.
int RunDayEdit(const CliCall& call, bool deleting, int awaiting) {
    CalendarDate day;
    std::vector<int> indexes;
    if (!ParseIsoDate(call.Get("YYYY-MM-DD"), &day) || !ParseIndexes(call.List("INDEX"), &indexes)) return call.Usage();
    std::vector<UserNumberRecord> listed;
    if (!LoadSavedDay(day, &listed)) {
        CliErr(DayReadFailedMessage(day));
        return 1;
    }
    const DayEditResult result =
        deleting ? DeleteSavedSets(day, listed, indexes) : ChangeSavedSetStates(day, listed, indexes, awaiting);
    if (result == DayEditResult::Done) return 0;
    CliErr(DayEditMessage(result, deleting));
    return 1;
}

int RunState(const CliCall& call) { return RunDayEdit(call, false, call.Get("STATE") == "awaiting" ? 1 : 0); }

int RunDelete(const CliCall& call) { return RunDayEdit(call, true, 0); }

int RunSearch(const CliCall& call) {
    static const char* kTargets[] = {"all", "unused", "awaiting", "won", "notwon", "unusable"};
    CalendarDate from, to;
    int filter = StateFilterAll;
    if (!ParseIsoDate(call.Get("FROM"), &from) || !ParseIsoDate(call.Get("TO"), &to)) return call.Usage();
    for (int i = 0; i < 6; ++i)
        if (call.Get("STATE") == kTargets[i]) filter = i;
    SavedSearchJob job;
    job.SetRange(from, to);
    job.SetFilter(filter);
    if (job.Run() != SearchEnd::Done) {
        CliErr(DayReadFailedMessage(job.FailedDay()));
        return 1;
    }
    for (const SavedSearchHit& hit : job.Results())
        CliOut(U16(FormatIsoDate(hit.day)) + u"\t" + SetNumbersText(hit.Record()) + u"\t" +
               DrawStateText(hit.Record()));
    return 0;
}

int RunDetails(const CliCall& call) {
    CalendarDate day;
    std::vector<int> index;
    if (!ParseIsoDate(call.Get("YYYY-MM-DD"), &day) || !ParseIndexes({call.Get("INDEX")}, &index)) return call.Usage();
    std::vector<UserNumberRecord> records;
    if (!LoadSavedDay(day, &records)) {
        CliErr(DayReadFailedMessage(day));
        return 1;
    }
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

ORVEK_CLI_COMMAND(RunMonth, "month", "per day: date, sets, awaiting, won", {{CliArg::Value("YYYY-MM")}});
ORVEK_CLI_COMMAND(RunCalendar, "calendar", "the month grid as the calendar shows it", {{CliArg::Value("YYYY-MM")}});
ORVEK_CLI_COMMAND(RunState, "state", "change the draw state of sets (indexes as day lists them)",
                  {{CliArg::Value("YYYY-MM-DD"), CliArg::Choice("STATE", "awaiting|unused"),
                    CliArg::Many("INDEX", 1)}});
ORVEK_CLI_COMMAND(RunDelete, "delete", "delete sets (indexes as day lists them)",
                  {{CliArg::Value("YYYY-MM-DD"), CliArg::Many("INDEX", 1)}});
ORVEK_CLI_COMMAND(RunSearch, "search", "saved sets of a range",
                  {{CliArg::Value("FROM"), CliArg::Value("TO"),
                    CliArg::Choice("STATE", "all|unused|awaiting|won|notwon|unusable", true)}});
ORVEK_CLI_COMMAND(RunDetails, "details", "the details of one saved set",
                  {{CliArg::Value("YYYY-MM-DD"), CliArg::Value("INDEX")}});
