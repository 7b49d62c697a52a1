// orvek-kit-demo [--screen WxH] [--png FILE] [--box notice|question|sheet]
// Shows each control of the kit on one full-screen dialog in the blue scheme. With --png
// the dialog is rendered once to FILE (works on the offscreen platform) and the program
// ends; otherwise it runs until "닫기". --box shows a message box or a sheet instead.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/ui/MessageBox.h"
#include "controls/CKRC_ColorButton.h"
#include "controls/CKRC_ColorDialog.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "controls/CKRC_ColorProgressCtrl.h"
#include "controls/CKRC_EditEx.h"
#include "controls/CKRC_PropertyPageEx.h"
#include "controls/CKRC_PropertySheetEx.h"
#include "controls/CKRC_SpinButtonCtrlEx.h"
#include "platform/Screen.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

namespace {

// Builds sample windows from the kit's controls and shows one of them, either interactively or as
// a single picture. main reads the options, registers the menu, constructs the demo dialog, a
// message box and a three-page sheet, and then picks one through a Dialog reference. The windows
// fill themselves in OnInitDialog, where they create their controls and attach the shared menu
// bar. Menu choices come back through OnCommand with the ids below. The menu therefore has to be
// registered before a window is shown, and the screen configured before anything is scaled.
constexpr UINT kDemoMenu = 60001;
constexpr UINT kCmdClose = 60002;
constexpr UINT kCmdNotice = 60003;
constexpr UINT kCmdQuestion = 60004;

// A tile for the bar: a vertical fade of the title colour with a light seam.
QImage BarTile() {
    // Sizes are in units times the factor, and the fade divides by the tile's height, so the
    // colours run alike at each factor. At factor 1 the green part goes from 105 in row 0 to 105 +
    // 11 * 60 / 12 = 160 in row 11.
    const int f = Factor();
    QImage tile(8 * f, 12 * f, QImage::Format_RGB32);
    QPainter p(&tile);
    for (int y = 0; y < tile.height(); ++y)
        p.fillRect(0, y, tile.width(), 1, QColor(0, 105 + y * 60 / tile.height(), 210 + y * 40 / tile.height()));
    p.fillRect(tile.width() - f, 0, f, tile.height(), QColor(140, 198, 255));
    return tile;
}

// Positions are in unscaled units for a width of 240: the wide controls start at 5 and are 230
// wide, which leaves 5 free on the right. ScaleRect turns them into screen positions.
class KitDemoDlg : public CKRC_ColorDialog {
public:
    KitDemoDlg() : CKRC_ColorDialog(0) {
        ColorDialogSettings s;
        // The current settings are read first, so fields not assigned below keep their values when
        // the whole struct is written back.
        GetColorSettings(s);
        s.decoration = kDecorationTitle;
        SetSettingsTitle(s.title, u"컨트롤 키트 보기");
        kit::SetBlueTitleBand(s, kit::kLightBackground);
        s.staticColors.textColor = kit::kBlue;
        s.staticColors.brushColor = kit::kLightBackground;
        s.editColors.textColor = kit::kBlue;
        s.editColors.brushColor = kit::kWhite;
        s.buttonColors.textColor = kit::kBlue;
        s.buttonColors.brushColor = kit::kLightBackground;
        SetColorSettings(s);
    }

