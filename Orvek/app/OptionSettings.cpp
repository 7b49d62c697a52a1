/*
 * Reads the log level from the registry for display and stores a chosen one, changing the running
 * process's g_logSettings only after the registry write has succeeded.
 */
#include "app/OptionSettings.h"

#include "base/Settings.h"

int ReadShownLogLevel() {
    DWORD level = 0;
    if (!TryReadRegDword(setting::kLogLevel, &level) || level > 3) return 0;
    return static_cast<int>(level);
}

LogLevelChange ApplyLogLevel(int level) {
    // The two flags are independent: when the install path cannot be read the level is still
    // written, so both can end up true.
    LogLevelChange change;
    if (level != 0) {
        std::u16string install;
        if (!TryReadRegText(setting::kInstallPath, &install)) {
            change.installPathFailed = true;
        } else {
            // An existing folder is fine and a failure shows later as a missing log.
            KB_CreateDirectory((install + u"Log").c_str());
        }
    }
    if (KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kLogLevel.key, setting::kLogLevel.name, static_cast<DWORD>(level))) {
        g_logSettings.level = static_cast<DWORD>(level);
        change.written = true;
    }
    return change;
}
