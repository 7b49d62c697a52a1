#pragma once
// Saving a verified set under its day: appended to the day file with the day recounted in
// the month summary, in one saved-sets change. The result screen ("번호저장") and
// orvek-cli save through this one object. It remembers a successful save, so a second call
// never saves the set twice.
#include <string>
#include <vector>

#include "LottoTypes.h"
#include "store/CalendarDate.h"
#include "store/DayFileStore.h"

inline constexpr const char16_t* kMessageSaveFailed = u"번호저장처리에 실패했습니다.";
inline constexpr const char16_t* kAskViewSaved = u"번호를 저장했습니다. 저장한 번호를 확인하시겠습니까?";

class VerifiedSetSaver {
public:
    // The set (six numbers, ascending) and its nine results stay the caller's.
    VerifiedSetSaver(const NumberArray* set, const NumberArray* results, const CalendarDate& day);
    // Several sets at once: all appended in one write of the day file, then one recount.
    VerifiedSetSaver(const std::vector<NumberArray>* sets, const std::vector<NumberArray>* results,
                     const CalendarDate& day);

    // True when the set is in the day file and the day is counted in the month summary.
    // A failure is logged by the store and changed nothing; call again to retry.
    bool Save();
    bool Saved() const { return saved_; }
    // Why the last Save failed (Busy: another writer kept the install).
    SavedChangeEnd LastEnd() const { return store_.LastChangeEnd(); }
    // The message for a failed Save: "다른 작업이 진행중입니다" or "번호저장처리에 실패했습니다.".
    std::u16string FailureMessage() const {
        return LastEnd() == SavedChangeEnd::Busy ? kMessageBusy : kMessageSaveFailed;
    }
    // The state text the set was saved with ("미사용", "사용불가").
    std::u16string StateText() const { return DrawStateText(store_.CurrentRecord()); }
    const UserNumberRecord& Record() const { return store_.CurrentRecord(); }

private:
    CalendarDate day_;
    const std::vector<NumberArray>* sets_ = nullptr;
    const std::vector<NumberArray>* setResults_ = nullptr;
    DayFileStore store_;
    bool saved_ = false;
};
