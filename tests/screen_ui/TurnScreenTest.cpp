// Turning the screen while screens are open: every open window takes the turned screen
// and lays its controls out again; the home screen switches to its landscape layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <vector>

#include "KRCBL.h"
#include "app/ui/CMainDlg.h"
#include "app/ui/COptionVerifyFilterRangeDlg.h"
#include "app/ui/SingleInstance.h"
#include "combination/FilterPower.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "controls/CKRC_EditEx.h"
#include "controls/KitLayout.h"
#include "platform/Screen.h"
#include "platform/ui/Dialog.h"
#include "statistics/ui/CViewStatisticsSheet.h"
#include "support/SkinFixture.h"
#include "support/UiSeams.h"
#include "update/ui/CViewLottoInfoDlg.h"

using platform::ui::Dialog;

namespace {

// Turns the screen while windows are open and checks that they take the new size and place their
// controls anew. A turn comes from TurnScreen(), from Ctrl+R or from a second start of the
// program, and widget geometry is compared before and after it. Distances are written in base
// units times the factor f, which is 1 on the 240-wide screen and 2 on the 480-wide one. Other
// tests create a dialog afresh on each size and check that its rows and texts fit. The screen size
// is shared by the whole process, so it is set before a window is created and put back afterwards.
class WatchedMainDlg : public CMainDlg {
public:
    std::vector<int> actions;

protected:
    // Takes the place of the main screen's own action, so a tap leaves the area's number and opens
    // no dialog.
    void OnAreaAction(int area) override { actions.push_back(area); }
};

class TurnScreenTest : public InstallTest {
protected:
    void SetUp() override {
        install.installShippedHistory();
        InstallShippedSkins(install);
        ASSERT_TRUE(WriteFirstStartSettings());
    }
    // The size outlives the test that set it; without this the next test would start on a turned
    // or smaller screen.
    void TearDown() override { platform::SetScreenSize({480, 640}); }
};

}  // namespace

