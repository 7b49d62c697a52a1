#pragma once
// The log level as the settings sheet's log page shows and changes it.
#include <string>

#include "platform/WinTypes.h"

inline constexpr const char16_t* kLogLevelItems[4] = {u"사용안함", u"1단계", u"2단계", u"3단계"};

// "LogLvl" as the page selects it: item 0 when it cannot be read or is above 3.
int ReadShownLogLevel();

struct LogLevelChange {
    bool installPathFailed = false;  // "InstallPath" unreadable: no Log folder made
    bool written = false;            // "LogLvl" stored and in effect
};
// Choosing item `level` (0-3): for a level above 0 the Log folder below "InstallPath" is
// made (an existing one is fine); then "LogLvl" is written and, when that worked, this
// process logs at the new level at once.
LogLevelChange ApplyLogLevel(int level);
