// The month grid, the hit test, the colour of a day, the parts of a day cell and the
// manager's month steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "saved/MonthCalendar.h"
#include "saved/SavedSetDetails.h"

TEST(MonthGridTest, StartsOnTheSundayOnOrBeforeTheFirst) {
    struct Case {
        CalendarDate first;
        int weekday;             // of the first
        CalendarDate firstCell;  // the Sunday on or before it
        CalendarDate lastCell;
    } cases[] = {
        {{2009, 2, 1}, 0, {2009, 2, 1}, {2009, 3, 14}},  // 28 days from a Sunday: four rows
        {{2009, 6, 1}, 1, {2009, 5, 31}, {2009, 7, 11}},  {{2009, 9, 1}, 2, {2009, 8, 30}, {2009, 10, 10}},
        {{2009, 7, 1}, 3, {2009, 6, 28}, {2009, 8, 8}},   {{2009, 10, 1}, 4, {2009, 9, 27}, {2009, 11, 7}},
        {{2009, 5, 1}, 5, {2009, 4, 26}, {2009, 6, 6}},   {{2009, 8, 1}, 6, {2009, 7, 26}, {2009, 9, 5}},
        {{2008, 2, 1}, 5, {2008, 1, 27}, {2008, 3, 8}},    // leap February
        {{1950, 1, 1}, 0, {1950, 1, 1}, {1950, 2, 11}},    // first month of the range
        {{2050, 12, 1}, 4, {2050, 11, 27}, {2051, 1, 7}},  // last month: the grid runs past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first.year << "-" << c.first.month);
        EXPECT_EQ(WeekdayOf(c.first), c.weekday);
        const auto cells = BuildMonthCells(c.first);
        EXPECT_EQ(cells.front(), c.firstCell);
        EXPECT_EQ(cells.back(), c.lastCell);
        for (std::size_t i = 1; i < cells.size(); ++i) EXPECT_EQ(cells[i], cells[i - 1].AddDays(1));
    }
    // February 2009: rows five and six are all March
    const auto feb = BuildMonthCells({2009, 2, 1});
    EXPECT_EQ(feb[27], (CalendarDate{2009, 2, 28}));
    EXPECT_EQ(feb[28], (CalendarDate{2009, 3, 1}));
}

