// The home screen's two layouts: everything inside its picture, the picture inside the
// client area of every screen of its orientation, tap areas apart, and a tap test and
// drawing list that follow the table.
#include <gtest/gtest.h>

#include "app/MainScreen.h"
#include "combination/CombinationBoard.h"

namespace {
// Checks the home screen's two layout tables by arithmetic on their rectangles, without opening a
// window. Table values are in unscaled units, and the tests multiply them by the factor f, 1 or 2,
// to compare them with screens, taps and drawn pieces. The first test looks at the tables alone,
// the second runs taps and the drawing list through the landscape one, and the last asks whether
// the combination board fits the same kind of client heights.
bool Inside(int x, int y, int w, int h, const MainLayout& L) {
    // Right and bottom edges are exclusive, so a box that ends exactly at the width or height
    // still fits.
    return x >= 0 && y >= 0 && x + w <= L.width && y + h <= L.height;
}
}  // namespace

TEST(MainLayout, EachLayoutFitsItsScreensAndKeepsItsItemsApart) {
    struct Screen {
        int w, h, f;
        bool landscape;
    } screens[] = {{240, 320, 1, false}, {480, 640, 2, false}, {480, 800, 2, false}, {320, 240, 1, true},
                   {640, 480, 2, true},  {800, 480, 2, true},  {240, 240, 1, true}};
    // The menu bar takes 26 units of height, which leaves 240 - 26 = 214 for the landscape picture
    // and 320 - 26 = 294 for the portrait one.
    const int menuBar = 26;
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        const MainLayout& L = MainLayoutFor(s.landscape);
        EXPECT_LE(L.width * s.f, s.w);
        EXPECT_LE(L.height * s.f, s.h - menuBar * s.f);
    }
    for (const MainLayout* L : {&kMainLayoutPortrait, &kMainLayoutLandscape}) {
        for (int i = 0; i < kMainAreaCount; ++i) {
            const MainHitArea& a = L->areas[i];
            EXPECT_TRUE(Inside(a.left, a.top, a.right - a.left, a.bottom - a.top, *L)) << i;
            EXPECT_TRUE(Inside(a.left, a.top, L->pressed[i].width, L->pressed[i].height, *L)) << i;
            for (int k = i + 1; k < kMainAreaCount; ++k) {
                const MainHitArea& b = L->areas[k];
                // The - 1 lets neighbours share a strip one unit wide: with a.right at 100, b.left
                // may be 99 but not 98.
                EXPECT_FALSE(a.left < b.right - 1 && b.left < a.right - 1 && a.top < b.bottom - 1 &&
                             b.top < a.bottom - 1)
                    << i << " overlaps " << k;
            }
        }
        // round number (four digits), seven balls, three amounts, six lucky balls
        EXPECT_TRUE(Inside(L->roundX, L->roundY, 40, 14, *L));
        EXPECT_TRUE(Inside(L->winX, L->winY, 180, 30, *L));
        EXPECT_TRUE(Inside(L->bonusX, L->winY, 30, 30, *L));
        EXPECT_TRUE(Inside(L->luckyX, L->luckyY, 180, 30, *L));
        for (int t = 0; t < 3; ++t) {
            // Amounts are right-aligned, so the table stores their right edge and the width of 112
            // is taken off to find the left one.
            EXPECT_TRUE(Inside(L->amountRight - 112, L->tierY[t], 112, 14, *L)) << t;
            if (t > 0) EXPECT_GE(L->tierY[t], L->tierY[t - 1] + 14);
            // the amounts stay left of the menu column
            EXPECT_LT(L->amountRight, L->areas[1].left);
        }
        EXPECT_GE(L->tierY[0], L->winY + 30);
        EXPECT_GE(L->luckyY, L->tierY[2] + 14);
        EXPECT_GE(L->luckyY, L->areas[4].bottom);
    }
}

