#pragma once
// Process-wide records filled at start-up and read by every subsystem.
#include "KRCBL.h"

// Log context of this process: the level mask ("LogLvl") and the dated log file.
struct LogSettings {
    DWORD level;  // bit 0 error lines, bit 1 progress lines
    WCHAR logFilePath[352];
};

enum UpdateState : std::int32_t {
    UpdateIdle = 0,
    UpdateRunning = 1,
    UpdateAbnormal = 2,
};

struct AppGlobals {
    WCHAR installPath[256];    // folder of the executable, ends with a backslash; run from a
                               // package: the user's own install folder (PackageInstall.h)
    std::int32_t updateState;  // UpdateState
    HBITMAP skinImages[20];    // owned by the skin loader (portrait and landscape)
};

extern LogSettings g_logSettings;
extern AppGlobals g_appGlobals;

constexpr unsigned LOG_ERROR = 1;
constexpr unsigned LOG_PROGRESS = 2;

// Every log line of the program goes through here, with the level and file of this process.
#define ORVEK_LOG(messageLevel, ...) \
    KB_PrintLogEx((messageLevel), g_logSettings.level, g_logSettings.logFilePath, __VA_ARGS__)
