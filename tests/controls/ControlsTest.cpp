// The kit's controls: list and header colours, column ratios, colour buttons, the bitmap
// progress bar, the filtered edit and the decimal spin control.
#include <gtest/gtest.h>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <cmath>

#include "controls/CKRC_ColorButton.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "controls/CKRC_ColorProgressCtrl.h"
#include "controls/CKRC_EditEx.h"
#include "controls/CKRC_SpinButtonCtrlEx.h"
#include "support/KitSupport.h"

using namespace platform::ui;

namespace {
const COLORREF kBlue = RGB(0, 105, 210);
const COLORREF kEven = RGB(210, 233, 255);
const COLORREF kOdd = RGB(179, 217, 255);
const COLORREF kHeader = RGB(75, 155, 255);
const COLORREF kWhite = RGB(255, 255, 255);

// Reads the present colours first and changes only some of them, so the other fields keep the
// control's own values. The header gets the same colour behind its titles and as its background,
// which is what the pixel check right of the last column relies on.
void SchemeList(CKRC_ColorListCtrl& list) {
    ListColors lc;
    list.GetListColors(lc);
    lc.textColor = kBlue;
    lc.evenRowColor = kEven;
    lc.oddRowColor = kOdd;
    list.SetListColors(lc);
    HeaderColors hc;
    list.GetColorHeaderCtrl().GetHeaderColors(hc);
    hc.textColor = kWhite;
    hc.textBkColor = kHeader;
    hc.backColor = kHeader;
    list.GetColorHeaderCtrl().SetHeaderColors(hc);
}
}  // namespace

TEST(Lists, RatioWidthsOfTheClientWidth) {
    ScreenScope screen(240, 320);
    CKRC_ColorListCtrl list;
    list.resize(228, 150);
    list.InsertColumn(0, u"A");
    list.InsertColumn(1, u"B");
    list.SetColumnWidthRatio(0, 0.6);
    list.SetColumnWidthRatio(1, 0.3);
    // Shares are cut down, not rounded: 228 * 0.6 = 136.8 gives 136 and 228 * 0.3 = 68.4 gives 68.
    EXPECT_EQ(list.GetColumnWidth(0), 136);
    EXPECT_EQ(list.GetColumnWidth(1), 68);
}

// A text wider than its column's share takes the width from a column with room to spare;
// when the texts need more than the list has, every column gets what its texts need.
TEST(Lists, AColumnBorrowsWidthRatherThanCutAText) {
    ScreenScope screen(240, 320);
    CKRC_ColorListCtrl list;
    list.resize(400, 150);
    list.InsertColumn(0, u"A");
    list.InsertColumn(1, u"B");
    list.SetColumnWidthRatio(0, 0.7);
    list.SetColumnWidthRatio(1, 0.3);
    // Measured with the list's own font, so the limits hold whichever font the machine provides.
    const QFontMetrics fm(list.font());
    const QString numbers = QStringLiteral("04 05 10 21 26 45");
    list.InsertItem(0, u"x");
    list.SetItemText(0, 1, numbers.toStdU16String());
    // Pending events run before the widths are read, so a fit that was put off until then is done.
    QApplication::processEvents();
    EXPECT_GE(list.GetColumnWidth(1), fm.horizontalAdvance(numbers));
    const int client = list.ClientWidth();
    // What column 1 gains, column 0 gives up, so the sum stays that of the two plain shares. Each
    // share is cut on its own, as in the list: a client width of 399 would give 279 + 119 = 398,
    // not 399.
    EXPECT_EQ(list.GetColumnWidth(0) + list.GetColumnWidth(1),
              static_cast<int>(client * 0.7) + static_cast<int>(client * 0.3));
    // Now neither column has room to spare. Both keep the width their texts need and the total
    // grows past the client width.
    list.SetItemText(0, 0, std::u16string(40, u'8'));
    QApplication::processEvents();
    EXPECT_GE(list.GetColumnWidth(0), fm.horizontalAdvance(QString(40, QLatin1Char('8'))));
    EXPECT_GE(list.GetColumnWidth(1), fm.horizontalAdvance(numbers));
    EXPECT_GT(list.GetColumnWidth(0) + list.GetColumnWidth(1), list.ClientWidth());
}

