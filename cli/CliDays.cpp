/*
 * Turns the month, day, range and index arguments into values, and carries one edit of a saved day
 * from parsing through loading to the change. Nothing is loaded until the arguments have parsed,
 * and the exit code is 0 only when the change reports Done.
 */
#include "CliDays.h"

#include "base/NumberText.h"
#include "saved/SavedDay.h"
#include "store/SavedSetsChange.h"

bool ParseMonth(const std::string& text, CalendarDate* first) {
    // "2024-03" is parsed as "2024-03-01"; the length check admits only seven characters before
    // the day is added.
    return text.size() == 7 && ParseIsoDate(text + "-01", first);
}

// Appends to *out without clearing it, so a failure can leave the indexes read before the bad
// text. An empty list is refused too.
bool ParseIndexes(const std::vector<std::string>& texts, std::vector<int>* out) {
    for (const std::string& text : texts) {
        int index = 0;
        if (!ParseDecimalInt(text, 0, 999999, &index)) return false;
        out->push_back(index);
    }
    return !out->empty();
}

bool ParseDayRange(const CliCall& call, CalendarDate* from, CalendarDate* to) {
    return ParseIsoDate(call.Get("FROM"), from) && ParseIsoDate(call.Get("TO"), to);
}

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
    if (result == DayEditResult::Busy) CliErr(BusyHolderLine());
    return 1;
}
