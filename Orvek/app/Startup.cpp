#include "app/Startup.h"

#include "app/Settings.h"
#include "update/HistoryCommit.h"

bool RunHeadlessStartup(std::u16string* error) {
    g_logSettings = LogSettings{};
    if (!LoadLogSettings(g_logSettings)) g_logSettings = LogSettings{};  // logging stays off

    g_appGlobals = AppGlobals{};
    if (!LoadAppGlobals(g_appGlobals)) {
        if (error) *error = u"초기화 작업에 실패했습니다.";
        return false;
    }
    if (!InitRegistrySettings(ReadSetupMode())) {
        if (error) *error = u"레지스트리 초기화 작업에 실패했습니다.";
        return false;
    }
    // As at the program's start: an update cut off by a crash is finished or thrown away
    // before any command reads the history.
    RecoverInterruptedUpdate();
    return true;
}