TEST(Lists, RowsAlternateAndBelowTheLastRowTheOddColourRemains) {
    ScreenScope screen(240, 320);
    CKRC_ColorListCtrl list;
    list.resize(228, 200);
    list.SetExtendedStyle(kListExFullRowSelect | kListExGridLines);
    list.InsertColumn(0, u"번호");
    list.InsertColumn(1, u"추첨상태");
    list.SetColumnWidthRatio(0, 0.6);
    list.SetColumnWidthRatio(1, 0.3);
    SchemeList(list);
    for (int i = 0; i < 3; ++i) {
        list.InsertItem(i, u"01, 02");
        list.SetItemText(i, 1, u"대기");
    }
    list.show();
    QApplication::processEvents();
    const QImage img = Render(list);
    if (qEnvironmentVariableIsSet("KIT_DUMP")) img.save("/tmp/kit-list.png");
    // Item rectangles count from the viewport, but the picture shows the whole list with its
    // header, so they are moved by the viewport's position.
    const QPoint origin = list.viewport()->geometry().topLeft();
    for (int row = 0; row < 3; ++row) {
        const QRect r = list.GetItemRect(row).translated(origin);
        ASSERT_FALSE(r.isNull());
        // Rows count from 0: rows 0 and 2 take the even colour, row 1 the odd one.
        const COLORREF expected = row % 2 ? kOdd : kEven;
        EXPECT_PIXEL(img, 125, r.center().y(), expected);  // inside column 0, right of the text
        // Right of the last column the erase bands show; the last row has no band of its
        // own (there is no row after it), so the odd colour stays there.
        EXPECT_PIXEL(img, 220, r.center().y(), row < 2 ? expected : kOdd);
        // Smoothed glyph edges blend with the row colour, so a near match is enough for the text.
        EXPECT_TRUE(HasNearPixel(img, r.adjusted(0, 0, -100, 0), kBlue, 40)) << "row text " << row;
    }
    const QRect last = list.GetItemRect(2).translated(origin);
    EXPECT_PIXEL(img, 50, last.bottom() + 10, kOdd);
    // Header: white titles on the header colour, also right of the last column.
    const QRect head = list.header()->geometry();
    // The columns end at 136 + 68 = 204, so x = 225 lies beyond both of them.
    EXPECT_PIXEL(img, 225, head.center().y(), kHeader);
    EXPECT_TRUE(HasNearPixel(img, QRect(0, head.top(), 136, head.height()), kWhite, 40));

    list.DeleteAllItems();
    QApplication::processEvents();
    const QImage empty = Render(list);
    // Samples every ninth line from the top of the viewport down. The fatal check stops at the
    // first wrong line instead of reporting each one.
    for (int y = origin.y(); y < empty.height(); y += 9) ASSERT_EQ(PixelAt(empty, 100, y), kOdd) << y;
}