TEST_F(TurnScreenTest, AnOpenDialogOverTheHomeScreenLaysItselfOutAgain) {
    for (platform::ScreenSize start : {platform::ScreenSize{240, 320}, platform::ScreenSize{480, 640}}) {
        platform::SetScreenSize(start);
        const int f = platform::ui::Factor();
        SCOPED_TRACE(f);
        // Loaded again in each round, after the size is set, since the pictures are needed at the
        // factor of that screen.
        ASSERT_TRUE(LoadSkinImages());
        WatchedMainDlg home;
        ASSERT_TRUE(home.Create());
        // The addresses are compared: Layout() refers to one of two fixed layouts, and a turn
        // switches between them.
        EXPECT_EQ(&home.Layout(), &kMainLayoutPortrait);

        UiSeams seams;
        std::vector<QRect> portraitRects, landscapeRects;
        const std::vector<UINT> ids = {IDC_LOTTOINFO_PREV, IDC_LOTTOINFO_NEXT,  IDC_LOTTOINFO_GROUP,
                                       IDC_LOTTOINFO_LIST, IDC_STOREINFO_GROUP, IDC_STOREINFO_LIST};
        // Shows that the handler ran to its end. Without it the test could pass with no dialog
        // opened at all.
        bool checked = false;
        seams.OnModal([&](Dialog& dlg) {
            // A cast to a reference throws when another dialog was opened, so no check for null is
            // needed.
            auto& details = dynamic_cast<CViewLottoInfoDlg&>(dlg);
            for (UINT id : ids) portraitRects.push_back(details.GetDlgItem(id)->geometry());
            platform::ui::TurnScreen();
            // Width and height change places: a 480x640 start gives windows of 640x480, both for
            // the dialog and for the home screen under it.
            EXPECT_EQ(details.size(), QSize(start.height, start.width));
            EXPECT_EQ(home.size(), QSize(start.height, start.width));
            // the details: the tiers beside the stores, inside the client, every tier row shown
            const QRect client = details.GetClientRect();
            const QRect tiers = details.GetDlgItem(IDC_LOTTOINFO_GROUP)->geometry();
            const QRect stores = details.GetDlgItem(IDC_STOREINFO_GROUP)->geometry();
            EXPECT_TRUE(client.contains(tiers) && client.contains(stores));
            EXPECT_EQ(tiers.left(), 5 * f);
            // QRect::right() is the last pixel inside for both rectangles, so the difference is
            // the bare gap, with no correction by one.
            EXPECT_EQ(client.right() - stores.right(), 5 * f);
            EXPECT_LT(tiers.right(), stores.left());
            EXPECT_EQ(tiers.top(), stores.top());
            EXPECT_TRUE(tiers.contains(details.GetDlgItem(IDC_LOTTOINFO_LIST)->geometry()));
            EXPECT_TRUE(stores.contains(details.GetDlgItem(IDC_STOREINFO_LIST)->geometry()));
            auto* tierList = details.GetDlgItemAs<platform::ui::ListCtrl>(IDC_LOTTOINFO_LIST);
            EXPECT_GE(tierList->GetCountPerPage(), 5);
            EXPECT_EQ(details.GetDlgItem(IDC_LOTTOINFO_NEXT)->geometry().right(), details.GetClientRect().right());
            for (UINT id : ids) landscapeRects.push_back(details.GetDlgItem(id)->geometry());
            // turned back: the portrait layout again
            platform::ui::TurnScreen();
            // Coming back has to give the very same rectangles, so a layout that starts from the
            // current geometry and drifts with each turn would fail here.
            for (size_t i = 0; i < ids.size(); ++i)
                EXPECT_EQ(details.GetDlgItem(ids[i])->geometry(), portraitRects[i]) << ids[i];
            // The third turn leaves the screen landscape, which the checks of the home screen
            // after DoModal() depend on.
            platform::ui::TurnScreen();
            checked = true;
            details.EndDialog(platform::ui::IDCANCEL);
        });
        CViewLottoInfoDlg details(&home);
        details.DoModal();
        ASSERT_TRUE(checked);
        // The checks against the portrait rectangles would also pass if no control ever moved;
        // this rules that out.
        EXPECT_NE(portraitRects, landscapeRects);

        // the home screen below it has turned too: landscape areas, picture centred
        EXPECT_EQ(&home.Layout(), &kMainLayoutLandscape);
        const int left = home.PictureLeft();
        // After the turn the old height is the width. From 480x640 that is (640 - 480) / 2 = 80,
        // from 240x320 it is (320 - 240) / 2 = 40.
        EXPECT_EQ(left, (start.height - 240 * f) / 2);
        for (int area = 0; area < kMainAreaCount; ++area) {
            const MainHitArea& a = kMainLayoutLandscape.areas[area];
            const QRect r = home.AreaRect(area);
            // The layout gives edges and QRect takes a size, so width and height are differences.
            // Only the horizontal place is shifted by the centred picture.
            EXPECT_EQ(r, QRect(left + a.left * f, a.top * f, (a.right - a.left) * f, (a.bottom - a.top) * f)) << area;
            EXPECT_TRUE(home.GetClientRect().contains(r)) << area;
            home.OnLButtonDown(r.center());
            home.OnLButtonUp(r.center());
        }
        // One tap in the middle of each area, and each gives its own number once, so no area
        // covers the middle of another.
        EXPECT_EQ(home.actions, (std::vector<int>{0, 1, 2, 3, 4}));
        // the picture fills the client height it was made for
        EXPECT_EQ(home.RenderPicture().size(), QSize(240 * f, 214 * f));
        EXPECT_LE(214 * f, home.GetClientRect().height());
        home.DestroyWindow();
    }
}

