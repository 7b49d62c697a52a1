#pragma once
// Local and UTC clock. Tests can fix "now".
#include <ctime>
#include <optional>
#include "platform/WinTypes.h"

namespace platform {

void GetLocalTime(SYSTEMTIME* out);
void GetSystemTime(SYSTEMTIME* out);  // UTC
std::time_t Now();                     // seconds since the epoch (fixed when set)
void SetFixedNow(std::optional<std::time_t> when);  // nullopt = the real clock

}  // namespace platform
