// Dialog and page frames: the blue scheme's colours, the window modes, drag, menu bars.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "controls/CKRC_ColorDialog.h"
#include "controls/CKRC_PropertyPageEx.h"
#include "controls/CKRC_PropertySheetEx.h"
#include "platform/ui/MenuBar.h"
#include "support/KitSupport.h"

using namespace platform::ui;

namespace {

const COLORREF kBlue = RGB(0, 105, 210);
const COLORREF kTitleText = RGB(223, 239, 255);
const COLORREF kBack = RGB(140, 198, 255);

// The settings are read, changed in part and written back, so fields not named here keep their
// defaults. The popup size is scaled and comes to 150 x 100 at factor 1, the size the border test
// measures against.
class SchemeDlg : public CKRC_ColorDialog {
public:
    explicit SchemeDlg(bool fullScreen, DWORD decoration, std::u16string title = u"번호조합") : CKRC_ColorDialog(109) {
        ColorDialogSettings s;
        GetColorSettings(s);
        s.fullScreen = fullScreen;
        s.decoration = decoration;
        s.titleColor = kBlue;
        s.titleTextColor = kTitleText;
        s.borderColor = kBlue;
        s.backColor = kBack;
        s.staticColors.textColor = kBlue;
        s.staticColors.brushColor = kBack;
        SetSettingsTitle(s.title, title);
        SetColorSettings(s);
        SetPopupSize(QSize(Scale(150), Scale(100)));
    }
};

// Registration runs as the initialiser of a namespace-scope constant, so the menu exists before
// the first test starts. The dialogs and pages below share it under id 9901.
const bool kMenu = RegisterMenuResource(
    9901, {Popup(u"파일",
                 {Item(u"종료", 32780), Separator(), Popup(u"설정", {Item(u"기본설정", 32782)}), Item(u"정보", 32784)}),
           Item(u"닫기", 32813)});

}  // namespace

TEST(Frames, TitleBandStripsFollowTheFadeAtBothFactors) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{240, 320}, Case{480, 640}}) {
        ScreenScope screen(c.w, c.h);
        const int f = Factor();
        SchemeDlg dlg(true, kDecorationTitle);
        ASSERT_TRUE(dlg.Create());
        const QImage img = Render(dlg);
        ASSERT_EQ(img.size(), QSize(c.w, c.h));
        const int band = 24 * f;
        const int x = c.w - 3;  // right of the title text
        // Strip k covers f rows ending k*f rows above the band's bottom.
        EXPECT_PIXEL(img, x, band - 1, kBlue);
        // At factor 1 this is the same row as the check above; at factor 2 it is the other row of
        // the lowest strip, which shows that a strip has one colour over all its f rows.
        EXPECT_PIXEL(img, x, band - f, kBlue);
        EXPECT_PIXEL(img, x, band - 1 - f, RGB(6, 109, 211));        // 3 %
        EXPECT_PIXEL(img, x, band - 1 - 10 * f, RGB(74, 149, 223));  // 30 %
        EXPECT_PIXEL(img, x, band, kBack);                           // below the band
        // The title starts at 8 f: no title-text pixel left of it, some after it.
        EXPECT_FALSE(HasPixel(img, QRect(0, 0, 8 * f, band), kTitleText));
        EXPECT_TRUE(HasPixel(img, QRect(8 * f, 0, 60 * f, band), kTitleText));
        dlg.DestroyWindow();
    }
}

// No colour settings are made here, so neither a band nor a border may appear. A coarse grid of
// samples stands for the whole picture, and the first wrong pixel ends the test.
TEST(Frames, DefaultSettingsShowOnlyTheStaticBackground) {
    ScreenScope screen(240, 320);
    CKRC_ColorDialog dlg(102);
    ASSERT_TRUE(dlg.Create());
    const QImage img = Render(dlg);
    const COLORREF white = GetSysColor(SysColor::StaticBack);
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 5) ASSERT_EQ(PixelAt(img, x, y), white) << x << "," << y;
}

