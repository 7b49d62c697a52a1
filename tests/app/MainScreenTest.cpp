/*
 * Checks the home screen from stored values to pixels: the refresh fills a data record from the
 * registry and the history, the blit list is built from that record, and the drawn picture is
 * compared with the skin images. Expected pixels come from the same skins through the two cell
 * helpers, so a test states only which cell belongs at which place. The screen size has to be set
 * before the skins are loaded, and both before anything is drawn. The hit test is checked apart
 * from this, as plain arithmetic on coordinates.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "KRCBL.h"
#include "app/MainScreen.h"
#include "store/DrawFiles.h"
#include "support/SkinFixture.h"

namespace {

class MainScreenTest : public InstallTest {
protected:
    void SetUp() override {
        install.installShippedHistory();
        InstallShippedSkins(install);
        ASSERT_TRUE(WriteFirstStartSettings());
    }
    // The assertion returns from this helper only. A failed write is reported, but the calling
    // test goes on.
    void setLucky(const std::u16string& text) {
        ASSERT_TRUE(KB_SetRegSZ(HKEY_LOCAL_MACHINE, kLottoInfoKey, u"LuckyNumber", text.c_str()));
    }
};

// Builds and paints the blit list without a dialog, on a canvas of 240 by 260 units. The magenta
// fill makes a place that nothing painted differ from the background skin, so a missing background
// blit shows up.
QImage Render(const MainScreenData& data, int pressed, int f) {
    QImage screen(240 * f, 260 * f, QImage::Format_RGB32);
    screen.fill(Qt::magenta);
    QPainter p(&screen);
    DrawSkinBlits(p, BuildMainScreenBlits(data, pressed, f));
    return screen;
}

// Every pixel of a masked glyph or ball at `at` (pixels): the picture where the mask is
// black, the untouched background elsewhere.
::testing::AssertionResult MaskedAt(const QImage& screen, int image, int mask, QRect src, QPoint at) {
    const QImage& pic = SkinQImage(image);
    const QImage& msk = SkinQImage(mask);
    const QImage& bg = SkinQImage(SkinMain);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            QPoint s = src.topLeft() + QPoint(x, y), d = at + QPoint(x, y);
            // The mask is read at the source position, like the picture, while the background is
            // read at the destination. Grey below 128 counts as black, so a mask pixel need not be
            // pure black.
            bool inside = qGray(msk.pixel(s)) < 128;
            QRgb want = inside ? pic.pixel(s) : bg.pixel(d);
            if (screen.pixel(d) != want)
                return ::testing::AssertionFailure() << "pixel (" << d.x() << "," << d.y() << ") differs";
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult BackgroundAt(const QImage& screen, QRect area) {
    const QImage& bg = SkinQImage(SkinMain);
    // QRect's bottom and right are the last row and column inside it, hence <=. For QRect(42, 6,
    // 198, 14) the loops cover x 42 to 239 and y 6 to 19.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (screen.pixel(x, y) != bg.pixel(x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is not background";
    return ::testing::AssertionSuccess();
}

// Ten balls to a row, starting at 1. Ball 10 is the last in row 0, at (270, 0); ball 23 is column
// 2 of row 2, at (60, 60).
QRect BallCell(int n, int f) { return QRect(((n - 1) % 10) * 30 * f, ((n - 1) / 10) * 30 * f, 30 * f, 30 * f); }
// The strip holds 1 to 9 first and 0 last: digit 5 starts at 40, digit 0 at 90.
QRect DigitCell(int d, int f) { return QRect((d == 0 ? 90 : 10 * (d - 1)) * f, 0, 10 * f, 14 * f); }

}  // namespace

// The amount is kept as text with its commas and currency word. Leaving that word out is the
// drawing's job, checked in the picture test.
TEST_F(MainScreenTest, RefreshReadsTheNewestRoundAndTheLuckyNumber) {
    setLucky(u"03,14,27,33,41,45");
    MainScreenData data;
    ASSERT_TRUE(RefreshMainScreen(&data));
    EXPECT_EQ(data.record.round, 359);
    const std::uint16_t want[7] = {1, 10, 19, 20, 24, 40, 23};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(data.record.numbers.numbers[i], want[i]);
    EXPECT_EQ(data.record.numbers.bonus, 23);
    EXPECT_EQ(std::u16string(data.record.tiers[0].amount), u"1,286,712,600원");
    EXPECT_EQ(data.lucky, (LuckyNumbers{3, 14, 27, 33, 41, 45}));
    std::string log = install.readLog();
    EXPECT_NE(log.find("단말기의 최종회차 확인이 정상적으로 종료되었습니다.[359회]"), std::string::npos);
}

// The nines are a marker: where the read is refused, they must still be there, so the output is
// written only on success. A part that is not a number does not refuse the text; it becomes 0, as
// in "7,x,3,4,5,6".
TEST_F(MainScreenTest, LuckyNumberNeedsExactlySixParts) {
    struct Case {
        std::u16string stored;
        bool ok;
        LuckyNumbers want;
    } cases[] = {
        {u"01,10,19,20,24,40", true, {1, 10, 19, 20, 24, 40}},
        {u"", false, {9, 9, 9, 9, 9, 9}},
        {u"01,02,03,04,05", false, {9, 9, 9, 9, 9, 9}},
        {u"01,02,03,04,05,06,07", false, {9, 9, 9, 9, 9, 9}},
        {u"7,x,3,4,5,6", true, {7, 0, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        setLucky(c.stored);
        LuckyNumbers numbers{9, 9, 9, 9, 9, 9};
        EXPECT_EQ(ReadLuckyNumber(&numbers), c.ok);
        EXPECT_EQ(numbers, c.want);
    }
    EXPECT_EQ(FormatLuckyNumber({3, 7, 12, 25, 33, 45}), u"03,07,12,25,33,45");
    // A list of two numbers gives an empty text, not a shortened one.
    EXPECT_EQ(FormatLuckyNumber({3, 7}), u"");
}

// 77 stands for an earlier result. The round must be known before the record is touched, so a
// failed refresh leaves the old data on show.
TEST_F(MainScreenTest, RefreshFailsWithoutTheRoundAndKeepsWhatItHad) {
    MainScreenData data;
    data.record.round = 77;
    ASSERT_TRUE(KB_DeleteRegValue(HKEY_LOCAL_MACHINE, kLottoInfoKey, u"CurRound"));
    EXPECT_FALSE(RefreshMainScreen(&data));
    EXPECT_EQ(data.record.round, 77);
    EXPECT_NE(install.readLog().find("[취득항목:CurRound]"), std::string::npos);
}

TEST_F(MainScreenTest, PictureHasEveryItemAtItsDocumentedPlace) {
    for (int f : {1, 2}) {
        SCOPED_TRACE(f);
        ScopedScreen screenSize(f);
        // Loaded again for each size, because the source cells below are scaled by f and must
        // match the loaded images.
        ASSERT_TRUE(LoadSkinImages());
        setLucky(u"03,14,27,33,41,45");
        MainScreenData data;
        ASSERT_TRUE(RefreshMainScreen(&data));
        QImage screen = Render(data, /*pressed*/ 2, f);

        // winning balls at y = 38, x = 4 + 30 i; the bonus 20 further right at 204
        const int win[6] = {1, 10, 19, 20, 24, 40};
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(
                MaskedAt(screen, SkinBall, SkinBallMask, BallCell(win[i], f), QPoint((4 + 30 * i) * f, 38 * f)));
        // A seventh ball in the row would start at 4 + 30 * 6 = 184; the extra 20 gives 204.
        EXPECT_TRUE(MaskedAt(screen, SkinBall, SkinBallMask, BallCell(23, f), QPoint(204 * f, 38 * f)));
        // lucky balls at y = 225
        const int lucky[6] = {3, 14, 27, 33, 41, 45};
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(
                MaskedAt(screen, SkinBall, SkinBallMask, BallCell(lucky[i], f), QPoint((4 + 30 * i) * f, 225 * f)));
        // round 359 from (12, 6): three digits cover 12 to 42, nothing after them
        const int digits[3] = {3, 5, 9};
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(MaskedAt(screen, SkinRoundDigits, SkinRoundDigitsMask, DigitCell(digits[i], f),
                                 QPoint((12 + 10 * i) * f, 6 * f)));
        EXPECT_TRUE(BackgroundAt(screen, QRect(42 * f, 6 * f, 198 * f, 14 * f)));  // up to the right edge
        const auto blits = BuildMainScreenBlits(data, 2, f);
        // Counting the blits catches a digit drawn twice or off the screen, which the pixel checks
        // cannot see.
        EXPECT_EQ(
            std::count_if(blits.begin(), blits.end(), [](const SkinBlit& b) { return b.image == SkinRoundDigits; }), 3);
        // "1,286,712,600원": the currency word is not drawn, the last zero ends at x = 125
        EXPECT_TRUE(MaskedAt(screen, SkinAmountDigits, SkinAmountDigitsMask, DigitCell(0, f), QPoint(115 * f, 95 * f)));
        // The comma's cell follows the ten digits at x = 100 and is 4 wide. Three digits end at
        // 125, so it starts at 125 - 30 - 4 = 91.
        EXPECT_TRUE(MaskedAt(screen, SkinAmountDigits, SkinAmountDigitsMask, QRect(100 * f, 0, 4 * f, 14 * f),
                             QPoint(91 * f, 95 * f)));  // the comma before "600"
        // Amounts are right-aligned. Ten digits and three commas take 10 * 10 + 3 * 4 = 112 units,
        // so the leading 1 starts at 125 - 112 = 13. An error in any width on the way would shift
        // it.
        EXPECT_TRUE(MaskedAt(screen, SkinAmountDigits, SkinAmountDigitsMask, DigitCell(1, f), QPoint(13 * f, 95 * f)));
        EXPECT_TRUE(BackgroundAt(screen, QRect(125 * f, 95 * f, 20 * f, 14 * f)));
        // "46,368,022원" (2nd tier at y = 133) and "1,036,001원" (3rd tier at y = 171)
        EXPECT_TRUE(
            MaskedAt(screen, SkinAmountDigits, SkinAmountDigitsMask, DigitCell(2, f), QPoint(115 * f, 133 * f)));
        // The lower tiers are shorter texts, yet their last digit also starts at 115: the right
        // edge stays fixed whatever the length.
        EXPECT_TRUE(
            MaskedAt(screen, SkinAmountDigits, SkinAmountDigitsMask, DigitCell(1, f), QPoint(115 * f, 171 * f)));
        // the pressed image of area 2, copied at its corner
        const QImage& pressed = SkinQImage(SkinMenuStatistics);
        // The menu picture is copied without a mask, so its whole rectangle must match.
        EXPECT_EQ(screen.copy(153 * f, 100 * f, 82 * f, 32 * f), pressed.convertToFormat(QImage::Format_RGB32));
        EXPECT_TRUE(BackgroundAt(screen, QRect(153 * f, 68 * f, 82 * f, 32 * f)));  // area 1 not pressed
    }
}

