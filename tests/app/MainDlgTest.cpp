/*
 * Checks the home screen by handing pen positions straight to a created dialog, by grabbing its
 * painted picture, and by a full modal run in which a hook answers each dialog that opens; the
 * about box's colour band is sampled as well. The screen size has to be set before the skin images
 * are loaded, and those must be loaded before the home dialog is created. Where a test loops over
 * `f`, it is the scale: positions are written for the small screen and multiplied by 1 or 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KRCBL.h"
#include "app/ui/CMainDlg.h"
#include "app/ui/COptionSheet.h"
#include "app/ui/COptionVerifyFilterRangeDlg.h"
#include "app/ui/CVersionInfoDlg.h"
#include "platform/ui/MenuBar.h"
#include "support/SkinFixture.h"
#include "support/UiSeams.h"

using platform::ui::Dialog;

namespace {

// Records the area number in place of running the action, so lifting the pen opens no modal screen
// and the test can go straight on.
class WatchedMainDlg : public CMainDlg {
public:
    std::vector<int> actions;

protected:
    void OnAreaAction(int area) override { actions.push_back(area); }
};

// Threads of this process that the image library's pool started.
int PooledThreads() {
    int count = 0;
    // Linux lists each thread of the process as a directory here, with its name in `comm`. That
    // name is cut to 15 characters, so a part of it is searched for. A thread that ends during the
    // walk leaves `name` empty and is not counted.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name.find("pooled") != std::string::npos) ++count;
    }
    return count;
}

class MainDlgTest : public InstallTest {
protected:
    void SetUp() override {
        install.installShippedHistory();
        InstallShippedSkins(install);
        ASSERT_TRUE(WriteFirstStartSettings());
        ASSERT_TRUE(KB_SetRegSZ(HKEY_LOCAL_MACHINE, kLottoInfoKey, u"LuckyNumber", u"03,14,27,33,41,45"));
    }
};

}  // namespace

TEST_F(MainDlgTest, OnlyWhereThePenIsLiftedCounts) {
    for (int f : {1, 2}) {
        SCOPED_TRACE(f);
        ScopedScreen screen(f);
        ASSERT_TRUE(LoadSkinImages());
        WatchedMainDlg dlg;
        ASSERT_TRUE(dlg.Create());

        // down in area 1: its pressed image shows; lifted in area 2: area 2's action
        dlg.OnLButtonDown(QPoint(200 * f, 80 * f));
        EXPECT_EQ(dlg.PressedArea(), 1);
        SaveScreenshot(dlg, f == 1 ? "main_qvga_pressed" : "main_vga_pressed");
        QImage picture = dlg.RenderPicture();
        // Area 1's picture is 82 by 32 at (153, 68), doubled for f = 2. The skin image is
        // converted because QImage treats images of different formats as unequal.
        EXPECT_EQ(picture.copy(153 * f, 68 * f, 82 * f, 32 * f),
                  SkinQImage(SkinMenuView).convertToFormat(QImage::Format_RGB32));
        dlg.OnLButtonUp(QPoint(200 * f, 120 * f));
        // The pen went down in area 1, yet only area 2 is reported: the place of the lift decides,
        // not the place of the press.
        EXPECT_EQ(dlg.actions, std::vector<int>{2});
        EXPECT_EQ(dlg.PressedArea(), -1);

        // the left edge of an area is outside it
        dlg.actions.clear();
        // Column 153 is where area 1's picture starts, yet a pen there presses nothing, so the
        // picture reaches one column further left than the area that reacts.
        dlg.OnLButtonDown(QPoint(153 * f, 120 * f));
        EXPECT_EQ(dlg.PressedArea(), -1);
        dlg.OnLButtonUp(QPoint(153 * f, 120 * f));
        // pressed inside, lifted outside every area: nothing
        dlg.OnLButtonDown(QPoint(200 * f, 20 * f));
        EXPECT_EQ(dlg.PressedArea(), 0);
        dlg.OnLButtonUp(QPoint(60 * f, 20 * f));
        EXPECT_TRUE(dlg.actions.empty());
        dlg.DestroyWindow();
    }
}

// The home screen's pictures are put together and shown without a conversion that the
// image library would spread over a pool of threads (which stays for the rest of the run),
// at rest, pressed and turned.
TEST_F(MainDlgTest, PaintsWithoutStartingAThreadPool) {
    for (platform::ScreenSize size : {platform::ScreenSize{480, 640}, platform::ScreenSize{800, 480}}) {
        platform::SetScreenSize(size);
        ASSERT_TRUE(LoadSkinImages());
        WatchedMainDlg dlg;
        ASSERT_TRUE(dlg.Create());
        EXPECT_FALSE(dlg.grab().isNull());
        // Measured from the right edge, so the same press works at both widths: x is 460 on the
        // upright screen and 780 on the turned one.
        dlg.OnLButtonDown(QPoint(dlg.width() - 20, 80));
        EXPECT_FALSE(dlg.grab().isNull());
        dlg.DestroyWindow();
    }
    // The screen size outlives this test, so it is put back for those that run after it.
    platform::SetScreenSize({480, 640});
    // Counts threads of the whole process, so a pool started by an earlier test in the same run
    // would show up here too.
    EXPECT_EQ(PooledThreads(), 0);
}

TEST_F(MainDlgTest, MenuBarCommands) {
    ASSERT_TRUE(LoadSkinImages());
    UiSeams seams;
    std::vector<std::u16string> opened;
    // The hook is entered again for each dialog a home command opens. Every branch closes its
    // dialog, so TriggerCommand can return and the loop can go on to the next command; exit comes
    // last because it ends home itself.
    seams.OnModal([&](Dialog& d) {
        if (auto* main = dynamic_cast<CMainDlg*>(&d)) {
            SaveScreenshot(d, "main_screen_vga");
            ASSERT_NE(main->GetMenuBar(), nullptr);
            EXPECT_EQ(main->GetMenuBar()->TopLevelTexts(), (std::vector<std::u16string>{u"파일", u"도구"}));
            for (UINT id : {ID_TOOLS_SETTINGS, ID_TOOLS_FILTER_SETTINGS, ID_TOOLS_ABOUT})
                EXPECT_TRUE(main->GetMenuBar()->TriggerCommand(id));
            EXPECT_TRUE(main->GetMenuBar()->TriggerCommand(ID_FILE_EXIT));
        } else if (dynamic_cast<COptionSheet*>(&d)) {
            opened.push_back(u"settings");
            d.EndDialog(platform::ui::IDCANCEL);
        } else if (dynamic_cast<COptionVerifyFilterRangeDlg*>(&d)) {
            opened.push_back(u"filter ranges");
            EXPECT_TRUE(d.GetMenuBar()->TriggerCommand(ID_FILTER_RANGE_CLOSE));
        } else if (dynamic_cast<CVersionInfoDlg*>(&d)) {
            opened.push_back(u"about");
            SaveScreenshot(d, "about_box");
            EXPECT_NE(d.GetDlgItem(IDC_VERSIONINFO_ICON), nullptr);
            ASSERT_NE(d.GetMenuBar(), nullptr);
            EXPECT_TRUE(d.GetMenuBar()->TriggerCommand(ID_VERSIONINFO_CLOSE));
        }
    });
    CMainDlg dlg;
    EXPECT_EQ(dlg.DoModal(), platform::ui::IDOK);  // "종료" closes the home screen
    EXPECT_EQ(opened, (std::vector<std::u16string>{u"settings", u"filter ranges", u"about"}));
    // Leaving through the menu asks nothing, unlike Escape on home, which puts up a question
    // first.
    EXPECT_TRUE(seams.boxes.empty());
}

TEST_F(MainDlgTest, AboutBoxBandFadesLighterTowardsTheTop) {
    for (int f : {1, 2}) {
        SCOPED_TRACE(f);
        ScopedScreen screen(f);
        CVersionInfoDlg about;
        ASSERT_TRUE(about.Create());
        QImage shot = about.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int x = shot.width() - 2;  // right of every text
        for (int k : {0, 11, 23}) {
            COLORREF want = KB_GetFadedColor(k, RGB(181, 218, 255));
            // Strip 0 is the lowest of 24 and strip 23 the top one, each `f` pixels high; f / 2
            // picks a row inside the strip. With f = 2, strip 0 is read at y = 47 and strip 23 at
            // y = 1.
            QRgb got = shot.pixel(x, (23 - k) * f + f / 2);
            // QRgb and COLORREF keep red and blue in opposite places, so the colour is rebuilt
            // channel by channel before comparing.
            EXPECT_EQ(RGB(qRed(got), qGreen(got), qBlue(got)), want) << "strip " << k;
        }
        EXPECT_EQ(about.GetDlgItem(IDC_VERSIONINFO_ICON)->geometry(), QRect(5 * f, 15 * f, 32 * f, 32 * f));
        about.DestroyWindow();
    }
}