TEST(Frames, PopupBorderLiesUnderTheBandAndHalfOfItShows) {
    ScreenScope screen(240, 320);
    SchemeDlg dlg(false, kDecorationTitle | kDecorationBorder);
    ASSERT_TRUE(dlg.Create());
    const QImage img = Render(dlg);
    ASSERT_EQ(img.size(), QSize(150, 100));
    // Pen 8 wide centred on the edges: 4 pixels inside.
    EXPECT_PIXEL(img, 3, 60, kBlue);
    EXPECT_PIXEL(img, 4, 60, kBack);
    EXPECT_PIXEL(img, 146, 60, kBlue);
    EXPECT_PIXEL(img, 145, 60, kBack);
    EXPECT_PIXEL(img, 60, 96, kBlue);
    EXPECT_PIXEL(img, 60, 95, kBack);
    // The band is drawn over the border where they meet.
    EXPECT_PIXEL(img, 1, 10, PixelAt(img, 100, 10));
    // Row 2 lies high in the band, where the fade is already lighter than the border's blue. Plain
    // blue here would mean that the border was drawn on top.
    EXPECT_NE(PixelAt(img, 1, 2), kBlue);
}

TEST(Frames, PopupIsDraggedByItsBandOnly) {
    ScreenScope screen(240, 320);
    SchemeDlg popup(false, kDecorationTitle | kDecorationBorder);
    ASSERT_TRUE(popup.Create());
    const QPoint start = popup.pos();
    // y = 10 is inside the 24-pixel band, so the popup follows the pointer by the same 20 pixels
    // each way.
    QTest::mousePress(&popup, Qt::LeftButton, {}, QPoint(60, 10));
    QTest::mouseMove(&popup, QPoint(80, 30));
    QTest::mouseRelease(&popup, Qt::LeftButton, {}, QPoint(80, 30));
    EXPECT_EQ(popup.pos() - start, QPoint(20, 20));

    const QPoint moved = popup.pos();
    QTest::mousePress(&popup, Qt::LeftButton, {}, QPoint(60, 50));  // below the band
    QTest::mouseMove(&popup, QPoint(90, 70));
    QTest::mouseRelease(&popup, Qt::LeftButton, {}, QPoint(90, 70));
    EXPECT_EQ(popup.pos(), moved);

    // The press is on the band again, but a full-screen dialog has to stay where it is.
    SchemeDlg full(true, kDecorationTitle);
    ASSERT_TRUE(full.Create());
    const QPoint fullStart = full.pos();
    QTest::mousePress(&full, Qt::LeftButton, {}, QPoint(60, 10));
    QTest::mouseMove(&full, QPoint(80, 40));
    QTest::mouseRelease(&full, Qt::LeftButton, {}, QPoint(80, 40));
    EXPECT_EQ(full.pos(), fullStart);
}

TEST(Frames, MenuBarOnlyForFullScreenDialogs) {
    ScreenScope screen(240, 320);
    SchemeDlg full(true, 0);
    ASSERT_TRUE(full.Create());
    EXPECT_TRUE(full.CreateMenuBar(9901));
    ASSERT_NE(full.GetMenuBar(), nullptr);
    // The bar takes the lowest 26 rows and the client area ends where it begins, at 320 - 26 =
    // 294, so controls laid out in the client area are not covered.
    EXPECT_EQ(full.GetMenuBar()->geometry(), QRect(0, 320 - 26, 240, 26));
    EXPECT_EQ(full.GetClientRect(), QRect(0, 0, 240, 320 - 26));
    // Commands are listed depth first: 32782 from the submenu stands between its neighbours, and
    // separators and popup titles add no entry.
    EXPECT_EQ(full.GetMenuBar()->Commands(), (std::vector<UINT>{32780, 32782, 32784, 32813}));
    EXPECT_TRUE(full.GetMenuBar()->EnableCommand(32782, false));
    EXPECT_FALSE(full.GetMenuBar()->TriggerCommand(32782));  // disabled items do nothing
    EXPECT_EQ(full.GetMenuBar()->TopLevelTexts(), (std::vector<std::u16string>{u"파일", u"닫기"}));
    EXPECT_FALSE(full.CreateMenuBar(4242));  // no such menu

    SchemeDlg popup(false, 0);
    ASSERT_TRUE(popup.Create());
    // The call succeeds for a popup although no bar is made, so callers have to test GetMenuBar
    // for null and cannot go by the return value.
    EXPECT_TRUE(popup.CreateMenuBar(9901));
    EXPECT_EQ(popup.GetMenuBar(), nullptr);
    EXPECT_TRUE(popup.GetStyle() & kPopupStyleBit);
}