    BOOL OnInitDialog() override {
        CKRC_ColorDialog::OnInitDialog();
        CreateControl<QLabel>(1001, ScaleRect(5, 28, 230, 16), QStringLiteral("로또 6/45 번호관리 – 키트 컨트롤"));

        CreateControl<QLabel>(1002, ScaleRect(5, 48, 32, 20), QStringLiteral("숫자:"));
        auto* digits = CreateControl<CKRC_EditEx>(1003, ScaleRect(38, 48, 60, 20));
        digits->SetCharClasses(kEditDigits, TRUE);
        digits->setText(QStringLiteral("360"));
        CreateControl<QLabel>(1004, ScaleRect(108, 48, 28, 20), QStringLiteral("범위:"));
        auto* buddy = CreateControl<CKRC_EditEx>(1005, ScaleRect(137, 48, 50, 20));
        buddy->SetCharClasses(kEditDigitsAndPoint, TRUE);
        auto* spin = CreateControl<CKRC_SpinButtonCtrlEx>(1006, ScaleRect(187, 48, 16, 20));
        spin->SetBuddy(buddy);
        // The step of 0.5 is why the buddy edit accepts a point as well as digits, and why one
        // decimal is set: a step up from 12.5 gives 13.0.
        spin->SetRangeAndDelta(1, 99, 0.5);
        spin->SetDecimals(1);
        spin->SetPos(12.5);

        auto* list = CreateControl<CKRC_ColorListCtrl>(1007, ScaleRect(5, 74, 230, 104));
        list->SetExtendedStyle(kListExFullRowSelect | kListExGridLines | kListExCheckBoxes);
        list->InsertColumn(0, u"번호");
        list->InsertColumn(1, u"추첨상태");
        list->SetColumnWidthRatio(0, 0.68);
        list->SetColumnWidthRatio(1, 0.3);
        ListColors lc{kit::kBlue, kit::kEvenRow, kit::kOddRow};
        list->SetListColors(lc);
        HeaderColors hc{kit::kWhite, kit::kHeaderBack, kit::kHeaderBack};
        list->GetColorHeaderCtrl().SetHeaderColors(hc);
        const char16_t* rows[][2] = {{u"03, 11, 19, 24, 38, 42", u"대기"},
                                     {u"01, 07, 13, 22, 31, 45", u"1등 당첨"},
                                     {u"05, 09, 17, 28, 33, 40", u"낙첨"}};
        // The bound must match the number of entries in rows. InsertItem creates the row with its
        // first column, so it has to come before SetItemText fills the second.
        for (int i = 0; i < 3; ++i) {
            list->InsertItem(i, rows[i][0]);
            list->SetItemText(i, 1, rows[i][1]);
        }
        list->SetCheck(1, true);

        auto* bar = CreateControl<CKRC_ColorProgressCtrl>(1008, ScaleRect(5, 184, 230, 14));
        bar->SetBitmap(BarTile());
        bar->SetBorder(true);
        bar->SetBorderColor(kit::kBlue);
        bar->SetRange(0, 30);
        bar->SetStep(1);
        // Twelve steps of 1 on a range of 0 to 30 move the bar by 12/30, or 40 percent.
        for (int i = 0; i < 12; ++i) bar->StepIt();

        struct ButtonSpec {
            UINT id;
            const char* text;
            int x, w;
        };
        const ButtonSpec buttons[] = {{1010, "확인", 5, 52}, {1011, "누름", 61, 52}, {1012, "비활성", 117, 60}};
        for (const ButtonSpec& b : buttons) {
            auto* button = CreateControl<CKRC_ColorButton>(b.id, ScaleRect(b.x, 206, b.w, 24));
            button->setText(QString::fromUtf8(b.text));
            button->SetFaceColor(kit::kBlue);
            button->SetTextColor(kit::kWhite);
            button->SetActiveTextColor(kit::kLightBackground);
        }
        // These ids must match the table above; both buttons are looked up after the loop has
        // created them.
        GetDlgItemAs<CKRC_ColorButton>(1011)->setDown(true);
        GetDlgItemAs<CKRC_ColorButton>(1012)->setEnabled(false);
        RegisterMessageBoxIcons();
        auto* icon = CreateControl<CKRC_ColorButton>(1013, ScaleRect(183, 206, 24, 24));
        icon->SetFaceColor(kit::kBlue);
        // The icon takes 16 units either way: 32 pixels at factor 2, otherwise 16.
        if (Factor() == 2) icon->SetIcon(IDI_MSGBOX_CLOSE_VGA, 32, 32);
        else icon->SetIcon(IDI_MSGBOX_CLOSE_QVGA, 16, 16);

        CreateControl<QLabel>(1014, ScaleRect(5, 236, 230, 52),
                              QStringLiteral("가나다라마바사 아자차카타파하. 긴 문장은 컨트롤 폭에서 줄바꿈됩니다."))
            ->setWordWrap(true);

        CreateMenuBar(kDemoMenu);
        return TRUE;
    }

