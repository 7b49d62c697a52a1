#pragma once
// The month calendar without a window: the 42 days on show, where a tap lands, the
// colour class of a day from its counts, and the month steps of the manager screen.
// The calendar control, orvek-cli "calendar" and the tests all use these.
#include <array>
#include <functional>
#include <string>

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

// What a day cell shows inside its rectangle: the day number at the top left, today's bar
// behind it, and its counts at the right, every count above zero and each text whole.
//
// A cell with room for the three lines (a portrait screen) gives each its own place: won at
// the top of the count area, awaiting in its middle, the total at its bottom ("당첨 1건",
// "대기 1건", "총 3건"). A short cell (a turned or square screen), or a narrow one, stacks
// them from the bottom, inside the selection outline and below the day number, in the
// first form whose texts fit: the long words, the short ones ("당1", "대1", "총3"), or the
// short ones run together on as few lines as the width allows ("총3 당1 대1"). Today's bar
// then ends above the top line.
enum class CountLine { Won, Awaiting, All, Compact };
struct CountLineBox {
    CountLine kind;  // Compact: several counts on one line
    CellRect box;    // right / bottom exclusive; the text is right-aligned in it
    std::u16string text;
};
struct CalendarCellLayout {
    bool stacked = false;  // the short cell layout
    CellRect day{};        // the day number's line
    CellRect bar{};        // today's bar
    int lineCount = 0;     // the lines in `lines`, top first
    std::array<CountLineBox, 3> lines{};
};
// Line heights of the fonts a cell is drawn with (pixels).
struct CalendarCellFonts {
    int dayLine = 0;
    int countLine = 0;
    int dayNumberWidth = 0;  // "31" in the day font; a line that finds no room below goes beside it
};
// Width of a text in the count font (pixels); without one every text counts as fitting.
using CalendarTextWidth = std::function<int(const std::u16string&)>;
// Whether the cells of `g` have room for the three lines in their own places.
bool CalendarCountsFit(const CalendarGeometry& g, int factor, const CalendarCellFonts& fonts);
// How many count lines a cell of `g` shows at most (3 where they fit in their places).
int CalendarCountCapacity(const CalendarGeometry& g, int factor, const CalendarCellFonts& fonts);
// The parts of cell `cell` with the counts of its day (zero counts for a day of another
// month): only the counts above zero get a line.
CalendarCellLayout LayoutCalendarCell(const CalendarGeometry& g, int cell, int factor, const CalendarCellFonts& fonts,
                                      const DayCounts& counts, const CalendarTextWidth& width = {});
// The pixels the selection outline of a cell covers: two at each edge.
constexpr int kCalendarOutline = 2;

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