TEST_F(TurnScreenTest, ControlAndRTurnsTheScreenAndTheSheetsPagesFollow) {
    platform::SetScreenSize({480, 800});
    // Declared before the sheet, which is handed its address, so the page is destroyed after the
    // sheet.
    CAddingUpAllNumberPage sum;
    CViewStatisticsSheet sheet(u"통계보기");
    sheet.AddPage(&sum);
    ASSERT_TRUE(sheet.Create());
    CStatisticsPage* page = &sum;
    const UINT list = page->Ids().list;
    const int before = page->GetDlgItem(list)->geometry().width();
    // Upright the list ends 24f above the page less its 5f margin (f = 2), the page reaching
    // down to the tabs in either orientation.
    EXPECT_EQ(page->GetDlgItem(list)->geometry().bottom() + 1, sheet.PageRect().height() - 58);

    QKeyEvent press(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier);
    // sendEvent() delivers the key before it returns, so the turn is done when the next line looks
    // at the size.
    QApplication::sendEvent(&sheet, &press);
    EXPECT_EQ(platform::GetScreenSize().width, 800);
    EXPECT_EQ(sheet.size(), QSize(800, 480));
    EXPECT_EQ(page->size(), sheet.PageRect().size());
    const QRect r = page->GetDlgItem(list)->geometry();
    // With f = 2 the margin of 5f is 10 on each side, 20 in all.
    EXPECT_EQ(r.width(), 800 - 20) << "the list spans the page less 5f on each side";
    // turned: down to the page's margin, the bonus switch beside the rounds
    EXPECT_EQ(r.bottom() + 1, sheet.PageRect().height() - 10);
    EXPECT_EQ(page->GetDlgItem(page->Ids().check)->geometry().top(), page->GetDlgItem(page->Ids().secondCombo)->geometry().top());
    EXPECT_GT(r.width(), before);
    EXPECT_TRUE(page->GetClientRect().contains(r));
    sheet.DestroyWindow();
}

