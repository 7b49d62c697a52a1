#pragma once
// The month calendar without a window: the 42 days on show, where a tap lands, the
// colour class of a day from its counts, and the month steps of the manager screen.
// The calendar control, orvek-cli "calendar" and the tests all use these.
#include <array>

#include "store/CalendarDate.h"
#include "store/UserRecords.h"

// The range the calendar and the month field accept.
constexpr CalendarDate kCalendarMinDate{1950, 1, 1};
constexpr CalendarDate kCalendarMaxDate{2050, 12, 31};
bool IsInCalendarRange(const CalendarDate& date);

constexpr int kCalendarCells = 42;    // six weeks, Sunday first
constexpr int kCalendarTopBand = 40;  // 240x320 units above the grid

// Sunday = 0 ... Saturday = 6; only for valid dates.
int WeekdayOf(const CalendarDate& date);

// The days on show for a month: the Sunday on or before `date` and the 41 days after it.
// The manager always passes the first of a month.
std::array<CalendarDate, kCalendarCells> BuildMonthCells(const CalendarDate& date);

// Column width, row height and the top band of a client area (pixels).
struct CalendarGeometry {
    int width = 0, height = 0;
    int band = 0;    // H
    int column = 0;  // W
    int row = 0;     // R
};
CalendarGeometry MakeCalendarGeometry(int clientWidth, int clientHeight, int factor);
// The cell a tap at (x, y) lands on, or -1: nothing in the top band (y <= H) and nothing in
// the leftover strips the integer divisions leave at the right and bottom edges.
int CalendarHitTest(const CalendarGeometry& g, int x, int y);
// Where a cell is painted: the last column and row reach the client edges.
struct CellRect {
    int left, top, right, bottom;  // right / bottom exclusive
};
CellRect CalendarCellRect(const CalendarGeometry& g, int cell);

// What a day of the month is coloured by; the most notable count wins.
enum class DayColor { None, Saved, Awaiting, Won };
DayColor DayColorOf(const DayCounts& counts);
const char* DayColorName(DayColor color);  // "saved", "awaiting", "won"; "" for None

// Month steps of the manager screen. `selected` is the calendar's selected date; the result
// is the new selected date: the same day of the month in the month before / after,
// clamped to that month's last day (the 31st of March steps back to the 28th or 29th of
// February). Stepping before January 1950 or after December 2050 returns `selected`
// unchanged; *moved tells whether it moved.
CalendarDate StepCalendarMonth(const CalendarDate& selected, int delta, bool* moved = nullptr);
// A date moved into the calendar's range together with its month (a clock before 1950
// gives 1950-01-01, after 2050 gives 2050-12-31); the day is clamped into its month.
CalendarDate ClampToCalendarRange(const CalendarDate& date);
// Today as the calendar takes it: the local date, clamped into the range.
CalendarDate CalendarToday();
// The unclamped local date (today's bar is only drawn for the real today).
CalendarDate LocalToday();