TEST(MonthGridTest, HitTestLeavesTheBandAndTheLeftoverStrips) {
    // 240 x 285 at f = 1: W = 34 (238 used), R = (285 - 40) / 6 = 40 (280 used)
    const CalendarGeometry g = MakeCalendarGeometry(240, 285, 1);
    ASSERT_EQ(g.column, 34);
    ASSERT_EQ(g.row, 40);
    struct Case {
        int x, y, cell;
    } cases[] = {
        {0, 40, -1},                                                               // the band includes y = H
        {0, 41, 0},    {33, 79, 0},    {34, 80, 8},  {237, 41, 6}, {238, 41, -1},  // right leftover strip
        {0, 279, 35},  {237, 279, 41}, {0, 280, -1},                               // bottom leftover strip
        {-1, 100, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(CalendarHitTest(g, c.x, c.y), c.cell) << c.x << "," << c.y;
    // painting gives the strips to the last column and row
    const CellRect last = CalendarCellRect(g, 41);
    EXPECT_EQ(last.right, 240);
    EXPECT_EQ(last.bottom, 285);
    // f = 2 doubles the band
    EXPECT_EQ(CalendarHitTest(MakeCalendarGeometry(480, 570, 2), 10, 80), -1);
    EXPECT_EQ(CalendarHitTest(MakeCalendarGeometry(480, 570, 2), 10, 81), 0);
    // a client too small for rows hits nothing
    EXPECT_EQ(CalendarHitTest(MakeCalendarGeometry(240, 45, 1), 10, 44), -1);
}

TEST(MonthGridTest, TheMostNotableCountColoursTheDay) {
    struct Case {
        DayCounts counts;
        DayColor color;
    } cases[] = {
        {{0, 0, 0, {}}, DayColor::None}, {{2, 0, 0, {}}, DayColor::Saved}, {{2, 1, 0, {}}, DayColor::Awaiting},
        {{2, 1, 1, {}}, DayColor::Won},  {{2, 0, 1, {}}, DayColor::Won},
    };
    for (const Case& c : cases) EXPECT_EQ(DayColorOf(c.counts), c.color);
}

namespace {

bool Overlap(const CellRect& a, const CellRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Line heights of the calendar's fonts (7 and 5 points) at 96 and 192 dpi.
constexpr CalendarCellFonts kFonts1{10, 7};
constexpr CalendarCellFonts kFonts2{21, 15};

}  // namespace

TEST(MonthCellLayoutTest, CountLinesStayApartOnEveryScreen) {
    // The manager's client area on each screen; the turned and square ones have short cells.
    const struct {
        const char* screen;
        int width, height, factor;
        bool stacked;
    } screens[] = {
        {"240x320", 240, 294, 1, false}, {"480x640", 480, 588, 2, false}, {"480x800", 480, 748, 2, false},
        {"640x480", 640, 428, 2, true},  {"800x480", 800, 428, 2, true},  {"320x240", 320, 214, 1, true},
        {"240x240", 240, 214, 1, true},
    };
    const DayCounts all{3, 1, 1, {}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen);
        const CalendarGeometry g = MakeCalendarGeometry(s.width, s.height, s.factor);
        const CalendarCellFonts fonts = s.factor == 1 ? kFonts1 : kFonts2;
        EXPECT_EQ(CalendarCountsFit(g, s.factor, fonts), !s.stacked);
        EXPECT_EQ(CalendarCountCapacity(g, s.factor, fonts), s.stacked ? 2 : 3);
        for (int i = 0; i < kCalendarCells; ++i) {
            SCOPED_TRACE(i);
            const CalendarCellLayout layout = LayoutCalendarCell(g, i, s.factor, fonts, all);
            const CellRect c = CalendarCellRect(g, i);
            // the lines keep inside the selection outline, short cells off today's bar too
            const int edge = kCalendarOutline;
            EXPECT_EQ(layout.stacked, s.stacked);
            // three counts in two places: run together on one line
            EXPECT_EQ(layout.lineCount, s.stacked ? 1 : 3);
            EXPECT_LE(layout.day.bottom, layout.bar.bottom);
            for (int k = 0; k < layout.lineCount; ++k) {
                const CellRect& a = layout.lines[static_cast<std::size_t>(k)].box;
                EXPECT_EQ(a.bottom - a.top, fonts.countLine);
                EXPECT_TRUE(a.left >= c.left + edge && a.top >= c.top + edge && a.right <= c.right - edge &&
                            a.bottom <= c.bottom - edge)
                    << "line " << k;
                EXPECT_FALSE(Overlap(a, layout.day)) << "line " << k;
                if (layout.stacked) EXPECT_FALSE(Overlap(a, layout.bar)) << "line " << k;
                for (int m = k + 1; m < layout.lineCount; ++m)
                    EXPECT_FALSE(Overlap(a, layout.lines[static_cast<std::size_t>(m)].box)) << k << " over " << m;
            }
        }
    }
    // Each line in its own place where they fit: the top, the middle and the bottom of the
    // count area 13 units below the cell's top (240x320: cell 8 spans rows 83 to 125).
    const CalendarGeometry tall = MakeCalendarGeometry(240, 294, 1);
    const CalendarCellLayout placed = LayoutCalendarCell(tall, 8, 1, kFonts1, all);
    EXPECT_EQ(placed.lines[0].box.top, 82 + 13);
    EXPECT_EQ(placed.lines[1].box.top, 82 + 13 + (42 - 2 - 7 - 13) / 2);
    EXPECT_EQ(placed.lines[2].box.bottom, 124 - kCalendarOutline);
    EXPECT_EQ(placed.lines[0].text, u"당첨 1건");
    EXPECT_EQ(placed.lines[2].text, u"총 3건");
    EXPECT_EQ(placed.bar.bottom, 82 + 14);
}

TEST(MonthCellLayoutTest, ShortCellsShowEveryCountInTheFirstFormThatFits) {
    using L = CountLine;
    // 640 wide at f = 2 (columns of 91, 87 inside the outline), rows of 40 + 6 * R: R = 45
    // holds one line, 58 two. Texts measured at `per` pixels a character.
    const struct {
        int row, per;
        DayCounts counts;
        std::vector<std::pair<CountLine, std::u16string>> lines;  // top first
    } cases[] = {
        {58, 6, {3, 0, 1, {}}, {{L::Won, u"당첨 1건"}, {L::All, u"총 3건"}}},
        {58, 6, {3, 2, 0, {}}, {{L::Awaiting, u"대기 2건"}, {L::All, u"총 3건"}}},
        {58, 20, {3, 0, 1, {}}, {{L::Won, u"당1"}, {L::All, u"총3"}}},  // the long words are too wide
        {58, 6, {3, 1, 1, {}}, {{L::Compact, u"총3 당1 대1"}}},            // three counts, two places
        {58, 14, {3, 1, 1, {}}, {{L::Compact, u"총3 당1"}, {L::Awaiting, u"대1"}}},
        {45, 6, {3, 2, 0, {}}, {{L::Compact, u"총3 대2"}}},
        {45, 6, {3, 0, 0, {}}, {{L::All, u"총 3건"}}},
        {58, 6, {0, 0, 0, {}}, {}},
        {30, 6, {3, 1, 1, {}}, {{L::Compact, u"총3 당1 대1"}}},  // no room below the day number: still shown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + ", " + std::to_string(c.per) + " px, counts " +
                     std::to_string(c.counts.all) + "/" + std::to_string(c.counts.awaiting) + "/" +
                     std::to_string(c.counts.won));
        const CalendarGeometry g = MakeCalendarGeometry(640, 80 + 6 * c.row, 2);
        const int per = c.per;
        const CalendarCellLayout layout = LayoutCalendarCell(
            g, 9, 2, kFonts2, c.counts, [per](const std::u16string& t) { return per * static_cast<int>(t.size()); });
        ASSERT_TRUE(layout.stacked);
        std::vector<std::pair<CountLine, std::u16string>> lines;
        for (int k = 0; k < layout.lineCount; ++k)
            lines.emplace_back(layout.lines[static_cast<std::size_t>(k)].kind, layout.lines[static_cast<std::size_t>(k)].text);
        EXPECT_EQ(lines, c.lines);
        // stacked from the bottom, today's bar ending above the top line
        if (!lines.empty()) {
            const CellRect cell = CalendarCellRect(g, 9);
            EXPECT_EQ(layout.lines[static_cast<std::size_t>(layout.lineCount - 1)].box.bottom,
                      cell.bottom - kCalendarOutline);
            EXPECT_EQ(layout.bar.bottom, std::min(cell.top + 28, layout.lines[0].box.top));
        }
    }
}

TEST(MonthStepTest, KeepsTheDayClampedToTheTargetMonth) {
    struct Case {
        CalendarDate from;
        int delta;
        CalendarDate to;
        bool moved;
    } cases[] = {
        {{2009, 3, 15}, -1, {2009, 2, 15}, true},  {{2009, 12, 10}, 1, {2010, 1, 10}, true},
        {{2010, 1, 10}, -1, {2009, 12, 10}, true}, {{2009, 3, 31}, -1, {2009, 2, 28}, true},
        {{2008, 3, 30}, -1, {2008, 2, 29}, true},  {{2009, 1, 31}, 1, {2009, 2, 28}, true},
        {{2009, 5, 31}, 1, {2009, 6, 30}, true},   {{1950, 1, 20}, -1, {1950, 1, 20}, false},
        {{1950, 2, 3}, -1, {1950, 1, 3}, true},    {{2050, 12, 5}, 1, {2050, 12, 5}, false},
    };
    for (const Case& c : cases) {
        bool moved = !c.moved;
        EXPECT_EQ(StepCalendarMonth(c.from, c.delta, &moved), c.to) << c.from.year << "-" << c.from.month;
        EXPECT_EQ(moved, c.moved);
    }
    EXPECT_EQ(ClampToCalendarRange({1949, 6, 10}), kCalendarMinDate);
    EXPECT_EQ(ClampToCalendarRange({2051, 2, 1}), kCalendarMaxDate);
    EXPECT_EQ(ClampToCalendarRange({2009, 10, 19}), (CalendarDate{2009, 10, 19}));
}

TEST(DetailRowsTest, BallSheetCells) {
    struct Case {
        int number, column, row;
    } cases[] = {{1, 0, 0}, {10, 9, 0}, {11, 0, 1}, {45, 4, 4}};
    for (const Case& c : cases) {
        int column = -1, row = -1;
        ASSERT_TRUE(BallSheetCell(c.number, &column, &row));
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
    int column, row;
    EXPECT_FALSE(BallSheetCell(0, &column, &row));
    EXPECT_FALSE(BallSheetCell(46, &column, &row));
}