TEST(MainLayout, TapsAndDrawingFollowTheLandscapeTable) {
    for (int f : {1, 2}) {
        SCOPED_TRACE(f);
        const MainLayout& L = kMainLayoutLandscape;
        for (int i = 0; i < kMainAreaCount; ++i) {
            const MainHitArea& a = L.areas[i];
            const int x = (a.left + a.right) / 2 * f, y = (a.top + a.bottom) / 2 * f;
            EXPECT_EQ(MainHitTest(x, y, f, L), i);
            // the left edge is outside
            EXPECT_NE(MainHitTest(a.left * f, y, f, L), i);
        }
        // the portrait table's last row is below the landscape menu column
        EXPECT_EQ(MainHitTest(200 * f, 190 * f, f, L), -1);
        // Without a layout argument the portrait table is used, and there the same point hits area
        // 4.
        EXPECT_EQ(MainHitTest(200 * f, 190 * f, f), 4);
        // centred on wider screens, at the left edge where it fills the width
        EXPECT_EQ(MainPictureLeft(320 * f, f, L), 40 * f);
        EXPECT_EQ(MainPictureLeft(240 * f, f, L), 0);
        EXPECT_EQ(MainPictureLeft(800, 2, L), 160);

        MainScreenData data;
        data.record.round = 359;
        const StatisticsInfo drawn{{1, 10, 19, 20, 24, 40}, 23};
        data.record.numbers = drawn;
        const std::u16string amount = u"1,286,712,600원";
        amount.copy(data.record.tiers[0].amount, amount.size());
        data.lucky = {3, 14, 27, 33, 41, 45};
        const auto blits = BuildMainScreenBlits(data, 3, f, L);
        ASSERT_FALSE(blits.empty());
        EXPECT_EQ(blits.front().image, SkinMainWide);
        EXPECT_EQ(blits.front().width, 240 * f);
        EXPECT_EQ(blits.front().height, 214 * f);
        // The 3 passed above marks area 3 as pressed, and its picture comes last so that it covers
        // the background.
        EXPECT_EQ(blits.back().image, SkinMenuCombinationWide);
        EXPECT_EQ(blits.back().dstX, L.areas[3].left * f);
        EXPECT_EQ(blits.back().dstY, L.areas[3].top * f);
        EXPECT_EQ(blits.back().height, 26 * f);
        int lucky = 0, amountRight = 0;
        for (const SkinBlit& b : blits) {
            EXPECT_LE(b.dstX + b.width, 240 * f);
            EXPECT_LE(b.dstY + b.height, 214 * f);
            if (b.image == SkinBall && b.dstY == L.luckyY * f) ++lucky;
            // An amount consists of several digit pictures; the greatest right end in the first
            // tier's row shows where it stops.
            if (b.image == SkinAmountDigits && b.dstY == L.tierY[0] * f)
                amountRight = std::max(amountRight, b.dstX + b.width);
        }
        EXPECT_EQ(lucky, 6);
        EXPECT_EQ(amountRight, L.amountRight * f);
    }
}

// Client heights are screen heights less the menu bar of 26 * f: 640 - 52 = 588 needs no
// squeezing, 480 - 52 = 428 does.
TEST(CombinationBoard, ALowClientPressesTheBoardTogetherDownToTheClearCell) {
    struct Case {
        int clientHeight, f;
        bool squeezed;
    } cases[] = {{294, 1, false}, {588, 2, false}, {748, 2, false}, {214, 1, true}, {428, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientHeight);
        const double s = BoardSqueeze(c.clientHeight, c.f);
        EXPECT_EQ(s < 1.0, c.squeezed);
        const BoardRect clear = BoardCellRect(kBoardClearCell, c.f);
        const int top = BoardPictureRect(c.f).top;
        // Squeezing keeps the board's top fixed and scales the distance below it: with a top of
        // 20, a bottom of 220 and s = 0.9, the clear cell would end at 200.
        const double bottom = top + (clear.bottom - top) * s;
        EXPECT_LE(bottom, c.clientHeight);
    }
}