// Rows whose texts are made when asked for look and behave as rows given their texts:
// the same picture, texts, ticks and sorting, and only the shown rows' texts are made.
TEST(Lists, RowsWithTextsOnDemandMatchRowsGivenTheirTexts) {
    ScreenScope screen(240, 320);
    constexpr int kRows = 3000;
    // Both lists take their texts from this one function, so a difference between them can only
    // come from the way the list handles them.
    auto textOf = [](int row, int column) {
        return column == 0 ? u"번호 " + std::u16string(QString::number(row).toStdU16String()) : std::u16string(u"대기");
    };
    CKRC_ColorListCtrl given, onDemand;
    int asked = 0;
    for (CKRC_ColorListCtrl* list : {&given, &onDemand}) {
        list->resize(228, 200);
        list->SetExtendedStyle(kListExFullRowSelect | kListExGridLines | kListExCheckBoxes);
        list->InsertColumn(0, u"번호");
        list->InsertColumn(1, u"추첨상태");
        list->SetColumnWidthRatio(0, 0.6);
        list->SetColumnWidthRatio(1, 0.3);
        SchemeList(*list);
    }
    // The callback below returns a view, and the string textOf makes is a temporary. Keeping it
    // here lets the view live until the next call, so each text has to be used before the next is
    // asked for.
    std::u16string buffer;
    given.AppendItems(
        kRows, [&](int row, int column) -> std::u16string_view { return buffer = textOf(row, column); },
        [](int row) { return LPARAM(row); });
    // This source returns whole strings, so it needs no shared buffer. The row number is also kept
    // as item data, which the sort below compares.
    onDemand.AppendItemsOnDemand(
        kRows,
        [&](int row, int column) {
            ++asked;
            return textOf(row, column);
        },
        [](int row) { return LPARAM(row); });
    for (CKRC_ColorListCtrl* list : {&given, &onDemand}) {
        // Tick and selection are set before the lists are drawn, so the comparison of the two
        // pictures covers them too.
        list->SetCheck(1, true);
        list->SelectItem(2);
        list->show();
    }
    QApplication::processEvents();
    EXPECT_EQ(Render(onDemand), Render(given));
    // Without a column fit (which reads the first rows) only what is shown is asked for.
    {
        CKRC_ColorListCtrl plain;
        plain.resize(228, 200);
        plain.InsertColumn(0, u"번호", 120);
        plain.InsertColumn(1, u"추첨상태", 80);
        int plainAsked = 0;
        plain.AppendItemsOnDemand(
            20000,
            [&](int row, int column) {
                ++plainAsked;
                return textOf(row, column);
            },
            {});
        plain.show();
        QApplication::processEvents();
        // The lower limit shows that the source is used at all. The upper one is generous but far
        // below the whole: with ten rows to a page fewer than 400 calls are allowed, while all the
        // texts would take 40000. The max keeps the limit above zero if no full row fits.
        EXPECT_GT(plainAsked, 0);
        EXPECT_LT(plainAsked, 20 * 2 * std::max(1, plain.GetCountPerPage())) << "texts made up front";
    }

    ASSERT_EQ(onDemand.GetItemCount(), kRows);
    // Row 2321 is far outside the part shown, so its text has to be made for this call.
    EXPECT_EQ(onDemand.GetItemText(2321, 0), u"번호 2321");
    EXPECT_EQ(onDemand.GetItemText(2321, 1), u"대기");
    // There is no column 2; asking for it gives an empty text.
    EXPECT_EQ(onDemand.GetItemText(2321, 2), u"");
    EXPECT_TRUE(onDemand.GetCheck(1));
    EXPECT_EQ(onDemand.GetSelectedIndex(), 2);

    // Sorting moves the texts with their rows; a text set by the program stays.
    EXPECT_TRUE(onDemand.SetItemText(3, 1, u"당첨"));
    // Sorts in descending order of item data. It compares instead of subtracting, since a
    // difference of two LPARAM values may not fit the int result.
    onDemand.SortItems([](LPARAM a, LPARAM b) { return a > b ? -1 : a < b ? 1 : 0; });
    EXPECT_EQ(onDemand.GetItemData(0), kRows - 1);
    EXPECT_EQ(onDemand.GetItemText(0, 0), u"번호 2999");
    // Reversing 3000 rows puts row 3 at 2999 - 3 = 2996. Both its made text and the one set by
    // hand must be found there.
    const int third = kRows - 1 - 3;
    EXPECT_EQ(onDemand.GetItemText(third, 0), u"번호 3");
    EXPECT_EQ(onDemand.GetItemText(third, 1), u"당첨");
    // Scrolls to the moved row and lets the list handle its events in the sorted state.
    onDemand.EnsureVisible(third);
    QApplication::processEvents();

    // Emptied, the list forgets the source; new rows read their own.
    onDemand.DeleteAllItems();
    // This source ignores the column, so row 1 gives the same text in both. Its rows count from 0
    // again because the list was emptied first.
    onDemand.AppendItemsOnDemand(2, [](int row, int) { return std::u16string(row ? u"둘" : u"하나"); }, {});
    EXPECT_EQ(onDemand.GetItemCount(), 2);
    EXPECT_EQ(onDemand.GetItemText(1, 0), u"둘");
    EXPECT_EQ(onDemand.GetItemText(1, 1), u"둘");
}

