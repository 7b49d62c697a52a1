#include "app/ui/CMainApp.h"

#include <QEventLoop>
#include <QTimer>

#include "app/SkinArchive.h"
#include "app/Startup.h"
#include "app/ui/CMainDlg.h"
#include "app/ui/HistoryRepair.h"
#include "app/ui/LuckyNumber.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Skins.h"
#include "platform/ui/Ui.h"
#include "saved/DrawNotice.h"
#include "update/ui/CWinNumberResultDlg.h"
#include "update/ui/UpdateOnScreen.h"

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

    std::u16string error;
    if (!RunHeadlessStartup(&error, restoreCursor, false)) return FailStartup(error.c_str());

    // The pictures are read now and decoded as the window draws them; unpacking and
    // checking the rest waits for the window's first paint (see below).
    if (!BeginSkinImages()) {
        restoreCursor();
        return FailStartup(u"이미지 초기화 작업에 실패했습니다.");
    }

    restoreCursor();
    {
        // The home screen's window is on screen from here on: the skin's background, no
        // draw data, taps ignored, while the pause and the lucky number take their time.
        CMainDlg dlg;
        dlg.SetStarting(true);
        dlg.Create();
        mainWindow_ = &dlg;
        // Within the pause, once the background is on screen: the skin files unpacked and
        // every other picture checked. A failure ends the start as before.
        bool imagesChecked = false, imagesOk = false;
        QEventLoop pause;
        auto checkImages = [&] {
            if (imagesChecked) return;
            imagesChecked = true;
            imagesOk = FinishSkinImages();
            if (!imagesOk) pause.quit();
        };
        dlg.SetAfterFirstPaint(checkImages);
        if (pause_.count() > 0) {
            QTimer::singleShot(pause_, &pause, &QEventLoop::quit);
            pause.exec();
        }
        dlg.SetAfterFirstPaint(nullptr);
        checkImages();
        if (!imagesOk) {
            mainWindow_ = nullptr;
            return FailStartup(u"이미지 초기화 작업에 실패했습니다.");
        }

        // A damaged history is said before anything reads it, with the repair offered.
        OfferHistoryRepair();

        if (!RefreshLuckyNumber()) {
            mainWindow_ = nullptr;
            return FailStartup(u"금주의 행운번호를 갱신 중 에러가 발생했습니다.");
        }

        dlg.FinishStartup();
        reachedMainScreen_ = true;
        // Once the home screen is up: the automatic update (when chosen), then a redraw.
        QTimer::singleShot(0, &dlg, [this, &dlg] {
            // A check an update still owes comes first, as after that update.
            RunOwedWinningCheckOnScreen(&dlg);
            // A round's result asked for at start follows the automatic update.
            auto showResult = [this, &dlg] {
                if (resultFirst_ > resultLast_) return;
                std::vector<UserNumberRecord> sets;
                if (CheckedSetsOfRounds(resultFirst_, resultLast_, &sets)) {
                    CWinNumberResultDlg result(sets, &dlg);
                    result.DoModal();
                }
            };
            const bool started = StartAutomaticUpdate(&dlg, [&dlg, showResult](bool updated) {
                if (updated) {
                    dlg.RefreshMainScreen();
                    dlg.update();
                }
                showResult();
            });
            if (!started) showResult();
        });
        dlg.DoModal();
        mainWindow_ = nullptr;
    }
    DeleteExtractedSkinImages();
    return false;
}
