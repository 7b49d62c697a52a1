/*
 * Does the arithmetic of a month calendar without drawing: dates to cells, cells to pixels, counts
 * to text boxes and colours. MakeCalendarGeometry comes first, since the hit test, the cell
 * rectangles and the layout work from its band, column and row sizes. LayoutCalendarCell starts
 * from CalendarCellRect, tries a fixed place for each count and falls back to stacked lines. The
 * functions keep no state between calls; LocalToday, and CalendarToday through it, reads the
 * clock.
 */
#include "saved/MonthCalendar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Clock.h"

bool IsInCalendarRange(const CalendarDate& date) {
    return date.IsValid() && date >= kCalendarMinDate && date <= kCalendarMaxDate;
}

int WeekdayOf(const CalendarDate& date) { return date.ToSystemTime().wDayOfWeek; }

std::array<CalendarDate, kCalendarCells> BuildMonthCells(const CalendarDate& date) {
    std::array<CalendarDate, kCalendarCells> cells{};
    // A first of the month on a Wednesday (3) steps back 3 days and so lands in cell 3.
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
    // At 240x320 and factor 1 the band is 40, a column 34 and a row 46, which leaves 2 pixels at
    // the right and 4 at the bottom. A client shorter than the band gives rows of height 0.
    g.row = std::max(0, clientHeight - g.band) / 6;
    return g;
}