namespace {
// A button of the blue scheme, as screens set it up.
void SchemeButton(CKRC_ColorButton& b) {
    b.SetFaceColor(kBlue);
    b.SetTextColor(kWhite);
    // The caption colour while the button is held; the press test looks for exactly this value.
    b.SetActiveTextColor(RGB(181, 218, 255));
}
}  // namespace

TEST(Buttons, FaceFadesUpwardsAndCaptionLightensWhileHeld) {
    // Runs at two screen sizes. Button size and sample offsets are multiplied by the factor, so
    // the same colours are expected on both.
    for (int w : {240, 480}) {
        ScreenScope screen(w, w * 4 / 3);
        const int f = Factor();
        CKRC_ColorButton button;
        SchemeButton(button);
        button.setFont(DialogFont());
        button.setText(QStringLiteral("확인"));
        button.resize(60 * f, 22 * f);
        button.show();
        QImage img = Render(button);
        const int bottom = button.height() - 1;
        EXPECT_PIXEL(img, 2, bottom, kBlue);
        // The face lightens with the distance from the bottom edge: one step up adds (6, 4, 1) to
        // the base colour, ten steps add (74, 44, 13).
        EXPECT_PIXEL(img, 2, bottom - f, RGB(6, 109, 211));
        EXPECT_PIXEL(img, 2, bottom - 10 * f, RGB(74, 149, 223));
        EXPECT_TRUE(HasNearPixel(img, button.rect(), kWhite, 30));
        EXPECT_EQ(button.CurrentTextColor(), kWhite);

        QTest::mousePress(&button, Qt::LeftButton, {}, button.rect().center());
        img = Render(button);
        EXPECT_EQ(button.CurrentTextColor(), RGB(181, 218, 255));
        EXPECT_TRUE(HasNearPixel(img, button.rect(), RGB(181, 218, 255), 30));
        // No white may remain in the caption while held. The search leaves out a two-pixel rim, so
        // the button's edge cannot count as caption.
        EXPECT_FALSE(HasNearPixel(img, button.rect().adjusted(2, 2, -2, -2), kWhite, 30));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, button.rect().center());
        EXPECT_EQ(button.CurrentTextColor(), kWhite);
    }
}

TEST(Buttons, IconOnlyButtonCentresItsIconAndShiftsItWhileHeld) {
    ScreenScope screen(240, 320);
    // Registers a plain red square under a number of the test's own, before SetIcon refers to it.
    // With a solid colour, single pixels show exactly where the icon lies.
    RegisterIconResource(9950, [] {
        QPixmap pm(8, 8);
        pm.fill(QColor(255, 0, 0));
        return pm;
    });
    CKRC_ColorButton button;
    SchemeButton(button);
    button.SetIcon(9950, 8, 8);
    button.resize(40, 30);
    button.show();
    QImage img = Render(button);
    const COLORREF red = RGB(255, 0, 0);
    EXPECT_PIXEL(img, 16, 11, red);  // (40 - 8) / 2, (30 - 8) / 2
    // The icon's last pixel is (16 + 7, 11 + 7) = (23, 18), so (24, 19) is already outside.
    EXPECT_PIXEL(img, 23, 18, red);
    EXPECT_NE(PixelAt(img, 24, 19), red);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    img = Render(button);
    // Held, the icon moves one pixel right and down: its old first corner is uncovered and its
    // last pixel becomes (24, 19).
    EXPECT_NE(PixelAt(img, 16, 11), red);
    EXPECT_PIXEL(img, 17, 12, red);
    EXPECT_PIXEL(img, 24, 19, red);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
}

