#pragma once
// The month calendar: six weeks of days, each day of the month coloured by its saved sets
// (green saved, orange awaiting a draw, pink won) with its counts; today has a blue bar,
// the selected day a yellow outline. A tap on a day of the month selects it and opens its
// day list (and from there the combination screen); tap-and-hold only selects.
//
// The counts come from the month summary alone, read once per month change and once after
// each day list; painting never reads a file.
#include <array>
#include <functional>

#include "platform/ui/Window.h"
#include "saved/MonthCalendar.h"
#include "store/CalendarDate.h"
#include "store/UserRecords.h"

class CLottoCalendarWnd : public platform::ui::Window {
    Q_OBJECT
public:
    CLottoCalendarWnd();

    // Creates the calendar as a visible child `id` of `parent` with an empty rectangle (the
    // owner sizes it) and shows the current month.
    bool Create(platform::ui::Window* parent, UINT id);
    // Shows the month of `date` (the owner passes the first of a month) when it lies in
    // 1950-01-01 ... 2050-12-31; repaints in every case.
    void SetMonth(const CalendarDate& date);
    void SetSelectedDate(const CalendarDate& date) { m_selected = date; }
    CalendarDate GetSelectedDate() const { return m_selected; }

    const std::array<CalendarDate, kCalendarCells>& Cells() const { return m_cells; }
    const MonthSummary& Counts() const { return m_counts; }
    CalendarGeometry Geometry() const;
    // Centre of a cell in client coordinates (tests, the gallery).
    QPoint CellCenter(int cell) const;
    // Where the parts of a cell are painted, with the counts on show.
    CalendarCellLayout CellLayout(int cell) const;

    void OnPaint(QPainter& painter) override;
    BOOL OnEraseBkgnd(QPainter& painter) override { return TRUE; }
    void OnLButtonDown(const QPoint& point) override;

private:
    void Reload();
    void Draw(QPainter& painter) const;
    QFont DayFont() const;
    QFont CountFont() const;
    CalendarCellFonts Fonts() const;
    const DayCounts& CountsOf(int cell) const;

    std::array<CalendarDate, kCalendarCells> m_cells{};
    CalendarDate m_shown;  // the first of the month on show
    CalendarDate m_selected;
    MonthSummary m_counts{};
};

// Opens the combination screen for a day and again while it ends with IDREGISTERNUMBER.
// The calendar calls it after a day list ended with "번호등록". The combination screen
// registers itself here, so this screen needs nothing of that area.
using CombinationOpener = std::function<void(const CalendarDate&)>;
void SetCombinationOpener(CombinationOpener opener);
