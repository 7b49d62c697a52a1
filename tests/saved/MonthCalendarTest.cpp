// The month grid, the hit test, the colour of a day and the manager's month steps.
#include <gtest/gtest.h>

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