TEST(Buttons, DisabledButtonEmbossesItsCaptionAndHandsTheFocusOn) {
    ScreenScope screen(240, 320);
    QWidget parent;
    parent.resize(200, 100);
    auto* first = new CKRC_ColorButton(&parent);
    auto* second = new CKRC_ColorButton(&parent);
    for (CKRC_ColorButton* b : {first, second}) {
        SchemeButton(*b);
        b->setText(QStringLiteral("취소"));
        // Both buttons must accept focus, or there would be nowhere for it to go when the first is
        // disabled.
        b->setFocusPolicy(Qt::StrongFocus);
    }
    first->setGeometry(0, 0, 80, 30);
    second->setGeometry(100, 0, 80, 30);
    parent.show();
    // hasFocus is true only in the active window, so the parent is made active before the focus is
    // set.
    QApplication::setActiveWindow(&parent);
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    first->setEnabled(false);
    EXPECT_FALSE(first->hasFocus());
    EXPECT_TRUE(second->hasFocus());
    const QImage img = Render(*first);
    // The embossed caption is drawn in two system colours, shadow and highlight, so both must
    // appear.
    EXPECT_TRUE(HasPixel(img, first->rect(), GetSysColor(SysColor::ButtonShadow)));
    EXPECT_TRUE(HasPixel(img, first->rect(), GetSysColor(SysColor::ButtonHighlight)));
    EXPECT_FALSE(HasPixel(img, first->rect(), kWhite) &&
                 !HasPixel(img, first->rect(), GetSysColor(SysColor::ButtonShadow)));
}

TEST(Buttons, DefaultPushStyleSurvivesBeingOwnerDrawn) {
    CKRC_ColorButton button;
    button.setDefault(true);
    // The default flag is set before Attach, and taking over the drawing must not lose it.
    button.Attach();
    EXPECT_TRUE(button.IsDefaultButton());
    button.SetButtonStyle(CKRC_ColorButton::kPushButton);
    EXPECT_FALSE(button.IsDefaultButton());
    button.SetButtonStyle(CKRC_ColorButton::kDefPushButton);
    EXPECT_TRUE(button.IsDefaultButton());
    // Qt's own flag has to follow the style as well, not only the control's answer.
    EXPECT_TRUE(button.isDefault());
}

namespace {
// The colour depends on x alone, so the checks can read any line of the bar, however the tile is
// placed vertically.
QImage Tile8() {
    // Column 0 red, the rest green: tile starts are easy to find.
    QImage tile(8, 4, QImage::Format_RGB32);
    tile.fill(QColor(0, 200, 0));
    for (int y = 0; y < 4; ++y) tile.setPixel(0, y, qRgb(255, 0, 0));
    return tile;
}
}  // namespace

TEST(Progress, StepsFillAThirdAndWrapPastTheUpperEnd) {
    ScreenScope screen(240, 320);
    CKRC_ColorProgressCtrl bar;
    bar.resize(96, 12);
    ASSERT_TRUE(bar.SetBitmap(Tile8()));
    bar.SetRange(0, 30);
    bar.SetStep(1);
    bar.SetPos(0);
    for (int i = 0; i < 10; ++i) bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 10);
    // Inset 1: the bar is 94 wide from x = 1; 33 % of it is 31 pixels.
    EXPECT_EQ(bar.FilledRect(), QRect(1, 1, 31, 10));
    bar.show();
    const QImage img = Render(bar);
    // Filled pixels run from x = 1 to 31. The first starts a tile and is red, the last is the
    // seventh pixel of its tile and green, and x = 32 is the first one left empty.
    EXPECT_PIXEL(img, 1, 5, RGB(255, 0, 0));
    EXPECT_PIXEL(img, 31, 5, RGB(0, 200, 0));
    EXPECT_NE(PixelAt(img, 32, 5), RGB(0, 200, 0));

    // Reaching the upper end exactly does not wrap; only a step beyond it does.
    for (int i = 0; i < 20; ++i) bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 30);
    bar.StepIt();  // 31 passes the upper end: lower end plus the overshoot
    EXPECT_EQ(bar.GetPos(), 1);
    bar.SetStep(5);
    bar.SetPos(28);
    // 28 + 5 = 33 passes 30 by 3, so the bar goes on at 0 + 3.
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 3);
    // Setting a position stops at the end of the range, unlike stepping, which wraps.
    bar.SetPos(99);
    EXPECT_EQ(bar.GetPos(), 30);  // clamped
    // A range above 0 fills from its lower end, not from 0.
    bar.SetRange(10, 40);
    bar.SetPos(10);
    EXPECT_TRUE(bar.FilledRect().isEmpty());
    bar.SetPos(25);
    // (25 - 10) / (40 - 10) is one half, and half of 94 pixels is 47.
    EXPECT_EQ(bar.FilledRect(), QRect(1, 1, 47, 10));
}

