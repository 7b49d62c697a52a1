#include "app/Startup.h"

#include "KRCBL.h"
#include "base/CurrentRound.h"
#include "base/Settings.h"
#include "platform/CodePage.h"
#include "platform/InstallLock.h"
#include "platform/Registry.h"
#include "store/SavedSetsChange.h"
#include "update/HistoryCommit.h"
#include "update/WinningCheck.h"

std::u16string RegistryFailureText() {
    std::u16string text = u"레지스트리 초기화 작업에 실패했습니다.";
    const std::u16string hive = platform::FromUtf8(platform::HivePath());
    switch (platform::LastHiveFault()) {
    case platform::HiveFault::DiskFull: text += u"\n저장 공간이 부족합니다. 공간을 확보한 뒤 다시 실행하십시오."; break;
    case platform::HiveFault::ReadOnly: text += u"\n설정 파일에 쓸 수 없습니다(읽기 전용): " + hive; break;
    case platform::HiveFault::Locked:
        text += u"\n다른 프로그램이 설정 파일을 사용중입니다. 잠시 후 다시 실행하십시오.";
        break;
    case platform::HiveFault::Damaged:
        text += u"\n설정 파일이 손상되었습니다: " + hive +
                u"\n이 파일을 지우거나 다른 이름으로 옮긴 뒤 다시 실행하면 기본 설정으로 새로 만듭니다.";
        break;
    case platform::HiveFault::CannotOpen: text += u"\n설정 파일을 열 수 없습니다: " + hive; break;
    case platform::HiveFault::None: break;
    }
    return text;
}

bool RunHeadlessStartup(std::u16string* error, const std::function<void()>& onStepFailed, bool runOwedCheck) {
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
    platform::ClearHiveFault();
    if (!InitRegistrySettings(ReadSetupMode())) {
        // A read-only install whose settings exist can still be read: the commands that
        // only show things work, and every write says why it fails.
        bool readable = platform::HiveIsReadOnly() && KB_IsRegKeyExist(HKEY_LOCAL_MACHINE, setting::kRootKey);
        if (!readable) {
            failed();
            if (error) *error = RegistryFailureText();
            return false;
        }
    }
    // An update or a change of saved sets cut off by a crash or power loss is finished or
    // thrown away before anything reads them, and a winning check the update still owes is
    // run; they log what they do themselves. While another writer is at work they are its
    // to finish, and the start does not wait for it.
    if (platform::InstallLock lock(0); lock) {
        RecoverInterruptedUpdate();
        RecoverInterruptedSavedChange();
        if (runOwedCheck) RunOwedWinningCheck();
    }
    return true;
}
