#pragma once
// The sets saved under one day as the day list shows them, and the two batch changes on
// ticked sets. The day list, orvek-cli "day" / "state" / "delete" and the tests use these.
//
// A batch change is one saved-sets change: it checks that the day file still holds exactly
// the sets that were listed (same count, same bytes), then writes the new content with the
// day recounted into its month summary, so either every ticked set changed or none did.
// When the day differs from the list only its summary is put right; the caller lists the
// day anew.
#include <string>
#include <vector>

#include "store/CalendarDate.h"
#include "store/UserRecords.h"

// "%02d %02d %02d %02d %02d %02d" of the six numbers in stored order.
std::u16string SetNumbersText(const UserNumberRecord& record);
// "%04d년 %02d월 %02d일": a day as the saved-number screens and messages name it.
std::u16string DayDateText(const CalendarDate& day);

enum class DayEditResult {
    Done,
    NothingSelected,  // no index given
    BadIndex,         // an index outside the list, or one given twice
    Changed,          // the file no longer holds the listed sets (or cannot be read)
    WriteFailed,      // the new content could not replace the file
    Busy,             // another writer holds the install ("다른 작업이 진행중입니다")
};

// Loads the day's sets (none without a file). On a read failure returns false and *records
// is empty. When the month summary's entry for the day differs from the records read (any
// count), the day is recounted, so a stale summary repairs itself when the list opens.
bool LoadSavedDay(const CalendarDate& day, std::vector<UserNumberRecord>* records);

// Removes the sets at `indexes` (rows of `listed`, from 0).
DayEditResult DeleteSavedSets(const CalendarDate& day, const std::vector<UserNumberRecord>& listed,
                              const std::vector<int>& indexes);
// Sets the awaiting flag of the sets at `indexes` to `awaiting` (0 or 1); a set that is
// unusable or already checked keeps its flag and counts as no failure.
DayEditResult ChangeSavedSetStates(const CalendarDate& day, const std::vector<UserNumberRecord>& listed,
                                   const std::vector<int>& indexes, int awaiting);

// The message the day list shows for an outcome; empty for Done. `deleting` picks the
// delete or the state-change failure text.
std::u16string DayEditMessage(DayEditResult result, bool deleting);
// "%04d년 %02d월 %02d일에는 번호를 65,535개까지 저장할 수 있습니다." (a full day).
std::u16string DayFullMessage(const CalendarDate& day);
// "%04d년 %02d월 %02d일 저장된 번호를 읽을 수 없습니다." (a day file that cannot be read).
std::u16string DayReadFailedMessage(const CalendarDate& day);