namespace {
// Records each command that reaches the dialog, in order. The menu and the label are created in
// OnInitDialog, so they can be used only once the dialog has started.
class CommandDlg : public CKRC_ColorDialog {
public:
    std::vector<UINT> commands;
    CommandDlg() : CKRC_ColorDialog(104) {}
    BOOL OnInitDialog() override {
        CKRC_ColorDialog::OnInitDialog();
        CreateMenuBar(9901);
        CreateControl<QLabel>(1003, ScaleRect(5, 30, 200, 20), QStringLiteral("업데이트정보 : "));
        return TRUE;
    }
    void OnCommand(UINT id, Notify code) override {
        commands.push_back(id);
        // Ending the dialog here is what makes DoModal return IDCANCEL in the test below.
        if (id == 32813) EndDialog(IDCANCEL);
        CKRC_ColorDialog::OnCommand(id, code);
    }
};
}  // namespace

TEST(Frames, MenuCommandsReachTheDialogAndControlsAreFoundById) {
    ScreenScope screen(240, 320);
    CommandDlg dlg;
    // The hook runs inside DoModal, the only time at which the label and the menu bar exist. The
    // cast needs no check because this test opens no other dialog.
    Dialog::SetModalHook([](Dialog& d) {
        auto& c = static_cast<CommandDlg&>(d);
        EXPECT_EQ(c.GetDlgItemText(1003), u"업데이트정보 : ");
        c.SetDlgItemText(1003, u"이미 최신정보로 업데이트되어 있습니다.");
        EXPECT_EQ(c.GetDlgItemAs<QLabel>(1003)->text(), QStringLiteral("이미 최신정보로 업데이트되어 있습니다."));
        // Static colours of the scheme reach the label.
        EXPECT_EQ(c.GetDlgItem(1003)->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        // This command is only recorded and leaves the dialog open, so the closing command after
        // it still finds its target.
        EXPECT_TRUE(c.GetMenuBar()->TriggerCommand(32784));
        EXPECT_TRUE(c.GetMenuBar()->TriggerCommand(32813));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    Dialog::SetModalHook(nullptr);
    EXPECT_EQ(dlg.commands, (std::vector<UINT>{32784, 32813}));
    EXPECT_EQ(dlg.GetDlgItem(1003), nullptr);  // the window and its controls are gone
}

namespace {
// Counts its own starts, so the test can tell a page being shown again from one being initialised
// again.
class TestPage : public CKRC_ColorPropertyPage {
public:
    int starts = 0;
    TestPage(UINT id, std::u16string caption) : CKRC_ColorPropertyPage(id, caption) {
        ColorPageSettings s;
        GetColorSettings(s);
        s.decoration = kDecorationTitle;
        s.titleColor = kBlue;
        s.titleTextColor = kTitleText;
        s.backColor = RGB(181, 218, 255);
        SetSettingsTitle(s.title, caption);
        SetColorSettings(s);
    }
    BOOL OnInitDialog() override {
        ++starts;
        CreateMenuBar(9901);
        return TRUE;
    }
    void OnCommand(UINT id, Notify code) override {
        // A page does not end the modal run itself; it presses the sheet's cancel button, and the
        // sheet's DoModal then returns IDCANCEL.
        if (id == 32813) GetParentSheet()->PressButton(PropertySheet::kPressCancel);
    }
};
}  // namespace

TEST(Frames, SheetStartsPagesWhenFirstShownAndCancelsFromAPage) {
    ScreenScope screen(240, 320);
    TestPage first(122, u"번호중복통계"), second(118, u"합산통계");
    // The sheet is given pointers to the two pages. They are declared before it and so are
    // destroyed after it.
    CKRC_PropertySheetEx sheet(u"통계보기");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    Dialog::SetModalHook([&](Dialog&) {
        EXPECT_EQ(first.starts, 1);
        EXPECT_EQ(second.starts, 0);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        const QImage img = Render(first);
        EXPECT_PIXEL(img, 230, 23, kBlue);  // page band, faded upwards
        // Row 23 is the lowest of the 24-pixel band and row 13 lies ten strips higher, with the
        // same faded colour as in a dialog's band.
        EXPECT_PIXEL(img, 230, 13, RGB(74, 149, 223));
        EXPECT_PIXEL(img, 230, 30, RGB(181, 218, 255));
        EXPECT_EQ(first.geometry(), sheet.PageRect());
        // The page's menu bar lies on the sheet below the tabs: the whole page is client area.
        EXPECT_EQ(first.GetMenuBar()->parentWidget(), &sheet);
        EXPECT_EQ(first.GetClientRect(), QRect(QPoint(0, 0), sheet.PageRect().size()));
        ASSERT_TRUE(sheet.SetActivePage(1));
        EXPECT_EQ(second.starts, 1);
        // Going back and forth must not start a page twice, so both counts stay at 1 afterwards.
        ASSERT_TRUE(sheet.SetActivePage(0));
        ASSERT_TRUE(sheet.SetActivePage(1));
        EXPECT_EQ(first.starts, 1);
        EXPECT_EQ(second.starts, 1);
        ASSERT_NE(second.GetMenuBar(), nullptr);
        // Each page has its own bar, and only the active page's bar may be visible; otherwise two
        // bars would compete for the same place on the sheet.
        EXPECT_TRUE(second.GetMenuBar()->isVisible());
        EXPECT_FALSE(first.GetMenuBar()->isVisible());
        EXPECT_TRUE(second.GetMenuBar()->TriggerCommand(32813));
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    Dialog::SetModalHook(nullptr);
}

namespace {
class EditDlg : public CKRC_ColorDialog {
public:
    std::vector<std::pair<UINT, Notify>> seen;
    EditDlg() : CKRC_ColorDialog(107) {}
    BOOL OnInitDialog() override {
        CKRC_ColorDialog::OnInitDialog();
        CreateControl<QLineEdit>(1040, ScaleRect(5, 30, 100, 20));
        CreateControl<QLineEdit>(1041, ScaleRect(5, 60, 100, 20));
        return TRUE;
    }
    void OnCommand(UINT id, Notify code) override {
        // Only the two edits are recorded, so other commands cannot disturb the exact sequence
        // compared below.
        if (id == 1040 || id == 1041) seen.emplace_back(id, code);
        CKRC_ColorDialog::OnCommand(id, code);
    }
};
}  // namespace

TEST(Frames, EditsReportTextAndFocusChanges) {
    ScreenScope screen(240, 320);
    // The dialog is made on the heap so that the test can choose the moment of its deletion, while
    // notices are still waiting.
    auto* dlg = new EditDlg;
    ASSERT_TRUE(dlg->Create());
    // Without an active window Qt would send the edits no focus events.
    QApplication::setActiveWindow(dlg);
    dlg->GetDlgItem(1040)->setFocus();
    dlg->SetDlgItemText(1040, u"123");
    dlg->GetDlgItem(1041)->setFocus();
    QApplication::processEvents();
    // The text change comes first although the focus was set before it: changes are reported at
    // once, while focus notices wait in the queue until events are processed.
    const std::vector<std::pair<UINT, Notify>> expected = {
        {1040, Notify::Change}, {1040, Notify::SetFocus}, {1040, Notify::KillFocus}, {1041, Notify::SetFocus}};
    EXPECT_EQ(dlg->seen, expected);
    // Destroying the dialog with a focused edit and queued focus notices is safe.
    dlg->GetDlgItem(1040)->setFocus();
    delete dlg;
    // Gives notices still queued for the deleted dialog a chance to run; they must not reach it
    // any more.
    QApplication::processEvents();
}
