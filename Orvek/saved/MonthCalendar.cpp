/*
 * Computes the month calendar as plain data: which days the cells hold, where they lie, what each
 * shows and how the selected date moves by months. MakeCalendarGeometry comes first; hit testing,
 * cell rectangles and cell layout all take its result, and the factor and fonts given to the
 * layout must match those used for drawing. Count lines follow one order of importance, won,
 * awaiting, total, which also decides the day's colour. No state is kept; only the functions for
 * today read the clock.
 */
#include "saved/MonthCalendar.h"

#include <algorithm>

#include "platform/Clock.h"

bool IsInCalendarRange(const CalendarDate& date) {
    return date.IsValid() && date >= kCalendarMinDate && date <= kCalendarMaxDate;
}

int WeekdayOf(const CalendarDate& date) { return date.ToSystemTime().wDayOfWeek; }

std::array<CalendarDate, kCalendarCells> BuildMonthCells(const CalendarDate& date) {
    std::array<CalendarDate, kCalendarCells> cells{};
    // Goes back to the Sunday: 1 October 2009 is a Thursday (4), so the cells run from 27
    // September to 7 November.
    const CalendarDate first = date.AddDays(-WeekdayOf(date));
    for (int i = 0; i < kCalendarCells; ++i) cells[static_cast<std::size_t>(i)] = first.AddDays(i);
    return cells;
}

CalendarGeometry MakeCalendarGeometry(int clientWidth, int clientHeight, int factor) {
    CalendarGeometry g;
    g.width = clientWidth;
    g.height = clientHeight;
    g.band = kCalendarTopBand * factor;
    g.column = clientWidth / 7;
    // A client shorter than the band gets row height 0 instead of a negative one. At 240x320 and
    // factor 1 the column is 34 and the row 46, leaving 2 and 4 pixels over.
    g.row = std::max(0, clientHeight - g.band) / 6;
    return g;
}

int CalendarHitTest(const CalendarGeometry& g, int x, int y) {
    if (y <= g.band) return -1;
    // Guards the divisions below. A small negative x would otherwise round towards zero and land
    // in column 0.
    if (g.row == 0 || g.column == 0 || x < 0) return -1;
    const int row = (y - g.band) / g.row;
    const int column = x / g.column;
    if (row >= 6 || column >= 7) return -1;
    // With columns of 34, rows of 46 and a band of 40, the point (100, 100) is row 1, column 2,
    // cell 9.
    return row * 7 + column;
}

CellRect CalendarCellRect(const CalendarGeometry& g, int cell) {
    const int row = cell / 7, column = cell % 7;
    CellRect r;
    r.left = column * g.column;
    r.top = g.band + row * g.row;
    // The last column takes up the remainder: at width 240 it runs from 204 to 240.
    r.right = column == 6 ? g.width : r.left + g.column;
    r.bottom = row == 5 ? g.height : r.top + g.row;
    return r;
}

namespace {
// In 240x320 units from the top left of a cell: the count area of the three lines in their
// places starts 13 below the top; the day number and today's bar (12 high) start 2 below
// it, the bar 2 in from the sides, the day number 4.
constexpr int kCountAreaTop = 13;
// Also serves as the bar's side inset and the top of the day number, so a change moves all three.
constexpr int kBarTop = 2;
constexpr int kBarHeight = 12;
constexpr int kDayInset = 4;
}  // namespace

bool CalendarCountsFit(const CalendarGeometry& g, int factor, const CalendarCellFonts& fonts) {
    // With a row of 46 and factor 1, 33 pixels remain, so count lines up to 11 high fit.
    return 3 * fonts.countLine <= g.row - kCountAreaTop * factor;
}

int CalendarCountCapacity(const CalendarGeometry& g, int factor, const CalendarCellFonts& fonts) {
    if (CalendarCountsFit(g, factor, fonts)) return 3;
    if (fonts.countLine <= 0) return 0;
    // Between the day number and the outline at the bottom of a regular row.
    const int room = g.row - kCalendarOutline - (kBarTop * factor + fonts.dayLine);
    return std::clamp(room / fonts.countLine, 0, 3);
}