int CalendarHitTest(const CalendarGeometry& g, int x, int y) {
    if (y <= g.band) return -1;
    // Tested before the divisions below: a zero size would divide by zero, and a small negative x
    // would round toward zero into column 0.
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

namespace {
// In 240x320 units from the top left of a cell: the count area of the three lines in their
// places starts 13 below the top; the day number and today's bar (12 high) start 2 below
// it, the bar 2 in from the sides, the day number 4.
constexpr int kCountAreaTop = 13;
constexpr int kBarTop = 2;
constexpr int kBarHeight = 12;
constexpr int kDayInset = 4;
}  // namespace

bool CalendarCountsFit(const CalendarGeometry& g, int factor, const CalendarCellFonts& fonts) {
    // A row of 46 at factor 1 leaves 33 pixels, enough for count lines up to 11 high.
    return 3 * fonts.countLine <= g.row - kCountAreaTop * factor;
}

int CalendarCountCapacity(const CalendarGeometry& g, int factor, const CalendarCellFonts& fonts) {
    if (CalendarCountsFit(g, factor, fonts)) return 3;
    if (fonts.countLine <= 0) return 0;
    // Between the day number and the outline at the bottom of a regular row.
    const int room = g.row - kCalendarOutline - (kBarTop * factor + fonts.dayLine);
    // With factor 1, a row of 46, a day line of 12 and count lines of 12, room is 30 and two lines
    // fit. A negative room ends as 0.
    return std::clamp(room / fonts.countLine, 0, 3);
}

namespace {
std::u16string CountWords(CountLine kind, int n, bool shortForm) {
    std::u16string number;
    for (char ch : std::to_string(n)) number += static_cast<char16_t>(ch);
    switch (kind) {
    case CountLine::Won: return (shortForm ? u"당" : u"당첨 ") + number + (shortForm ? u"" : u"건");
    case CountLine::Awaiting: return (shortForm ? u"대" : u"대기 ") + number + (shortForm ? u"" : u"건");
    default: return (shortForm ? u"총" : u"총 ") + number + (shortForm ? u"" : u"건");
    }
}
}  // namespace

CalendarCellLayout LayoutCalendarCell(const CalendarGeometry& g, int cell, int factor, const CalendarCellFonts& fonts,
                                      const DayCounts& counts, const CalendarTextWidth& width) {
    const int f = factor;
    const int h = fonts.countLine;
    const CellRect c = CalendarCellRect(g, cell);
    CalendarCellLayout out;
    out.day = CellRect{c.left + kDayInset * f, c.top + kBarTop * f, c.right - kDayInset * f,
                       c.top + kBarTop * f + fonts.dayLine};
    out.bar =
        CellRect{c.left + kBarTop * f, c.top + kBarTop * f, c.right - kBarTop * f, c.top + (kBarTop + kBarHeight) * f};

    // The counts above zero, most notable first.
    struct Present {
        CountLine kind;
        int n;
    };
    std::vector<Present> present;
    if (counts.won > 0) present.push_back({CountLine::Won, counts.won});
    if (counts.awaiting > 0) present.push_back({CountLine::Awaiting, counts.awaiting});
    if (counts.all > 0) present.push_back({CountLine::All, counts.all});
    // Texts stay clear of the grid line and the selection outline on every side.
    const int left = c.left + kCalendarOutline, right = c.right - kCalendarOutline;
    const int room = right - left;
    // Without a width function a text measures 0, so heights alone decide the layout.
    auto measure = [&](const std::u16string& text) { return width ? width(text) : 0; };
    auto fits = [&](bool shortForm) {
        for (const Present& p : present)
            if (measure(CountWords(p.kind, p.n, shortForm)) > room) return false;
        return true;
    };
    auto add = [&](CountLine kind, std::u16string text, int top) {
        out.lines[static_cast<std::size_t>(out.lineCount++)] =
            CountLineBox{kind, CellRect{left, top, right, top + h}, std::move(text)};
    };

    out.stacked = !CalendarCountsFit(g, f, fonts) || !fits(false);
    if (!out.stacked) {
        // Each line in its own place: the top, the middle and the bottom of the count area.
        const int top = c.top + kCountAreaTop * f;
        const int bottom = c.bottom - kCalendarOutline - h;
        const int places[3] = {top, top + (bottom - top) / 2, bottom};
        for (const Present& p : present) add(p.kind, CountWords(p.kind, p.n, false), places[static_cast<int>(p.kind)]);
        return out;
    }
    if (present.empty()) return out;

    // The first form that shows every count whole, stacked up from the bottom.
    const int capacity = std::max(1, CalendarCountCapacity(g, f, fonts));
    std::vector<std::pair<CountLine, std::u16string>> lines;
    const int count = static_cast<int>(present.size());
    if (count <= capacity && (fits(false) || fits(true))) {
        const bool shortForm = !fits(false);
        for (const Present& p : present) lines.emplace_back(p.kind, CountWords(p.kind, p.n, shortForm));
    } else {
        // The short words run together, the total first: "총3 당1 대1".
        std::vector<Present> order;
        for (CountLine kind : {CountLine::All, CountLine::Won, CountLine::Awaiting})
            for (const Present& p : present)
                if (p.kind == kind) order.push_back(p);
        std::u16string line;
        CountLine kind = order.front().kind;
        // A word joins the current line while the joined text fits the room; otherwise it opens a
        // new line. A line that took a second word turns Compact, and one with a single word keeps
        // its own kind.
        for (const Present& p : order) {
            const std::u16string word = CountWords(p.kind, p.n, true);
            const std::u16string joined = line.empty() ? word : line + u" " + word;
            if (!line.empty() && measure(joined) > room) {
                lines.emplace_back(kind, line);
                line = word;
                kind = p.kind;
            } else {
                if (!line.empty()) kind = CountLine::Compact;
                line = joined;
            }
        }
        lines.emplace_back(kind, line);
    }
    // More lines than the room below the day number: the last one that fits there goes
    // beside the number.
    std::size_t first = 0;
    const int besideLeft = out.day.left + fonts.dayNumberWidth + f;
    if (static_cast<int>(lines.size()) > capacity && fonts.dayNumberWidth > 0) {
        // Searches from the last line up, so the lowest line narrow enough is the one moved. When
        // none fits beside the number, the stack keeps them all.
        for (std::size_t k = lines.size(); k-- > 0;) {
            if (measure(lines[k].second) > right - besideLeft) continue;
            // Moves line k to the front and keeps the order of the rest: with k = 1, A B C becomes
            // B A C.
            std::rotate(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(k),
                        lines.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            add(lines[0].first, lines[0].second, out.day.top);
            out.lines[0].box.left = besideLeft;
            out.day.right = besideLeft - f;
            out.bar.right = std::min(out.bar.right, besideLeft);
            first = 1;
            break;
        }
    }
    const int bottom = c.bottom - kCalendarOutline;
    const int n = static_cast<int>(lines.size() - first);
    // Two lines of height 10 over a bottom of 84 get the tops 64 and 74, so the last one ends
    // exactly at the bottom.
    for (int i = 0; i < n; ++i)
        add(lines[first + static_cast<std::size_t>(i)].first, lines[first + static_cast<std::size_t>(i)].second,
            bottom - (n - i) * h);
    // lines[first] is the top of the stack and leaves out a line placed beside the number.
    if (n > 0) out.bar.bottom = std::min(out.bar.bottom, out.lines[first].box.top);
    return out;
}

// The tests run from the least to the most notable and later ones overwrite: a day with all 3,
// awaiting 1 and won 1 ends as Won.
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
    // The loops carry whole years, so delta may span more than one: January 2020 with delta -13
    // gives month -12, then 0, then 12, which is December 2018.
    while (month < 1) {
        month += 12;
        --year;
    }
    while (month > 12) {
        month -= 12;
        ++year;
    }
    const CalendarDate first{year, month, 1};
    // The lower limit is the first day of the earliest month, so the test is by month and ignores
    // the selected day.
    if (first < CalendarDate{kCalendarMinDate.year, kCalendarMinDate.month, 1} || first > kCalendarMaxDate)
        return selected;
    if (moved) *moved = true;
    return CalendarDate{year, month, std::clamp(selected.day, 1, CalendarDate::DaysInMonth(year, month))};
}

CalendarDate ClampToCalendarRange(const CalendarDate& date) {
    if (date < kCalendarMinDate) return kCalendarMinDate;
    if (date > kCalendarMaxDate) return kCalendarMaxDate;
    const int last = CalendarDate::DaysInMonth(date.year, date.month);
    // std::clamp needs a high bound no lower than the low one, so last is raised to at least 1. A
    // 31st of February becomes the 28th or 29th.
    return CalendarDate{date.year, date.month, std::clamp(date.day, 1, std::max(1, last))};
}

CalendarDate LocalToday() {
    SYSTEMTIME now{};
    platform::GetLocalTime(&now);
    return CalendarDate::FromSystemTime(now);
}

CalendarDate CalendarToday() { return ClampToCalendarRange(LocalToday()); }
