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