TEST(Progress, EightPixelTileCoversTwentyPixelsWithTwoAndAHalfTiles) {
    ScreenScope screen(240, 320);
    CKRC_ColorProgressCtrl bar;
    // Half of a 41-pixel bar, in single precision.
    bar.resize(43, 6);
    ASSERT_TRUE(bar.SetBitmap(Tile8()));
    bar.SetRange(0, 100);
    bar.SetPos(50);
    // Inside the inset 43 - 2 = 41 pixels remain; half is 20.5, cut to 20.
    ASSERT_EQ(bar.FilledRect(), QRect(1, 1, 20, 4));
    bar.show();
    const QImage img = Render(bar);
    // Tiles start at x = 1, 9 and 17, and the third is cut off after four pixels. A stretched tile
    // would put the red columns elsewhere.
    for (int x = 1; x <= 20; ++x) {
        const bool tileStart = (x - 1) % 8 == 0;
        EXPECT_PIXEL(img, x, 2, tileStart ? RGB(255, 0, 0) : RGB(0, 200, 0));
    }
    EXPECT_NE(PixelAt(img, 21, 2), RGB(0, 200, 0));
    // An empty image is refused and also drops the bitmap set before, so the bar is left without
    // one.
    EXPECT_FALSE(bar.SetBitmap(QImage()));
    EXPECT_FALSE(bar.HasBitmap());
    EXPECT_FALSE(bar.SetBitmap(987654));  // no such bitmap resource
}

TEST(Edit, CharacterClassesDecideWhatTypingKeeps) {
    struct Case {
        WORD classes;
        BOOL filter;
        const char16_t* typed;
        const char16_t* kept;
    };
    // With the filter on, class 0 keeps nothing; with it off, the classes are ignored and
    // everything stays.
    const Case cases[] = {
        {kEditDigits, TRUE, u"7a-3", u"73"},
        {kEditLetters, TRUE, u"a7가-", u"a가"},
        {kEditLettersAndDigits, TRUE, u"a7.-", u"a7"},
        {kEditDigitsAndPoint, TRUE, u"1.5a", u"1.5"},
        {kEditNoSlashComma, TRUE, u"a/b,c-1", u"abc-1"},
        {kEditDigits | kEditLetters, TRUE, u"7a", u"7"},  // bit 0 decides
        {0, TRUE, u"7a", u""},
        {kEditDigits, FALSE, u"7a-", u"7a-"},
    };
    for (const Case& c : cases) {
        CKRC_EditEx edit;
        edit.SetCharClasses(c.classes, c.filter);
        // Each case gets a new edit and is typed one character at a time, so no text carries over.
        for (const char16_t* p = c.typed; *p; ++p) edit.TypeChar(*p);
        EXPECT_EQ(edit.text().toStdU16String(), std::u16string(c.kept)) << "classes " << c.classes;
    }
    // Through the keyboard, with backspace.
    CKRC_EditEx edit;
    edit.SetCharClasses(kEditDigits, TRUE);
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("7a-"));
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QString());
    // A Korean input method commits composed text: the same filter applies to it.
    QInputMethodEvent composing(QStringLiteral("가"), {});
    QApplication::sendEvent(&edit, &composing);
    QInputMethodEvent commit;
    // The commit is filtered character by character, not refused as a whole: the syllable goes,
    // the digit stays.
    commit.setCommitString(QStringLiteral("가1"));
    QApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.text(), QStringLiteral("1"));
}

