/*
 * Keeps a working copy of the nine filters' min and max pairs, fills it from typed text and writes
 * it to the registry. Load takes the stored ranges; Show and Save both pass the edits through
 * TakeShown, which writes only the pair at current_, so current_ must name the filter whose values
 * are on screen when either is called. Nothing reaches the registry before Save, which tries the
 * text on a copy first and then hands over the whole table in one call.
 */
#include "combination/FilterRangeTable.h"

#include <cstdio>

#include "LottoNumberVerifyFilter.h"
#include "base/Settings.h"
#include "base/TextKit.h"
#include "platform/Registry.h"

// Indexed by filter number like kFilterRangeDefaults and pairs_, so rows cannot be reordered on
// their own. hasRange also steers TakeShown: only filters 1 and 5 read the second edit.
const FilterRangeInfo kFilterRangeInfo[kVerifyFilterCount] = {
    {kVerifyFilterNames[0], kVerifyFilterLabels[0], false, true},
    {kVerifyFilterNames[1], kVerifyFilterLabels[1], true, false},
    {kVerifyFilterNames[2], kVerifyFilterLabels[2], false, true},
    {kVerifyFilterNames[3], kVerifyFilterLabels[3], false, true},
    {kVerifyFilterNames[4], kVerifyFilterLabels[4], false, false},
    {kVerifyFilterNames[5], kVerifyFilterLabels[5], true, false},
    {kVerifyFilterNames[6], kVerifyFilterLabels[6], false, false},
    {kVerifyFilterNames[7], kVerifyFilterLabels[7], false, true},
    {kVerifyFilterNames[8], kVerifyFilterLabels[8], false, false},
};

namespace {

std::u16string RangeValueName(int filter, bool maximum) { return setting::FilterRangeName(filter, maximum).data(); }

}  // namespace

std::u16string FilterRangeGuideText(int filter) {
    if (filter < 0 || filter >= kVerifyFilterCount) return {};
    return u"검증필터 : [" + std::u16string(kFilterRangeInfo[filter].name) +
           u"]\n선택된 검증필터의 필터링값을 설정해 주십시오.\n\n" + kFilterRangeInfo[filter].valueLabel;
}

bool ParseRangeValue(std::u16string_view text, std::int32_t* value) {
    std::uint64_t v = 0;  // an empty text is 0
    // Two digits at most keep v at 99 or below, so the narrowing cast loses nothing. On failure
    // *value stays untouched.
    if (!ParseDigitField(text, 0, 2, &v)) return false;
    *value = static_cast<std::int32_t>(v);
    return true;
}

FilterRangeTable::Pair FilterRangeTable::Default(int filter) {
    return {static_cast<std::int32_t>(kFilterRangeDefaults[filter].min),
            static_cast<std::int32_t>(kFilterRangeDefaults[filter].max)};
}

FilterRangeTable::FilterRangeTable() {
    for (int i = 0; i < kVerifyFilterCount; ++i) pairs_[i] = Default(i);
}

void FilterRangeTable::Load() {
    current_ = 0;
    FilterRange stored[kVerifyFilterCount];
    CLottoNumberVerifyFilter::ReadStoredRanges(stored);
    for (int i = 0; i < kVerifyFilterCount; ++i)
        pairs_[i] = {static_cast<std::int32_t>(stored[i].min), static_cast<std::int32_t>(stored[i].max)};
}

bool FilterRangeTable::TakeShown(std::u16string_view first, std::u16string_view second, bool requireNonZero) {
    std::int32_t a = 0, b = 0;
    if (!ParseRangeValue(first, &a)) return false;
    if (kFilterRangeInfo[current_].hasRange) {
        if (!ParseRangeValue(second, &b)) return false;
    } else {
        // A filter with one value stores it at both ends: "5" becomes {5, 5}, and Save writes
        // both.
        b = a;
    }
    // A zero is dropped but still counts as success, and the pair is kept whole: "0" and "7" on a
    // range filter do not store the 7 either.
    if (requireNonZero && (a == 0 || b == 0)) return true;
    pairs_[current_] = {a, b};
    return true;
}

const FilterRangeTable::Pair& FilterRangeTable::Show(int filter, std::u16string_view first,
                                                     std::u16string_view second) {
    if (filter < 0 || filter >= kVerifyFilterCount) return pairs_[current_];
    // Must run before current_ moves, or the typed values would land in the new filter's pair. The
    // result is ignored: text that does not parse leaves the old pair, and the switch goes ahead.
    TakeShown(first, second, true);
    current_ = filter;
    return pairs_[filter];
}

const FilterRangeTable::Pair& FilterRangeTable::Reset(int filter) {
    pairs_[filter] = Default(filter);
    return pairs_[filter];
}

FilterRangeTable::SaveResult FilterRangeTable::Save(std::u16string_view first, std::u16string_view second) {
    // Check first, so a bad value changes neither the hive nor the working copy.
    FilterRangeTable checked = *this;
    if (!checked.TakeShown(first, second, false)) return SaveResult::BadValue;

    std::u16string names[2 * kVerifyFilterCount];
    DWORD data[2 * kVerifyFilterCount];
    platform::RegValueWrite writes[2 * kVerifyFilterCount];
    for (int i = 0; i < kVerifyFilterCount; ++i) {
        for (int m = 0; m < 2; ++m) {
            // Filter i uses slot 2i for its minimum and 2i + 1 for its maximum, so filter 4's
            // maximum is slot 9. writes points into names and data, so both must stay unchanged
            // until the write returns.
            const int k = 2 * i + m;
            names[k] = RangeValueName(i, m == 1);
            data[k] = static_cast<DWORD>(m == 0 ? checked.pairs_[i].min : checked.pairs_[i].max);
            writes[k] = {names[k].c_str(), REG_DWORD, reinterpret_cast<const BYTE*>(&data[k]), sizeof(DWORD)};
        }
    }
    *this = checked;
    // All eighteen or none: a half-written table would mix old and new ranges.
    HKEY key = nullptr;
    std::size_t failed = 0;
    LONG rc = platform::RegCreateKeyEx(HKEY_LOCAL_MACHINE, setting::kFilterRangeKey, &key);
    if (rc == ERROR_SUCCESS) {
        rc = platform::RegSetValuesEx(key, writes, 2 * kVerifyFilterCount, &failed);
        platform::RegCloseKey(key);
    }
    if (rc != ERROR_SUCCESS) {
        // failed is still 0 when the key could not be opened, so the log then names the first
        // value; an index past the table falls back to 0 as well.
        const std::size_t shown = failed < 2 * kVerifyFilterCount ? failed : 0;
        ORVEK_LOG(LOG_ERROR, kLogRegWriteFailed, names[shown].c_str());
        return SaveResult::WriteFailed;
    }
    return SaveResult::Saved;
}
