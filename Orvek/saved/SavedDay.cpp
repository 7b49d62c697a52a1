#include "saved/SavedDay.h"

#include <algorithm>
#include <cstring>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/TextKit.h"
#include "platform/CodePage.h"
#include "store/DayFileStore.h"
#include "store/FixedRecordFile.h"

namespace {

constexpr const char16_t* kWriteFailed = u"사용자정보파일 쓰기에 실패했습니다.[파일경로:%s]\n";

bool SameRecord(const UserNumberRecord& a, const UserNumberRecord& b) {
    std::uint8_t x[kUserNumberRecordSize], y[kUserNumberRecordSize];
    SerializeUserNumberRecord(a, x);
    SerializeUserNumberRecord(b, y);
    return std::memcmp(x, y, sizeof x) == 0;
}

bool IndexesValid(const std::vector<int>& indexes, std::size_t count) {
    std::vector<bool> seen(count, false);
    for (int i : indexes) {
        if (i < 0 || static_cast<std::size_t>(i) >= count || seen[static_cast<std::size_t>(i)]) return false;
        seen[static_cast<std::size_t>(i)] = true;
    }
    return true;
}

bool Recount(const CalendarDate& day) {
    DayFileStore store;
    return store.RecountDay(day);
}

// Replaces the day file by `records` in one write.
bool ReplaceDay(const CalendarDate& day, const std::vector<UserNumberRecord>& records) {
    const std::u16string path = DayFileStore::GetDayFilePath(day, false);
    std::vector<std::uint8_t> bytes(records.size() * kUserNumberRecordSize + 1, 0);
    for (std::size_t i = 0; i < records.size(); ++i)
        SerializeUserNumberRecord(records[i], bytes.data() + i * kUserNumberRecordSize);
    CFixedRecordFile file;
    file.SetFilePath(path);
    if (!file.RewriteFile(bytes.data(), bytes.size() - 1)) {
        ORVEK_LOG(LOG_ERROR, kWriteFailed, path.c_str());
        return false;
    }
    return true;
}

// The shared frame of both batch changes: check, change a copy, replace, recount.
template <class Change>
DayEditResult EditDay(const CalendarDate& day, const std::vector<UserNumberRecord>& listed,
                      const std::vector<int>& indexes, Change change) {
    if (indexes.empty()) return DayEditResult::NothingSelected;
    if (!IndexesValid(indexes, listed.size())) return DayEditResult::BadIndex;
    DayFileStore store;
    DayEditResult result = DayEditResult::Done;
    if (!store.LoadDay(day) || store.Records().size() != listed.size() ||
        !std::equal(listed.begin(), listed.end(), store.Records().begin(), SameRecord)) {
        result = DayEditResult::Changed;
    } else {
        std::vector<UserNumberRecord> next = store.Records();
        change(next);
        if (!ReplaceDay(day, next)) result = DayEditResult::WriteFailed;
    }
    // Recounted in every case: the summary then matches the file, whatever happened.
    if (!Recount(day) && result == DayEditResult::Done) result = DayEditResult::RecountFailed;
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
    if (day.day >= 1 && day.day <= 31 && store.LoadMonthSummary(day) &&
        store.Summary().days[day.day - 1].all != records->size())
        Recount(day);
    return true;
}

DayEditResult DeleteSavedSets(const CalendarDate& day, const std::vector<UserNumberRecord>& listed,
                              const std::vector<int>& indexes) {
    return EditDay(day, listed, indexes, [&](std::vector<UserNumberRecord>& records) {
        std::vector<int> sorted = indexes;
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
    default: return deleting ? u"번호삭제처리에 실패했습니다." : u"상태변경처리에 실패했습니다.";
    }
}

std::u16string DayDateText(const CalendarDate& day) {
    return FormatText("%04d년 %02d월 %02d일", day.year, day.month, day.day);
}

std::u16string DayReadFailedMessage(const CalendarDate& day) {
    return DayDateText(day) + u" 저장된 번호를 읽을 수 없습니다.";
}
