#include "app/Startup.h"

#include "base/Settings.h"
#include "update/HistoryCommit.h"

bool RunHeadlessStartup(std::u16string* error, const std::function<void()>& onStepFailed) {
    auto failed = [&] {
        if (onStepFailed) onStepFailed();
    };
    g_logSettings = LogSettings{};
    if (!LoadLogSettings(g_logSettings)) {
        failed();
        g_logSettings = LogSettings{};  // logging stays off for this process
    }

    g_appGlobals = AppGlobals{};
    if (!LoadAppGlobals(g_appGlobals)) {
        failed();
        if (error) *error = u"초기화 작업에 실패했습니다.";
        return false;
    }
    if (!InitRegistrySettings(ReadSetupMode())) {
        failed();
        if (error) *error = u"레지스트리 초기화 작업에 실패했습니다.";
        return false;
    }
    // An update cut off by a crash or power loss is finished or thrown away before anything
    // reads the history; it logs what it does itself.
    RecoverInterruptedUpdate();
    return true;
}
