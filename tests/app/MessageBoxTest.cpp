// The message box: size from the text, button placement, icons, results, and the seam.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include "app/ui/MessageBox.h"
#include "support/KitSupport.h"

using namespace platform::ui;

// The box is sized from its measured text: 65 units wider and 80 units higher. The 65 are 50 to
// the left of the text, where the icon sits, and 15 to the right.
TEST(MessageBox, OneLineTextGivesA65By80UnitMargin) {
    for (int w : {240, 480}) {
        ScreenScope screen(w, w * 4 / 3);
        // Read after the screen is set, because the factor follows the screen width: 1 at 240, 2
        // at 480.
        const int f = Factor();
        CMessageBox box(u"업데이트 중입니다.", MessageBoxNotice);
        ASSERT_TRUE(box.Create());
        const QRect text = box.TextRect();
        // The 24 units are scaled but the 10 are plain pixels: the text starts at y = 34 on the
        // small screen and at 58 on the large one.
        EXPECT_EQ(text.topLeft(), QPoint(50 * f, 24 * f + 10));
        EXPECT_LE(text.right(), 210 * f);
        EXPECT_EQ(box.width() - text.width(), 65 * f);
        EXPECT_EQ(box.height() - text.height(), 80 * f);
        EXPECT_EQ(text.height(), QFontMetrics(box.font()).height());
        // Centred on the screen and above everything.
        EXPECT_LE(std::abs(box.x() + box.width() / 2 - w / 2), 1);
        // w * 4 / 6 is half the screen height, 160 for w = 240. One pixel of slack allows for
        // halving odd sizes.
        EXPECT_LE(std::abs(box.y() + box.height() / 2 - w * 4 / 6), 1);
        EXPECT_TRUE(box.IsTopMost());
        // One centred "확인", the notice icon, and the close button at the top right.
        QWidget* ok = box.GetDlgItem(IDOK);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(box.GetDlgItemText(IDOK), u"확인");
        EXPECT_TRUE(ok->isVisible());
        // A notice still owns the second button and only hides it, so looking it up gives a widget
        // and not null.
        EXPECT_FALSE(box.GetDlgItem(IDCANCEL)->isVisible());
        EXPECT_LE(std::abs(ok->geometry().center().x() - box.width() / 2), 1);
        // QRect's bottom is the last row inside, so 1 is added to get the edge.
        EXPECT_EQ(ok->geometry().bottom() + 1, box.height() - 10 * f);
        EXPECT_TRUE(box.GetDlgItem(IDC_MSGBOX_NOTICE_ICON)->isVisible());
        EXPECT_FALSE(box.GetDlgItem(IDC_MSGBOX_QUESTION_ICON)->isVisible());
        // 21 units from the right less its own 16 leaves a gap of 5.
        EXPECT_EQ(box.GetDlgItem(IDC_MSGBOX_CLOSE)->geometry(), QRect(box.width() - 21 * f, 3 * f, 16 * f, 16 * f));
        box.DestroyWindow();
    }
}

TEST(MessageBox, LongTextWrapsAt210UnitsAndTheBoxGrows) {
    ScreenScope screen(240, 320);
    const std::u16string longText =
        u"검증된 번호를 조합하지 못했습니다. 다시 한 번 번호검증을 실행해 주십시오. 번호검증 옵션을 확인해 주십시오.";
    CMessageBox box(longText.c_str(), MessageBoxNotice);
    ASSERT_TRUE(box.Create());
    // Measured with the box's own font, so the test does not depend on which font is installed.
    const int line = QFontMetrics(box.font()).height();
    EXPECT_GE(box.TextRect().height(), 2 * line);
    EXPECT_LE(box.TextRect().right(), 210);
    EXPECT_EQ(box.height(), 80 + box.TextRect().height());
    // Wrapped text runs from 50 to 210 at most, which is 160 wide. The box therefore stays within
    // 225 and fits the 240-pixel screen.
    EXPECT_LE(box.width(), 65 + 160);
}

