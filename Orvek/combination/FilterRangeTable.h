#pragma once
// The verify-filter range screen without its widgets: the filter table it shows (which
// values each filter has and which signs go with them), its working copy of the nine
// ranges, the rules for taking the typed values into it, and loading and saving the copy
// ("%02d_Min" / "%02d_Max" below Options\Filter\Range). The screen, orvek-cli and the
// tests use this one class.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "LottoTypes.h"

struct FilterRangeInfo {
    const char16_t* name;
    const char16_t* valueLabel;
    bool hasRange;      // a second value (the maximum) with "~"
    bool hasPlusMinus;  // the value is a "±" tolerance
};
extern const FilterRangeInfo kFilterRangeInfo[kVerifyFilterCount];

// "검증필터 : [%s]\n선택된 검증필터의 필터링값을 설정해 주십시오.\n\n%s" for filter i.
std::u16string FilterRangeGuideText(int filter);

// A value typed into a range edit: a whole number 0-99 written with one or two digits, or
// an empty edit (0). False for anything else (signs, letters, spaces, more digits).
bool ParseRangeValue(std::u16string_view text, std::int32_t* value);

inline constexpr const char16_t* kMessageSaved = u"저장되었습니다.";
inline constexpr const char16_t* kMessageSettingFailed = u"설정에 실패했습니다.";

class FilterRangeTable {
public:
    struct Pair {
        std::int32_t min = 0;
        std::int32_t max = 0;
    };

    FilterRangeTable();  // the defaults, current filter 0

    // The defaults, then every stored value that reads and is not 0 replaces its default.
    void Load();
    const Pair& At(int filter) const { return pairs_[filter]; }
    void Set(int filter, Pair pair) { pairs_[filter] = pair; }
    int Current() const { return current_; }
    static Pair Default(int filter);

    // Takes the values shown for the current filter into its pair: the first edit is the
    // minimum, the second the maximum for a filter with a range, else the first again.
    // With `requireNonZero` (switching filters) a zero value leaves the pair alone. False,
    // and nothing taken, when a text is not a value (ParseRangeValue).
    bool TakeShown(std::u16string_view first, std::u16string_view second, bool requireNonZero);
    // Switching the list to filter i: takes the shown values (non-zero only), then i is
    // current. Returns the pair to show.
    const Pair& Show(int filter, std::u16string_view first, std::u16string_view second);
    // "초기값": the filter's pair back to its default (nothing written).
    const Pair& Reset(int filter);

    enum class SaveResult {
        Saved,        // all eighteen values written
        BadValue,     // a shown value is not a number 0-99: nothing written
        WriteFailed,  // the hive refused the write: nothing written (logged)
    };
    // "설정저장": takes the shown values (zero allowed), then writes all eighteen values in
    // one transaction.
    SaveResult Save(std::u16string_view first, std::u16string_view second);
    static const char16_t* SaveMessage(SaveResult result) {
        return result == SaveResult::Saved ? kMessageSaved : kMessageSettingFailed;
    }

private:
    std::array<Pair, kVerifyFilterCount> pairs_;
    int current_ = 0;
};