    // Ids other than the three menu commands go on to the base class, so its own command handling
    // still works. The message box results are not used.
    void OnCommand(UINT id, Notify code) override {
        if (id == kCmdClose) EndDialog(IDCANCEL);
        else if (id == kCmdNotice) ShowMessageBox(u"업데이트가 비정상 종료되었습니다.", MessageBoxNotice);
        else if (id == kCmdQuestion) ShowMessageBox(u"금주의 행운번호를 갱신하시겠습니까?", MessageBoxQuestion);
        else CKRC_ColorDialog::OnCommand(id, code);
    }
};

// A coloured page of a sheet, with a list and a check box.
class DemoPage : public CKRC_ColorPropertyPage {
public:
    DemoPage(UINT id, const std::u16string& caption) : CKRC_ColorPropertyPage(id, caption) {
        ColorPageSettings s;
        GetColorSettings(s);
        s.decoration = kDecorationTitle;
        SetSettingsTitle(s.title, caption);
        kit::SetBlueTitleBand(s, kit::kLightBackground);
        s.staticColors.textColor = kit::kBlue;
        s.staticColors.brushColor = kit::kLightBackground;
        SetColorSettings(s);
    }
    BOOL OnInitDialog() override {
        CreateControl<QCheckBox>(1100, ScaleRect(5, 29, 200, 20), QStringLiteral("보너스번호 포함"));
        // The client height is in pixels, so it is divided by the factor before ScaleRect scales
        // it again. The 60 is the list's top of 54 plus a margin of 6: a height of 480 at factor 2
        // gives 240 units and a list 180 high, ending at 234.
        auto* list =
            CreateControl<CKRC_ColorListCtrl>(1101, ScaleRect(5, 54, 230, GetClientRect().height() / Factor() - 60));
        list->SetExtendedStyle(kListExFullRowSelect | kListExGridLines);
        list->InsertColumn(0, u"회차");
        list->InsertColumn(1, u"합계");
        list->SetColumnWidthRatio(0, 0.5);
        list->SetColumnWidthRatio(1, 0.4);
        list->SetListColors(ListColors{kit::kBlue, kit::kEvenRow, kit::kOddRow});
        list->GetColorHeaderCtrl().SetHeaderColors(HeaderColors{kit::kWhite, kit::kHeaderBack, kit::kHeaderBack});
        for (int i = 0; i < 4; ++i) {
            list->InsertItem(i, platform::ui::U(QString::number(359 - i)));
            list->SetItemText(i, 1, platform::ui::U(QString::number(120 + i * 7)));
        }
        CreateMenuBar(kDemoMenu);
        return TRUE;
    }
    void OnCommand(UINT id, Notify) override {
        // Closing goes through the sheet's cancel button, which ends the whole sheet and not just
        // this page. The page must have been added to a sheet.
        if (id == kCmdClose) GetParentSheet()->PressButton(PropertySheet::kPressCancel);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!platform::ConfigureScreenFromArgs(argc, argv)) {
        std::fprintf(stderr, "%s\n", platform::ScreenSizeRefusal("orvek-kit-demo").c_str());
        return 1;
    }
    std::string png, box;
    // Unknown arguments are skipped, since --screen is in the same list. An option in last place
    // has no value and is ignored; a repeated one takes its last value.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) png = argv[++i];
        else if (std::strcmp(argv[i], "--box") == 0 && i + 1 < argc) box = argv[++i];
    }

    QApplication app(argc, argv);
    InitApplication(app);
    RegisterMenuResource(
        kDemoMenu, {Item(u"닫기", kCmdClose),
                    Popup(u"메시지", {Item(u"알림 상자", kCmdNotice), Separator(), Item(u"질문 상자", kCmdQuestion)})});
    const std::u16string boxText = box == "question"
                                       ? u"업데이트 된 정보를 이용하여 금주의 행운번호를 갱신하시겠습니까?"
                                       : u"검증된 번호를 조합하지 못했습니다. 다시 한 번 번호검증을 실행해 주십시오.";
    CMessageBox messageBox(boxText.c_str(), box == "question" ? MessageBoxQuestion : MessageBoxNotice);
    KitDemoDlg dlg;
    // The sheet is given the pages' addresses. Declared before it, they are destroyed after it.
    DemoPage page1(0, u"합산통계"), page2(0, u"끝수합산통계"), page3(0, u"홀짝비율통계");
    CKRC_PropertySheetEx sheet(u"통계보기");
    sheet.AddPage(&page1);
    sheet.AddPage(&page2);
    sheet.AddPage(&page3);
    // The casts give the branches one common type, so the reference binds to the chosen window
    // itself. An empty box picks the dialog, "sheet" the sheet, and other values the message box.
    Dialog& shown = box == "sheet" ? static_cast<Dialog&>(sheet) : box.empty() ? static_cast<Dialog&>(dlg) : messageBox;
    if (png.empty()) {
        shown.DoModal();
        return 0;
    }
    shown.Create();
    // No modal loop runs here, so pending events are handled once before the window is grabbed.
    QApplication::processEvents();
    const QImage image = shown.grab().toImage();
    if (!image.save(QString::fromStdString(png), "PNG")) {
        std::fprintf(stderr, "orvek-kit-demo: cannot write %s\n", png.c_str());
        return 1;
    }
    return 0;
}