CalendarCellLayout LayoutCalendarCell(const CalendarGeometry& g, int cell, int factor, const CalendarCellFonts& fonts,
                                      const DayCounts& counts) {
    const int f = factor;
    const int h = fonts.countLine;
    const CellRect c = CalendarCellRect(g, cell);
    CalendarCellLayout out;
    out.day = CellRect{c.left + kDayInset * f, c.top + kBarTop * f, c.right - kDayInset * f,
                       c.top + kBarTop * f + fonts.dayLine};
    out.bar =
        CellRect{c.left + kBarTop * f, c.top + kBarTop * f, c.right - kBarTop * f, c.top + (kBarTop + kBarHeight) * f};

    // The order matters twice: it is top to bottom on screen, and when space is short the earlier
    // entries win.
    struct Present {
        CountLine kind;
        bool shown;
    } const present[3] = {
        {CountLine::Won, counts.won > 0}, {CountLine::Awaiting, counts.awaiting > 0}, {CountLine::All, counts.all > 0}};
    out.stacked = !CalendarCountsFit(g, f, fonts);
    if (!out.stacked) {
        // Each line in its own place: the top, the middle and the bottom of the count area.
        const int top = c.top + kCountAreaTop * f;
        // In a cell 46 high with lines of 10, the tops are 13, 24 and 36 below the cell's top.
        const int middle = top + (c.bottom - top - h) / 2;
        const int places[3] = {top, middle, c.bottom - h};
        for (int i = 0; i < 3; ++i) {
            // A missing count leaves its place blank and the others do not move up, though the
            // entries in `lines` stay packed.
            if (!present[i].shown) continue;
            out.lines[static_cast<std::size_t>(out.lineCount++)] =
                CountLineBox{present[i].kind, CellRect{c.left + f, places[i], c.right, places[i] + h}};
        }
        return out;
    }

    // The most notable lines that fit, in their order, stacked up from the bottom.
    const int capacity = CalendarCountCapacity(g, f, fonts);
    // Counts of zero use up no capacity: with room for one line and nothing won, the awaiting line
    // is shown.
    for (int i = 0; i < 3 && out.lineCount < capacity; ++i)
        if (present[i].shown) out.lines[static_cast<std::size_t>(out.lineCount++)].kind = present[i].kind;
    const int bottom = c.bottom - kCalendarOutline;
    for (int i = 0; i < out.lineCount; ++i) {
        // Two lines of 10 above a bottom of 31 start at 11 and 21, the most notable on top.
        const int top = bottom - (out.lineCount - i) * h;
        out.lines[static_cast<std::size_t>(i)].box =
            CellRect{c.left + kCalendarOutline, top, c.right - kCalendarOutline, top + h};
    }
    // lines[0] is the topmost line, and is filled only when lineCount is above 0.
    if (out.lineCount > 0) out.bar.bottom = std::min(out.bar.bottom, out.lines[0].box.top);
    return out;
}

DayColor DayColorOf(const DayCounts& counts) {
    DayColor color = DayColor::None;
    // Later tests overwrite earlier ones, so they run from least to most notable: 3 saved, 1
    // awaiting, 0 won gives Awaiting.
    if (counts.all > 0) color = DayColor::Saved;
    if (counts.awaiting > 0) color = DayColor::Awaiting;
    if (counts.won > 0) color = DayColor::Won;
    return color;
}

const char* DayColorName(DayColor color) {
    switch (color) {
    case DayColor::Saved: return "saved";
    case DayColor::Awaiting: return "awaiting";
    case DayColor::Won: return "won";
    case DayColor::None: break;
    }
    return "";
}

CalendarDate StepCalendarMonth(const CalendarDate& selected, int delta, bool* moved) {
    if (moved) *moved = false;
    int year = selected.year, month = selected.month + delta;
    // Carries into the year for a delta of any size: January 2010 with -1 becomes month 0, then
    // December 2009.
    while (month < 1) {
        month += 12;
        --year;
    }
    while (month > 12) {
        month -= 12;
        ++year;
    }
    const CalendarDate first{year, month, 1};
    // Compares the first of the target month, because the selected day may not exist there.
    if (first < CalendarDate{kCalendarMinDate.year, kCalendarMinDate.month, 1} || first > kCalendarMaxDate)
        return selected;
    if (moved) *moved = true;
    return CalendarDate{year, month, std::clamp(selected.day, 1, CalendarDate::DaysInMonth(year, month))};
}

CalendarDate ClampToCalendarRange(const CalendarDate& date) {
    if (date < kCalendarMinDate) return kCalendarMinDate;
    if (date > kCalendarMaxDate) return kCalendarMaxDate;
    const int last = CalendarDate::DaysInMonth(date.year, date.month);
    // std::clamp needs a lower bound no greater than the upper, hence at least 1 for the last day.
    return CalendarDate{date.year, date.month, std::clamp(date.day, 1, std::max(1, last))};
}

CalendarDate LocalToday() {
    SYSTEMTIME now{};
    platform::GetLocalTime(&now);
    return CalendarDate::FromSystemTime(now);
}

CalendarDate CalendarToday() { return ClampToCalendarRange(LocalToday()); }
