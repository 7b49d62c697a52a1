// Start-up with the window on screen: the home screen's window is up before the pause and
// the lucky-number step, shows only the skin's background and takes no taps or menu
// commands until they are over; a failure of the lucky-number step still ends the start.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <chrono>

#include "KRCBL.h"
#include "app/Startup.h"
#include "app/ui/CMainApp.h"
#include "app/ui/CMainDlg.h"
#include "app/ui/Skins.h"
#include "base/Settings.h"
#include "combination/ui/CVerifyProcDlg.h"
#include "support/SkinFixture.h"
#include "support/UiSeams.h"

using namespace std::chrono_literals;
using platform::ui::Dialog;

namespace {

class WindowFirstTest : public InstallTest {
protected:
    void SetUp() override {
        install.installShippedHistory();
        InstallShippedSkins(install);
    }
    UiSeams seams;
};

TEST_F(WindowFirstTest, TheWindowIsUpDuringThePauseAndTheLuckyNumberAndTakesNothing) {
    CMainApp app;
    app.SetStartupPause(300ms);
    bool checkedInPause = false, checkedInProgress = false, reachedAsReady = false;
    QImage background;
    // During the pause: the window is shown, starting, and draws the background alone.
    QTimer::singleShot(100, [&] {
        CMainDlg* main = app.MainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(main->IsStarting());
        EXPECT_EQ(main->property("takesTaps").toBool(), false);
        background = main->RenderPicture();
        main->SendCommand(ID_FILE_EXIT);  // ignored while starting
        main->close();                    // so is closing it
        checkedInPause = true;
    });
    seams.OnModal([&](Dialog& d) {
        if (dynamic_cast<CVerifyProcDlg*>(&d)) {
            // The first start generates the lucky number over the waiting window.
            CMainDlg* main = app.MainWindow();
            ASSERT_NE(main, nullptr);
            EXPECT_TRUE(main->isVisible());
            EXPECT_TRUE(main->IsStarting());
            main->SendCommand(ID_FILE_EXIT);
            checkedInProgress = true;
        } else if (auto* main = dynamic_cast<CMainDlg*>(&d)) {
            reachedAsReady =
                !main->IsStarting() && main->property("takesTaps").toBool() && main->Data().record.round == 359;
            main->SendCommand(ID_FILE_EXIT);
        }
    });
    QElapsedTimer clock;
    clock.start();
    app.InitInstance();
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_TRUE(checkedInPause);
    EXPECT_TRUE(checkedInProgress);
    EXPECT_TRUE(reachedAsReady);
    EXPECT_TRUE(app.ReachedMainScreen());
    EXPECT_TRUE(seams.boxes.empty());

    // Only the background: the main picture's own pixels, no balls or digits on it.
    const QImage& main = SkinQImage(SkinMain);
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(background.convertToFormat(QImage::Format_RGB32), main.convertToFormat(QImage::Format_RGB32));
}

TEST_F(WindowFirstTest, AStoppedLuckyNumberEndsTheStartOverTheWaitingWindow) {
    // The stop must find the generation still running: with a minimum above its maximum the
    // consecutive-pairs filter passes no set, so it never ends alone (else a fast machine can
    // finish it before the stop, and the home screen opens with nothing to close it).
    std::u16string error;
    ASSERT_TRUE(RunHeadlessStartup(&error));
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kFilterRangeKey, u"01_Min", 5));
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kFilterRangeKey, u"01_Max", 1));
    CMainApp app;
    app.SetStartupPause(0ms);
    bool windowUp = false;
    seams.OnModal([&](Dialog& d) {
        if (dynamic_cast<CVerifyProcDlg*>(&d)) {
            windowUp = app.MainWindow() && app.MainWindow()->isVisible();
            d.SendCommand(IDC_VERIFY_CANCEL, platform::ui::Notify::Clicked);
        }
    });
    app.InitInstance();
    EXPECT_TRUE(windowUp);
    ASSERT_EQ(seams.boxes.size(), 1u);
    EXPECT_EQ(seams.boxes[0].first, u"금주의 행운번호를 갱신 중 에러가 발생했습니다.");
    EXPECT_FALSE(app.ReachedMainScreen());
    EXPECT_EQ(app.MainWindow(), nullptr);
}

}  // namespace