TEST_F(TurnScreenTest, ASecondStartWithRotateTurnsTheRunningInstance) {
    // The install's own root is part of the name, so the three instances here meet each other and
    // not a program started from another directory.
    SingleInstance first("turn-test-" + install.nativeRoot());
    ASSERT_TRUE(first.Acquire());
    int turns = 0, raises = 0;
    first.SetTurnScreenHandler([&] { ++turns; });
    first.SetActivationHandler([&] { ++raises; });

    SingleInstance second("turn-test-" + install.nativeRoot());
    // The name is taken, so Acquire() fails, but the running instance still receives the request
    // passed along. Without an argument, as in the third start, the request is to come to the
    // front.
    EXPECT_FALSE(second.Acquire(SingleInstance::kTurnScreen));
    SingleInstance third("turn-test-" + install.nativeRoot());
    EXPECT_FALSE(third.Acquire());
    // The requests reach the first instance through the event loop, so events are processed until
    // both have come, for five seconds at most.
    QElapsedTimer timer;
    timer.start();
    while ((turns < 1 || raises < 1) && timer.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // One each: a request to turn does not raise the window as well, nor the other way round.
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(raises, 1);
}

TEST_F(TurnScreenTest, TheRangeScreenKeepsItsRowsApartOnEveryScreen) {
    struct Screen {
        int w, h;
    } screens[] = {{240, 320}, {480, 640}, {320, 240}, {640, 480}, {240, 240}, {800, 480}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        platform::SetScreenSize({s.w, s.h});
        COptionVerifyFilterRangeDlg dlg;
        ASSERT_TRUE(dlg.Create());
        const QRect client = dlg.GetClientRect();
        // the list, the guide, the value row, the power line and the reset button: each
        // inside the client area, none over another
        const std::vector<UINT> ids = {
            IDC_RANGE_FILTER_LIST, IDC_RANGE_GUIDE,  IDC_RANGE_PLUSMINUS,   IDC_RANGE_FIRST, IDC_RANGE_FIRST_SPIN,
            IDC_RANGE_TILDE,       IDC_RANGE_SECOND, IDC_RANGE_SECOND_SPIN, IDC_RANGE_POWER, IDC_RANGE_RESET};
        for (size_t i = 0; i < ids.size(); ++i) {
            const QRect a = dlg.GetDlgItem(ids[i])->geometry();
            EXPECT_TRUE(client.contains(a)) << ids[i];
            EXPECT_GE(a.height(), 20 * platform::ui::Factor()) << ids[i];
            // Each pair is looked at once, ten controls giving 45 pairs. Rectangles that only
            // touch do not intersect.
            for (size_t k = i + 1; k < ids.size(); ++k)
                EXPECT_FALSE(a.intersects(dlg.GetDlgItem(ids[k])->geometry())) << ids[i] << " over " << ids[k];
        }
        dlg.DestroyWindow();
    }
}

TEST_F(TurnScreenTest, TheRangeScreensPowerLineFitsItsBoxOnEveryScreen) {
    const struct {
        int w, h;
    } screens[] = {{240, 320}, {480, 640}, {480, 800}, {320, 240}, {640, 480}, {240, 240}, {800, 480}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        platform::SetScreenSize({s.w, s.h});
        COptionVerifyFilterRangeDlg dlg;
        ASSERT_TRUE(dlg.Create());
        const QRect client = dlg.GetClientRect();
        auto* power = dlg.GetDlgItemAs<QLabel>(IDC_RANGE_POWER);
        ASSERT_NE(power, nullptr);
        // The stored tolerance's line, then the longer one with the mark of a tolerance
        // that keeps nearly every set: all of it inside the label, the label clear of the
        // value row and the reset button.
        for (const QString& value : {QString(), QStringLiteral("99")}) {
            if (!value.isEmpty()) dlg.GetDlgItemAs<CKRC_EditEx>(IDC_RANGE_FIRST)->setText(value);
            QElapsedTimer timer;
            timer.start();
            // The power is worked out in the background, and until it is there the label does not
            // hold the text to be measured. A calculation still open after 20 seconds fails the
            // test below.
            while (dlg.PowerPending() && timer.elapsed() < 20000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            ASSERT_FALSE(dlg.PowerPending());
            const QString text = power->text();
            SCOPED_TRACE(text.toStdString());
            // The mark has to appear with 99 and must be missing with the stored tolerance.
            EXPECT_EQ(text.contains(platform::ui::Q(kNoPowerText)), !value.isEmpty());
            // Measures the wrapped text at the label's real width but with almost unlimited
            // height, so the result is the height the text needs and not the height it was given.
            const QRect need = QFontMetrics(power->font())
                                   .boundingRect(QRect(0, 0, power->width(), 100000),
                                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
            EXPECT_LE(need.width(), power->width());
            EXPECT_LE(need.height(), power->height());
            EXPECT_TRUE(client.contains(power->geometry()));
            // The neighbours the label could run into: the value row and the reset button.
            for (UINT id : {IDC_RANGE_FIRST, IDC_RANGE_FIRST_SPIN, IDC_RANGE_RESET})
                EXPECT_FALSE(power->geometry().intersects(dlg.GetDlgItem(id)->geometry())) << id;
            // beside the narrow screen's reset button each share keeps a line of its own
            if (s.w == 240 && s.h == 240) EXPECT_EQ(text.count(QLatin1Char('\n')), 1) << text.toStdString();
        }
        dlg.DestroyWindow();
    }
}

TEST_F(TurnScreenTest, ListColumnsKeepEveryTextWholeWhenTheListChangesSize) {
    platform::SetScreenSize({240, 320});
    CViewLottoInfoDlg details;
    ASSERT_TRUE(details.Create());
    auto* tiers = details.GetDlgItemAs<CKRC_ColorListCtrl>(IDC_LOTTOINFO_LIST);
    ASSERT_NE(tiers, nullptr);
    // Upright the columns take their shares; turned, and back, no amount loses a digit.
    EXPECT_NEAR(static_cast<double>(tiers->GetColumnWidth(0)) / tiers->ClientWidth(), 0.15, 0.01);
    // Looks at the list upright, turned and upright again, since the turn comes at the end of each
    // round. The last turn leaves the screen landscape, and TearDown() resets it.
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        // Pending layout and paint events are handled first, so the columns are measured at the
        // size the list has now.
        QApplication::processEvents();
        // Only the lists are checked here; the other controls of the dialog are passed over.
        for (const kit::ControlPlace& p : kit::ControlPlaces(details))
            if (qobject_cast<const QTreeWidget*>(p.widget)) EXPECT_TRUE(p.textFits) << p.name.toStdString() << ": " << p.clipped.toStdString();
        platform::ui::TurnScreen();
    }
    details.DestroyWindow();
}
