/*
 * Reads one day's saved sets and carries out batch deletes and awaiting-flag changes on them, with
 * the Korean texts for a day and an outcome. Both batch changes pass through one template that
 * compares the file with the caller's listing, edits a copy in memory and commits it as one
 * SavedSetsChange. The caller must hand back the records exactly as it loaded them, because the
 * row indexes mean something only against that listing. Loading and editing both end by recounting
 * the day when its summary may disagree with its file.
 */
#include "saved/SavedDay.h"

#include <algorithm>
#include <cstring>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/TextKit.h"
#include "platform/CodePage.h"
#include "store/DayFileStore.h"
#include "store/SavedSetsChange.h"

namespace {

// Compares the serialized bytes, not the structs, so padding in memory cannot make equal records
// look different.
bool SameRecord(const UserNumberRecord& a, const UserNumberRecord& b) {
    std::uint8_t x[kUserNumberRecordSize], y[kUserNumberRecordSize];
    SerializeUserNumberRecord(a, x);
    SerializeUserNumberRecord(b, y);
    return std::memcmp(x, y, sizeof x) == 0;
}

// Marks each row as it is named, so a repeat is refused as well as a row out of range. With 3
// rows, {0, 2} passes while {0, 3} and {1, 1} fail; a repeated row would make the delete erase a
// neighbour too.
bool IndexesValid(const std::vector<int>& indexes, std::size_t count) {
    std::vector<bool> seen(count, false);
    for (int i : indexes) {
        if (i < 0 || static_cast<std::size_t>(i) >= count || seen[static_cast<std::size_t>(i)]) return false;
        seen[static_cast<std::size_t>(i)] = true;
    }
    return true;
}

// An unreadable day counts as Changed, and ends without a case of their own, such as DayFull,
// become WriteFailed.
DayEditResult ResultOf(SavedChangeEnd end) {
    switch (end) {
    case SavedChangeEnd::Done: return DayEditResult::Done;
    case SavedChangeEnd::Busy: return DayEditResult::Busy;
    case SavedChangeEnd::ReadFailed: return DayEditResult::Changed;
    default: return DayEditResult::WriteFailed;
    }
}

// The shared frame of both batch changes: check, change a copy, write it, in one change
// that recounts the day.
template <class Change>
DayEditResult EditDay(const CalendarDate& day, const std::vector<UserNumberRecord>& listed,
                      const std::vector<int>& indexes, Change change) {
    if (indexes.empty()) return DayEditResult::NothingSelected;
    if (!IndexesValid(indexes, listed.size())) return DayEditResult::BadIndex;
    DayEditResult result = DayEditResult::Done;
    {
        // The inner block destroys this change before the repair below opens its own, so the two
        // never overlap.
        SavedSetsChange edit;
        std::vector<UserNumberRecord> records;
        if (!edit.ReadDay(day, &records)) return ResultOf(edit.End());
        // The sizes are compared first because this form of std::equal reads as many records as
        // `listed` holds. Order counts too, since the indexes are positions.
        if (records.size() != listed.size() || !std::equal(listed.begin(), listed.end(), records.begin(), SameRecord)) {
            result = DayEditResult::Changed;
        } else {
            change(records);
            // Commit is reached only when PutDay accepts the day; End() then tells the outcome of
            // either path.
            if (edit.PutDay(day, records)) edit.Commit();
            result = ResultOf(edit.End());
        }
    }
    // Whatever kept the change from being made, the summary then matches the file.
    if (result == DayEditResult::Changed || result == DayEditResult::WriteFailed) {
        SavedSetsChange repair;
        if (repair.RecountDay(day)) repair.Commit();
    }
    return result;
}

}  // namespace

std::u16string SetNumbersText(const UserNumberRecord& r) {
    return SixNumbersText(r.numbers);
}

bool LoadSavedDay(const CalendarDate& day, std::vector<UserNumberRecord>* records) {
    DayFileStore store;
    records->clear();
    if (!store.LoadDay(day)) return false;
    *records = store.Records();
    // A summary entry that does not match the day (any of its counts) is put right when
    // the day is opened; a reader never waits for the lock, so a busy install skips it.
    if (day.day >= 1 && day.day <= 31 && store.LoadMonthSummary(day)) {
        // Day 1 is entry 0 of the summary, hence the 1 to 31 check before indexing. A repair that
        // fails does not change the return value, as the records are already read.
        const DayCounts counts = CountDaySets(*records);
        if (std::memcmp(&store.Summary().days[day.day - 1], &counts, sizeof counts) != 0) {
            SavedSetsChange repair(0);
            if (repair.RecountDay(day)) repair.Commit();
        }
    }
    return true;
}

DayEditResult DeleteSavedSets(const CalendarDate& day, const std::vector<UserNumberRecord>& listed,
                              const std::vector<int>& indexes) {
    return EditDay(day, listed, indexes, [&](std::vector<UserNumberRecord>& records) {
        std::vector<int> sorted = indexes;
        // Erasing from the highest row down keeps the remaining indexes right. For rows 1 and 3,
        // row 3 goes first; the other way round, the second erase would hit the old row 4.
        std::sort(sorted.rbegin(), sorted.rend());
        for (int i : sorted) records.erase(records.begin() + i);
    });
}

DayEditResult ChangeSavedSetStates(const CalendarDate& day, const std::vector<UserNumberRecord>& listed,
                                   const std::vector<int>& indexes, int awaiting) {
    return EditDay(day, listed, indexes, [&](std::vector<UserNumberRecord>& records) {
        for (int i : indexes) {
            UserNumberRecord& r = records[static_cast<std::size_t>(i)];
            if (r.unusable == 1 || r.checked == 1) continue;
            r.awaiting = awaiting;
        }
    });
}

std::u16string DayEditMessage(DayEditResult result, bool deleting) {
    switch (result) {
    case DayEditResult::Done: return {};
    case DayEditResult::NothingSelected:
    case DayEditResult::BadIndex: return u"선택된 번호가 없습니다.";
    case DayEditResult::Busy: return kMessageBusy;
    default: return deleting ? u"번호삭제처리에 실패했습니다." : u"상태변경처리에 실패했습니다.";
    }
}

std::u16string DayDateText(const CalendarDate& day) {
    return FormatText("%04d년 %02d월 %02d일", day.year, day.month, day.day);
}

std::u16string DayReadFailedMessage(const CalendarDate& day) {
    return DayDateText(day) + u" 저장된 번호를 읽을 수 없습니다.";
}

std::u16string DayFullMessage(const CalendarDate& day) {
    return DayDateText(day) + u"에는 번호를 65,535개까지 저장할 수 있습니다.";
}