TEST_F(MainScreenTest, NumbersWithoutAGlyphLeaveTheirPlaceEmpty) {
    ScopedScreen screenSize(1);
    ASSERT_TRUE(LoadSkinImages());
    MainScreenData data;  // a cleared record: round 0, all numbers 0, empty amounts
    // One past the last ball, 45. It must be skipped rather than cut from outside the ball sheet.
    data.record.numbers.numbers[2] = 46;
    // The 7 behind the 0 would appear at x = 64 if zeros were merely skipped.
    data.lucky = {5, 0, 7, 0, 0, 0};  // drawing stops at the first 0
    QImage screen = Render(data, -1, 1);
    EXPECT_TRUE(BackgroundAt(screen, QRect(0, 0, 240, 75)));  // no digits, no winning balls
    EXPECT_TRUE(MaskedAt(screen, SkinBall, SkinBallMask, BallCell(5, 1), QPoint(4, 225)));
    // Starts where ball 5 ends, at 4 + 30 = 34, and reaches the right edge at 240.
    EXPECT_TRUE(BackgroundAt(screen, QRect(34, 225, 206, 30)));
    EXPECT_TRUE(BackgroundAt(screen, QRect(0, 76, 150, 120)));  // no amounts
}

// Edges belong to no area. At f = 1, y = 100 is both the bottom of area 1 and the top of area 2
// and hits neither, while 101 hits area 2. The cases with f = 2 show that the edges are scaled,
// not the point: x = 306 is 153 * 2 and misses, 307 hits.
TEST(MainHitTest, StrictlyInsideTheFirstMatchingArea) {
    struct Case {
        int x, y, f, area;
    } cases[] = {
        {152, 9, 1, 0},    {234, 40, 1, 0},   {151, 20, 1, -1}, {200, 41, 1, -1},  {154, 69, 1, 1},   {153, 80, 1, -1},
        {200, 100, 1, -1}, {200, 101, 1, 2},  {200, 150, 1, 3}, {200, 195, 1, 4},  {200, 196, 1, -1}, {235, 180, 1, -1},
        {100, 100, 1, -1}, {306, 220, 2, -1}, {307, 220, 2, 2}, {400, 200, 2, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(MainHitTest(c.x, c.y, c.f), c.area) << c.x << "," << c.y << " f=" << c.f;
}

// Screens may draw balls straight onto a widget, which takes no raster operations; the
// result must be the same as on an image.
TEST_F(MainScreenTest, MaskedDrawingLooksTheSameOnEveryTarget) {
    // At this size a ball is 60 pixels wide, so drawn at (5, 5) it fits the 70-pixel targets.
    ScopedScreen screenSize(2);
    ASSERT_TRUE(LoadSkinImages());
    QImage onImage(70, 70, QImage::Format_RGB32);
    onImage.fill(QColor(140, 198, 255));
    QPixmap onPixmap(70, 70);
    onPixmap.fill(QColor(140, 198, 255));
    for (QPaintDevice* target : {static_cast<QPaintDevice*>(&onImage), static_cast<QPaintDevice*>(&onPixmap)}) {
        // The painter lives for one pass of the loop, so painting on a target has ended before its
        // pixels are read below.
        QPainter p(target);
        DrawSkinBall(p, 27, QPoint(5, 5));
        DrawSkinBall(p, 0, QPoint(0, 0));  // no ball, nothing drawn
    }
    EXPECT_EQ(onPixmap.toImage().convertToFormat(QImage::Format_RGB32), onImage);
    // Two blank targets would also be equal. The ball's centre, 5 + 30 = 35, must have changed,
    // and (1, 1), outside its cell, must not.
    EXPECT_NE(onImage.pixel(35, 35), QColor(140, 198, 255).rgb());
    EXPECT_EQ(onImage.pixel(1, 1), QColor(140, 198, 255).rgb());
}
