#include "saved/MonthCalendar.h"

#include <algorithm>

#include "platform/Clock.h"

bool IsInCalendarRange(const CalendarDate& date) {
    return date.IsValid() && date >= kCalendarMinDate && date <= kCalendarMaxDate;
}

int WeekdayOf(const CalendarDate& date) { return date.ToSystemTime().wDayOfWeek; }

std::array<CalendarDate, kCalendarCells> BuildMonthCells(const CalendarDate& date) {
    std::array<CalendarDate, kCalendarCells> cells{};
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
    g.row = std::max(0, clientHeight - g.band) / 6;
    return g;
}

int CalendarHitTest(const CalendarGeometry& g, int x, int y) {
    if (y <= g.band) return -1;
    if (g.row == 0 || g.column == 0 || x < 0) return -1;
    const int row = (y - g.band) / g.row;
    const int column = x / g.column;
    if (row >= 6 || column >= 7) return -1;
    return row * 7 + column;
}

CellRect CalendarCellRect(const CalendarGeometry& g, int cell) {
    const int row = cell / 7, column = cell % 7;
    CellRect r;
    r.left = column * g.column;
    r.top = g.band + row * g.row;
    r.right = column == 6 ? g.width : r.left + g.column;
    r.bottom = row == 5 ? g.height : r.top + g.row;
    return r;
}

DayColor DayColorOf(const DayCounts& counts) {
    DayColor color = DayColor::None;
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
    while (month < 1) {
        month += 12;
        --year;
    }
    while (month > 12) {
        month -= 12;
        ++year;
    }
    const CalendarDate first{year, month, 1};
    if (first < CalendarDate{kCalendarMinDate.year, kCalendarMinDate.month, 1} || first > kCalendarMaxDate)
        return selected;
    if (moved) *moved = true;
    return CalendarDate{year, month, std::clamp(selected.day, 1, CalendarDate::DaysInMonth(year, month))};
}

CalendarDate ClampToCalendarRange(const CalendarDate& date) {
    if (date < kCalendarMinDate) return kCalendarMinDate;
    if (date > kCalendarMaxDate) return kCalendarMaxDate;
    const int last = CalendarDate::DaysInMonth(date.year, date.month);
    return CalendarDate{date.year, date.month, std::clamp(date.day, 1, std::max(1, last))};
}

CalendarDate LocalToday() {
    SYSTEMTIME now{};
    platform::GetLocalTime(&now);
    return CalendarDate::FromSystemTime(now);
}

CalendarDate CalendarToday() { return ClampToCalendarRange(LocalToday()); }
