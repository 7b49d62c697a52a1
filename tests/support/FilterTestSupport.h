#pragma once
// Small helpers shared by the filter and verification job tests.
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "KRCBL.h"
#include "LottoNumberVerifyFilter.h"
#include "LottoTypes.h"

inline constexpr const char16_t* kTestFilterKey = u"\\SOFTWARE\\Kestrun\\Orvek\\Options\\Filter";
inline constexpr const char16_t* kTestRangeKey = u"\\SOFTWARE\\Kestrun\\Orvek\\Options\\Filter\\Range";

// The nine predicates of the filter, in filter order (0 to 8).
using VerifyPredicate = int (CLottoNumberVerifyFilter::*)();
inline constexpr VerifyPredicate kVerifyPredicates[kVerifyFilterCount] = {
    &CLottoNumberVerifyFilter::IsSelectNumberInAverageRangeAddingUpAllNumber,
    &CLottoNumberVerifyFilter::IsCollectIntervalSelectNumber,
    &CLottoNumberVerifyFilter::IsAddingUpNumberOfLastCiphersInCollectRange,
    &CLottoNumberVerifyFilter::IsCollectOddEvenRatio,
    &CLottoNumberVerifyFilter::IsOldWinnerNumber,
    &CLottoNumberVerifyFilter::IsCollectRangeNearByNumber,
    &CLottoNumberVerifyFilter::IsCollectRangeCarryoverNumber,
    &CLottoNumberVerifyFilter::IsMaxMinNumberInCollectRange,
    &CLottoNumberVerifyFilter::IsSameNumberOfLastCiphersInCollectRange,
};

// A record from six winning numbers (ascending) and a bonus.
inline StatisticsInfo Draw(std::initializer_list<int> six, int bonus) {
    StatisticsInfo r{};
    int i = 0;
    for (int n : six) r.numbers[i++] = static_cast<std::uint16_t>(n);
    r.bonus = static_cast<std::uint16_t>(bonus);
    return r;
}

inline NumberArray Set(std::initializer_list<int> numbers) {
    NumberArray s;
    for (int n : numbers) s.push_back(static_cast<std::uint16_t>(n));
    return s;
}

inline std::u16string FilterValueName(int filter, const char16_t* suffix = u"") {
    std::u16string name;
    name += static_cast<char16_t>(u'0' + filter / 10);
    name += static_cast<char16_t>(u'0' + filter % 10);
    name += suffix;
    return name;
}

inline void StoreRange(int filter, DWORD min, DWORD max) {
    KB_SetRegDW(HKEY_LOCAL_MACHINE, kTestRangeKey, FilterValueName(filter, u"_Min").c_str(), min);
    KB_SetRegDW(HKEY_LOCAL_MACHINE, kTestRangeKey, FilterValueName(filter, u"_Max").c_str(), max);
}

inline void StoreSwitches(std::initializer_list<DWORD> nine) {
    int i = 0;
    for (DWORD v : nine) KB_SetRegDW(HKEY_LOCAL_MACHINE, kTestFilterKey, FilterValueName(i++).c_str(), v);
}

// The public record of the draws, as the history file holds it (round 1 first).
std::vector<StatisticsInfo> RealHistory();
// The history file bytes of a history.
std::string HistoryFileBytes(const std::vector<StatisticsInfo>& history);
