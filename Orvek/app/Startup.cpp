#include "app/Startup.h"

#include "base/CurrentRound.h"
#include "base/Settings.h"
#include "platform/InstallLock.h"
#include "store/SavedSetsChange.h"
#include "update/HistoryCommit.h"
#include "update/WinningCheck.h"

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
    // An update or a change of saved sets cut off by a crash or power loss is finished or
    // thrown away before anything reads them, and a winning check the update still owes is
    // run; they log what they do themselves. While another writer is at work they are its
    // to finish, and the start does not wait for it.
    if (platform::InstallLock lock(0); lock) {
        RecoverInterruptedUpdate();
        RecoverInterruptedSavedChange();
        RunOwedWinningCheck();
    }
    return true;
}