TEST(Spin, BuddyTextTrimsAndStepsStopOrWrap) {
    CKRC_SpinButtonCtrlEx spin;
    QLineEdit buddy;
    spin.SetBuddy(&buddy);
    spin.SetRangeAndDelta(1, 99, 1);
    spin.SetDecimals(1);
    spin.SetPos(5);
    // One decimal is set, yet the text is "5" and not "5.0", because trailing zeros are trimmed
    // unless that is turned off.
    EXPECT_EQ(buddy.text(), QStringLiteral("5"));
    // Positions count steps, not values: (99 - 1) / 1 = 98 in all, and the value 5 is at (5 - 1) /
    // 1 = 4.
    EXPECT_EQ(spin.GetPositions(), 98);
    EXPECT_EQ(spin.GetPos32(), 4);

    spin.SetPos(99);
    // Without wrapping, a step at either end leaves the value alone; with it, 99 goes on to 1 and
    // 1 goes back to 99.
    spin.Step(+1);
    EXPECT_EQ(buddy.text(), QStringLiteral("99"));
    spin.SetWrap(true);
    spin.Step(+1);
    EXPECT_EQ(buddy.text(), QStringLiteral("1"));
    spin.Step(-1);
    EXPECT_EQ(buddy.text(), QStringLiteral("99"));
    spin.SetWrap(false);
    spin.SetPos(1);
    spin.Step(-1);
    EXPECT_EQ(buddy.text(), QStringLiteral("1"));
    spin.Step(+1);
    EXPECT_EQ(buddy.text(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(spin.GetPos(), 2.0);
}

TEST(Spin, FormattingOfValues) {
    struct Case {
        int decimals;
        bool trim;
        double value;
        const char16_t* text;
    };
    // With -1 decimals the value is written with six significant digits, so 1234567 becomes
    // 1.23457e+06. Very large and very small values take the exponent form even with decimals set,
    // and trimming then shortens the part before the exponent.
    const Case cases[] = {
        {-1, true, 2.5, u"2.5"},  {-1, true, 1234567.0, u"1.23457e+06"},
        {2, true, 2.5, u"2.5"},   {2, false, 2.5, u"2.50"},
        {1, true, 5.0, u"5"},     {0, true, 7.0, u"7"},
        {2, true, 1e7, u"1e+07"}, {3, false, 1.5e-5, u"1.500e-05"},
    };
    for (const Case& c : cases) {
        CKRC_SpinButtonCtrlEx spin;
        spin.SetDecimals(c.decimals);
        spin.SetTrimTrailingZeros(c.trim);
        EXPECT_EQ(spin.FormatValue(c.value), std::u16string(c.text)) << c.value << " decimals " << c.decimals;
    }
    CKRC_SpinButtonCtrlEx spin;
    // A format of its own takes over from the decimals and may carry a unit after the number.
    spin.SetFormat(u"%.2f점");
    EXPECT_EQ(spin.FormatValue(3.14159), u"3.14점");
    // Integer positions: clamped at both ends, rounded in between.
    spin.SetRangeAndDelta(0, 10, 0.5);
    EXPECT_EQ(spin.GetPositions(), 20);
    EXPECT_EQ(spin.IntegerPosition(-3), 0);
    EXPECT_EQ(spin.IntegerPosition(12), 20);
    // 2.6 / 0.5 = 5.2, which rounds to position 5.
    EXPECT_EQ(spin.IntegerPosition(2.6), 5);
    // Every ordered comparison with NaN is false, so clamping alone may let it through, and
    // converting it to an integer is undefined. It has to end up at position 0.
    EXPECT_EQ(spin.IntegerPosition(std::nan("")), 0);
    EXPECT_DOUBLE_EQ(spin.GetPos(), 0.0);  // no buddy
    spin.SetRangeAndDelta(0, 1e9, 1);
    // A billion steps are capped at 32767, the largest signed 16-bit value.
    EXPECT_EQ(spin.GetPositions(), 32767);
}
