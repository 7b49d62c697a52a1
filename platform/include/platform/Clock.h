#pragma once
// Local and UTC clock. Tests can fix "now"; so can ORVEK_NOW=YYYY-MM-DD[THH:MM:SS] (local
// time) for a whole process, read when the clock is first used.
#include <ctime>
#include <optional>
#include "platform/WinTypes.h"

namespace platform {

void GetLocalTime(SYSTEMTIME* out);
void GetSystemTime(SYSTEMTIME* out);                // UTC
std::time_t Now();                                  // seconds since the epoch (fixed when set)
void SetFixedNow(std::optional<std::time_t> when);  // nullopt = the real clock
// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS" as local time; false for anything else.
bool ParseFixedNow(const char* text, std::time_t* when);

}  // namespace platform
