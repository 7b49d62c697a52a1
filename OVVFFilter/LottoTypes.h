#pragma once
// Types shared by the filter library and the program.
#include <cstdint>

#include "platform/WinTypes.h"

// The seven numbers of one round: the six winning numbers ascending, then the bonus.
// 14 bytes, little-endian, exactly as one record of "stcs.lif".
struct StatisticsInfo {
    std::uint16_t numbers[6];
    std::uint16_t bonus;
};
static_assert(sizeof(StatisticsInfo) == 14, "StatisticsInfo is 14 bytes on disk");

// Per-filter outcome.
enum VerifyResult : std::uint16_t {
    VerifyNotVerified = 0,  // "미검증" (filter off)
    VerifyFailed = 1,       // "불합격"
    VerifyPassed = 2,       // "합격"
};

// One filter's configured minimum and maximum.
struct FilterRange {
    DWORD min;
    DWORD max;
};

constexpr int kVerifyFilterCount = 9;

// The one table of the nine filters, indexed by filter number everywhere (results,
// registry value names "%02d", "%02d_Min"/"%02d_Max", screens).
inline constexpr const char16_t* kVerifyFilterNames[kVerifyFilterCount] = {
    u"모든수합산", u"번호간격조회", u"끝자리수합산", u"홀짝비율",     u"과거당첨번호",
    u"이웃숫자",   u"이월수",       u"최고최저차",   u"끝자리수일치",
};

// Settings-screen label shown above each filter's value(s).
inline constexpr const char16_t* kVerifyFilterLabels[kVerifyFilterCount] = {
    u"합산 평균값에 대한 ±오차값 :",
    u"규칙적인 번호 선택가능 허용 갯수 :",
    u"끝자리수 합산 평균값에 대한 ±오차값 :",
    u"평균 홀짝 비율에 대한 ±오차값 :",
    u"과거당첨번호와 일치하지 않는 번호갯수 :",
    u"이웃숫자 선택가능 허용 갯수 :",
    u"이월수의 허용 갯수 :",
    u"최고최저숫자의 차에 대한 ±오차값 :",
    u"끝자라수가 일치하는 쌍의 허용 갯수 :",
};

// Tolerances used when the settings tree has none (or 0) for a filter.
inline constexpr FilterRange kVerifyFilterRangeDefaults[kVerifyFilterCount] = {
    {30, 30}, {1, 2}, {3, 3}, {2, 2}, {6, 6}, {1, 2}, {1, 1}, {5, 5}, {1, 1},
};

// Text of a VerifyResult code as the screens show it.
inline constexpr const char16_t* VerifyResultText(unsigned code) {
    return code == VerifyPassed ? u"합격" : code == VerifyFailed ? u"불합격" : u"미검증";
}