TEST(MessageBox, QuestionButtonsSitEitherSideOfTheCentre) {
    ScreenScope screen(480, 640);
    CMessageBox box(u"업데이트 된 정보를 이용하여 금주의 행운번호를 갱신하시겠습니까?", MessageBoxQuestion);
    ASSERT_TRUE(box.Create());
    QWidget* yes = box.GetDlgItem(IDOK);
    QWidget* no = box.GetDlgItem(IDCANCEL);
    EXPECT_EQ(box.GetDlgItemText(IDOK), u"예");
    EXPECT_EQ(box.GetDlgItemText(IDCANCEL), u"아니오");
    // "예" ends 10 pixels left of the centre and "아니오" starts 20 pixels after that, so the gap
    // straddles the centre evenly.
    EXPECT_EQ(yes->geometry().right() + 1, box.width() / 2 - 10);
    EXPECT_EQ(no->geometry().left(), yes->geometry().right() + 1 + 20);
    EXPECT_EQ(no->geometry().bottom(), yes->geometry().bottom());
    EXPECT_TRUE(box.GetDlgItem(IDC_MSGBOX_QUESTION_ICON)->isVisible());
    EXPECT_FALSE(box.GetDlgItem(IDC_MSGBOX_NOTICE_ICON)->isVisible());
    // The box's colours: band, light blue background, blue text.
    const QImage img = Render(box);
    // The last row of the band: 24 units at factor 2 end at y = 47.
    EXPECT_PIXEL(img, box.width() / 2, 24 * 2 - 1, RGB(0, 105, 210));
    // The text stops 30 pixels short of the right side, so 10 pixels in is bare background.
    EXPECT_PIXEL(img, box.width() - 10, box.height() / 2, RGB(140, 198, 255));
    // Smoothed glyph edges blend with the background, so a near match is accepted.
    EXPECT_TRUE(HasNearPixel(img, box.TextRect(), RGB(0, 105, 210), 30));
}

// Anything but the confirm button counts as refusal, and that includes closing a notice, which has
// no "no" button.
TEST(MessageBox, ResultsOfEachWayOut) {
    ScreenScope screen(240, 320);
    struct Case {
        int type;
        const char* how;
        int expected;
    };
    const Case cases[] = {
        {MessageBoxQuestion, "yes", kMessageBoxConfirmed}, {MessageBoxQuestion, "no", kMessageBoxRefused},
        {MessageBoxQuestion, "close", kMessageBoxRefused}, {MessageBoxQuestion, "escape", kMessageBoxRefused},
        {MessageBoxNotice, "yes", kMessageBoxConfirmed},   {MessageBoxNotice, "close", kMessageBoxRefused},
    };
    for (const Case& c : cases) {
        // ShowMessageBox returns only after the box is closed, so the hook that presses the button
        // must be set before the call.
        Dialog::SetModalHook([&](Dialog& d) {
            // Wrapped in std::string because == on two char pointers would compare addresses.
            if (std::string(c.how) == "escape") {
                QTest::keyClick(&d, Qt::Key_Escape);
                return;
            }
            const UINT id = std::string(c.how) == "yes"  ? IDOK
                            : std::string(c.how) == "no" ? IDCANCEL
                                                         : IDC_MSGBOX_CLOSE;
            auto* button = d.GetDlgItemAs<QAbstractButton>(id);
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        });
        EXPECT_EQ(ShowMessageBox(u"확인해 주세요.", c.type), c.expected) << c.how << " type " << c.type;
    }
    // The hook belongs to the class, not to this test, and it refers to locals that end here.
    Dialog::SetModalHook(nullptr);
}

// With a handler set, its return value becomes the result and it receives the text unchanged, line
// break included. The second call leaves out the type and arrives as 1, a notice.
TEST(MessageBox, HandlerAnswersInsteadOfTheBox) {
    std::vector<std::pair<std::u16string, int>> seen;
    SetMessageBoxHandler([&](const std::u16string& text, int type) {
        seen.emplace_back(text, type);
        return type == MessageBoxQuestion ? kMessageBoxConfirmed : kMessageBoxRefused;
    });
    EXPECT_EQ(ShowMessageBox(u"금주의 행운번호를 갱신하시겠습니까?", MessageBoxQuestion), kMessageBoxConfirmed);
    EXPECT_EQ(ShowMessageBox(u"업데이트가 비정상 종료되었습니다.\n"), kMessageBoxRefused);
    // Removed before the ASSERT below, which may return early and would leave a handler referring
    // to a destroyed vector.
    SetMessageBoxHandler(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::u16string(u"금주의 행운번호를 갱신하시겠습니까?"), 2));
    EXPECT_EQ(seen[1], std::make_pair(std::u16string(u"업데이트가 비정상 종료되었습니다.\n"), 1));
}

TEST(MessageBox, IconsAreDrawnAtBothSizes) {
    RegisterMessageBoxIcons();
    // The close icon has one resource per size. The notice and question icons keep one id, and
    // their size follows the screen.
    EXPECT_EQ(LoadIconResource(IDI_MSGBOX_CLOSE_QVGA).size(), QSize(16, 16));
    EXPECT_EQ(LoadIconResource(IDI_MSGBOX_CLOSE_VGA).size(), QSize(32, 32));
    for (int w : {240, 480}) {
        ScreenScope screen(w, w * 4 / 3);
        for (UINT id : {IDI_MSGBOX_NOTICE, IDI_MSGBOX_QUESTION}) {
            const QImage icon = LoadIconResource(id).toImage();
            ASSERT_EQ(icon.size(), QSize(32 * Factor(), 32 * Factor()));
            // Something opaque in the middle, transparent corners.
            EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
            // Sampled at the middle column, three quarters down: (16, 24) in the small icon.
            EXPECT_GT(qAlpha(icon.pixel(icon.width() / 2, icon.height() * 3 / 4)), 200);
        }
    }
}
