#include "app/ui/CMainApp.h"

#include <QThread>

#include "app/Settings.h"
#include "app/SkinArchive.h"
#include "app/ui/CMainDlg.h"
#include "app/ui/LuckyNumber.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Skins.h"
#include "update/HistoryCommit.h"
#include "platform/ui/Ui.h"

namespace {
CMainApp* g_app = nullptr;

// Shows a start-up failure; the process ends after it.
bool FailStartup(const char16_t* text) {
    ShowMessageBox(text, MessageBoxNotice);
    return false;
}
}  // namespace

CMainApp* CMainApp::Instance() { return g_app; }

bool CMainApp::InitInstance() {
    g_app = this;
    reachedMainScreen_ = false;
    mainWindow_ = nullptr;
    // The handheld's extra shell controls need no set-up here.
    platform::ui::BeginWaitCursor();
    bool waiting = true;
    auto restoreCursor = [&] {
        if (waiting) platform::ui::EndWaitCursor();
        waiting = false;
    };

    g_logSettings = LogSettings{};
    if (!LoadLogSettings(g_logSettings)) {
        restoreCursor();
        g_logSettings = LogSettings{};  // logging stays off for this process
    }

    g_appGlobals = AppGlobals{};
    if (!LoadAppGlobals(g_appGlobals)) {
        restoreCursor();
        return FailStartup(u"초기화 작업에 실패했습니다.");
    }

    if (!InitRegistrySettings(ReadSetupMode())) {
        restoreCursor();
        return FailStartup(u"레지스트리 초기화 작업에 실패했습니다.");
    }

    // An update cut off by a crash or power loss is finished or thrown away before anything
    // reads the history; it logs what it does itself.
    RecoverInterruptedUpdate();

    if (!LoadSkinImages()) {
        restoreCursor();
        return FailStartup(u"이미지 초기화 작업에 실패했습니다.");
    }

    restoreCursor();
    if (pause_.count() > 0) QThread::msleep(static_cast<unsigned long>(pause_.count()));

    if (!RefreshLuckyNumber()) return FailStartup(u"금주의 행운번호를 갱신 중 에러가 발생했습니다.");

    {
        CMainDlg dlg;
        mainWindow_ = &dlg;
        reachedMainScreen_ = true;
        dlg.DoModal();
        mainWindow_ = nullptr;
    }
    DeleteExtractedSkinImages();
    return false;
}
