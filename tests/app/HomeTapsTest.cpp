// A double tap on a home area opens one screen: the second tap, which the window system
// delivers to the screen just opened, is swallowed. Escape on home asks before it quits.
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <string>
#include <vector>

#include "KRCBL.h"
#include "app/ui/CMainDlg.h"
#include "platform/ui/Ui.h"
#include "support/SkinFixture.h"
#include "support/UiSeams.h"

using platform::ui::Dialog;

namespace {

// Both tests build the real home screen, so the shipped history, the skins and the first start
// settings must be in the temporary install before a dialog is created.
class HomeTapsTest : public InstallTest {
protected:
    void SetUp() override {
        install.installShippedHistory();
        InstallShippedSkins(install);
        ASSERT_TRUE(WriteFirstStartSettings());
    }
};

}  // namespace

TEST_F(HomeTapsTest, ADoubleTapOnEachAreaOpensExactlyOneScreen) {
    for (int f : {1, 2}) {
        SCOPED_TRACE(f);
        ScopedScreen screen(f);
        ASSERT_TRUE(LoadSkinImages());
        CMainDlg home;
        ASSERT_TRUE(home.Create());
        UiSeams seams;
        // Taps are taps (the recogniser would wait for a release that comes after it).
        platform::ui::SetGestureOverride([](QWidget*, const QPoint&) { return 0; });
        for (int area = 0; area < kMainAreaCount; ++area) {
            SCOPED_TRACE(area);
            // The centre keeps the tap clear of the area's edges. The point is also kept in global
            // coordinates, because the second tap goes to another window with its own origin.
            const QPoint at = home.AreaRect(area).center();
            const QPoint global = home.mapToGlobal(at);
            std::vector<std::string> opened;
            seams.OnModal([&](Dialog& dlg) {
                opened.push_back(dlg.metaObject()->className());
                // Only the first screen receives the second tap. A screen which that tap wrongly
                // opens comes through this same hook, is recorded and closed, so the count ends at
                // 2 instead of the taps going on without end.
                if (opened.size() == 1) {
                    // The second tap of the double tap lands on the screen now on top.
                    QWidget* target = dlg.childAt(dlg.mapFromGlobal(global));
                    // childAt gives null where no child widget covers the point; the dialog itself
                    // then takes the tap.
                    if (!target) target = &dlg;
                    const QPointF local = target->mapFromGlobal(QPointF(global));
                    QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(global), Qt::LeftButton, Qt::LeftButton,
                                      Qt::NoModifier);
                    QApplication::sendEvent(target, &press);
                    QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(global), Qt::LeftButton,
                                        Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(target, &release);
                }
                dlg.EndDialog(platform::ui::IDCANCEL);
            });
            QTest::mouseClick(&home, Qt::LeftButton, Qt::NoModifier, at);
            // Read as soon as mouseClick returns, so the screen must open, take the second tap and
            // close within that call. On failure the message names the second screen's class.
            EXPECT_EQ(opened.size(), 1u) << (opened.size() > 1 ? opened[1] : std::string());
        }
        // The hook holds a reference to `opened`, which ends with each pass of the area loop, so
        // it must not stay set after the loop.
        seams.OnModal(nullptr);
        platform::ui::SetGestureOverride(nullptr);
        home.DestroyWindow();
    }
}

TEST_F(HomeTapsTest, EscapeOnHomeAsksBeforeTheProgramEnds) {
    ScopedScreen screen(1);
    ASSERT_TRUE(LoadSkinImages());
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        CMainDlg home;
        std::vector<std::u16string> asked;
        SetMessageBoxHandler([&](const std::u16string& text, int) {
            asked.push_back(text);
            return yes ? kMessageBoxConfirmed : kMessageBoxRefused;
        });
        Dialog::SetModalHook([&](Dialog& dlg) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dlg, &escape);
            if (!yes) {
                // A refused question must leave home running. The test then ends it with IDOK,
                // which differs from the IDCANCEL of a confirmed Escape, so the result shows which
                // of the two closed the dialog.
                EXPECT_TRUE(dlg.IsModalRunning());
                dlg.EndDialog(platform::ui::IDOK);  // the test ends it itself
            }
        });
        const int result = home.DoModal();
        // The hook and the message box handler refer to `asked` and `yes` of this pass, so both
        // are removed before those go out of scope.
        Dialog::SetModalHook(nullptr);
        SetMessageBoxHandler(nullptr);
        EXPECT_EQ(asked, std::vector<std::u16string>{u"프로그램을 종료하시겠습니까?"});
        EXPECT_EQ(result, yes ? platform::ui::IDCANCEL : platform::ui::IDOK);
    }
}
