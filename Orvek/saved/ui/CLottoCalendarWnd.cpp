/*
 * Paints a month of days with their saved-set counts and turns a tap into a visit to that day's
 * list. SetMonth builds the cells and Reload fills m_counts for the same month, while painting and
 * tapping decide whether a cell belongs to the month by comparing it with m_selected. The owner
 * therefore has to keep the selected date in the month it shows, with both set before the next
 * paint. The geometry is worked out from the current size on each use, so drawing and hit testing
 * agree after a resize.
 */
#include "saved/ui/CLottoCalendarWnd.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "controls/KitLayout.h"
#include "platform/ui/Ui.h"
#include "saved/ui/CDetailViewUserNumberDlg.h"
#include "store/DayFileStore.h"

using namespace platform::ui;

namespace {

// A static inside a function is built on first use, so an opener can be set even while the globals
// of other files are being initialised.
CombinationOpener& Opener() {
    static CombinationOpener opener;
    return opener;
}

QColor Rgb(int r, int g, int b) { return QColor(r, g, b); }

const char16_t* const kWeekdays[7] = {u"일", u"월", u"화", u"수", u"목", u"금", u"토"};

// The right and bottom of a CellRect lie just outside it, so left 10 and right 40 give a width of
// 30.
QRect ToQRect(const CellRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

const DayCounts kNoCounts{};

}  // namespace

void SetCombinationOpener(CombinationOpener opener) { Opener() = std::move(opener); }

CLottoCalendarWnd::CLottoCalendarWnd() {
    // The selected date starts as the local date (clamped into the range with its month).
    m_selected = CalendarToday();
    m_shown = CalendarDate{m_selected.year, m_selected.month, 1};
    m_cells = BuildMonthCells(m_shown);
}

bool CLottoCalendarWnd::Create(Window* parent, UINT id) {
    parent->AttachControl(id, this, QRect());
    show();
    // The constructor built the cells without counts; this call reads the counts for the first
    // time.
    SetMonth(CalendarDate{m_selected.year, m_selected.month, 1});
    return true;
}

// Leaves m_selected alone. update() just queues the paint, so a caller can still set the selected
// date after this returns and have both drawn together.
void CLottoCalendarWnd::SetMonth(const CalendarDate& date) {
    if (IsInCalendarRange(date)) {
        m_shown = CalendarDate{date.year, date.month, 1};
        m_cells = BuildMonthCells(date);
        Reload();
    }
    update();
}

void CLottoCalendarWnd::Reload() {
    DayFileStore store;
    store.LoadMonthSummary(m_shown);  // a failure is logged there; the counts stay zero
    m_counts = store.Summary();
}

CalendarGeometry CLottoCalendarWnd::Geometry() const { return MakeCalendarGeometry(width(), height(), Factor()); }

QPoint CLottoCalendarWnd::CellCenter(int cell) const {
    const CellRect r = CalendarCellRect(Geometry(), cell);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

QFont CLottoCalendarWnd::DayFont() const { return FontWithHeight(font(), PointsToPixels(7)); }
// Never below 9 pixels: smaller counts cannot be read on the 240-wide screens.
QFont CLottoCalendarWnd::CountFont() const { return FontWithHeight(font(), std::max(PointsToPixels(5), 9)); }

CalendarCellFonts CLottoCalendarWnd::Fonts() const {
    const QFontMetrics day(DayFont());
    // The width of "31" stands for every day number, so the measure does not vary from cell to
    // cell.
    return CalendarCellFonts{day.height(), QFontMetrics(CountFont()).height(), day.horizontalAdvance(QStringLiteral("31"))};
}

const DayCounts& CLottoCalendarWnd::CountsOf(int cell) const {
    const CalendarDate& d = m_cells[static_cast<std::size_t>(cell)];
    // The grid also holds days of the neighbouring months. Without this test a leading 31 would
    // show the counts of the 31st of the month on show. Day 1 is element 0 of the counts.
    const bool ofMonth = d.month == m_selected.month && d.year == m_selected.year;
    return ofMonth ? m_counts.days[d.day - 1] : kNoCounts;
}

CalendarCellLayout CLottoCalendarWnd::CellLayout(int cell) const {
    const QFontMetrics fm(CountFont());
    return LayoutCalendarCell(Geometry(), cell, Factor(), Fonts(), CountsOf(cell),
                              [fm](const std::u16string& text) { return fm.horizontalAdvance(Q(text)); });
}

void CLottoCalendarWnd::OnPaint(QPainter& painter) {
    // Drawn off screen and copied in one go, so the grid does not flicker.
    QImage buffer(size(), QImage::Format_RGB32);
    {
        // This painter must end before the image is copied, hence the block. A painter on an image
        // does not take over the widget's font, and the new image holds undefined pixels until
        // Draw fills it.
        QPainter p(&buffer);
        p.setFont(font());
        Draw(p);
    }
    painter.drawImage(0, 0, buffer);
}

void CLottoCalendarWnd::Draw(QPainter& p) const {
    const CalendarGeometry g = Geometry();
    // Asked on each paint, so the blue bar moves on with the first paint after midnight.
    const CalendarDate today = LocalToday();
    p.fillRect(rect(), Qt::white);
    p.setBackgroundMode(Qt::TransparentMode);

    // Weekday names at the bottom of the top band.
    p.setPen(Qt::black);
    // The names are taken from the first seven cells, so they follow the grid whatever weekday it
    // starts with.
    for (int k = 0; k < 7; ++k) {
        const QRect r(k * g.column, 0, g.column, g.band);
        p.drawText(r, Qt::AlignHCenter | Qt::AlignBottom,
                   Q(kWeekdays[WeekdayOf(m_cells[static_cast<std::size_t>(k)])]));
    }

    const QFont dayFont = DayFont();
    const QFont countFont = CountFont();
    const QFontMetrics countMetrics(countFont);
    std::vector<kit::PaintedText> painted;
    for (int i = 0; i < kCalendarCells; ++i) {
        const CalendarDate& d = m_cells[static_cast<std::size_t>(i)];
        const CellRect c = CalendarCellRect(g, i);
        // This QRect constructor takes the last pixel inside the rectangle, so the outer edges are
        // reduced by 1.
        const QRect cell(QPoint(c.left, c.top), QPoint(c.right - 1, c.bottom - 1));
        const bool ofMonth = d.month == m_selected.month && d.year == m_selected.year;
        const DayCounts& n = CountsOf(i);
        const CalendarCellLayout layout = CellLayout(i);
        if (!ofMonth) {
            p.fillRect(cell, Rgb(223, 239, 255));
        } else {
            switch (DayColorOf(n)) {
            case DayColor::Saved: p.fillRect(cell, Rgb(173, 233, 177)); break;
            case DayColor::Awaiting: p.fillRect(cell, Rgb(255, 199, 142)); break;
            case DayColor::Won: p.fillRect(cell, Rgb(255, 193, 193)); break;
            case DayColor::None: break;
            }
            p.setFont(countFont);
            for (int k = 0; k < layout.lineCount; ++k) {
                const CountLineBox& line = layout.lines[static_cast<std::size_t>(k)];
                switch (line.kind) {
                case CountLine::Won: p.setPen(Rgb(255, 0, 0)); break;
                case CountLine::Awaiting: p.setPen(Rgb(0, 0, 255)); break;
                case CountLine::All:
                case CountLine::Compact: p.setPen(Qt::black); break;
                }
                const QString text = Q(line.text);
                const QRect box = ToQRect(line.box);
                p.drawText(box, Qt::AlignRight | Qt::AlignTop, text);
                painted.push_back(kit::PaintedText{
                    box, text, countMetrics.horizontalAdvance(text) <= box.width() && countMetrics.ascent() < box.height()});
            }
            if (d == today) p.fillRect(ToQRect(layout.bar), Rgb(119, 187, 255));
        }
        QColor dayColor = Qt::black;
        if (ofMonth && WeekdayOf(d) == 0) dayColor = Rgb(255, 0, 0);
        if (ofMonth && WeekdayOf(d) == 6) dayColor = Rgb(0, 0, 255);
        p.setFont(dayFont);
        p.setPen(dayColor);
        p.drawText(ToQRect(layout.day), Qt::AlignLeft | Qt::AlignTop, QString::number(d.day));
    }
    // What each cell shows, for the layout checks of the screens.
    kit::SetPaintedTexts(const_cast<CLottoCalendarWnd*>(this), std::move(painted));

    p.setPen(QPen(Rgb(125, 175, 255), 1));
    // Seven columns need six inner lines. The row lines begin with the one right under the weekday
    // band, at k = 0.
    for (int k = 1; k <= 6; ++k) p.drawLine(k * g.column, g.band, k * g.column, g.height);
    for (int k = 0; k <= 5; ++k) p.drawLine(0, g.band + k * g.row, g.width, g.band + k * g.row);

    // Drawn last, so the grid lines do not cut through the outline. The path is inset by 1 and the
    // pen is 2 wide, which keeps the outline within the cell.
    for (int i = 0; i < kCalendarCells; ++i) {
        if (m_cells[static_cast<std::size_t>(i)] != m_selected) continue;
        const CellRect c = CalendarCellRect(g, i);
        QPainterPath path;
        path.moveTo(c.left + 1, c.top + 1);
        path.lineTo(c.left + 1, c.bottom - 1);
        path.lineTo(c.right - 1, c.bottom - 1);
        path.lineTo(c.right - 1, c.top + 1);
        path.closeSubpath();
        p.setPen(QPen(Rgb(242, 242, 0), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
}

void CLottoCalendarWnd::OnLButtonDown(const QPoint& point) {
    const int cell = CalendarHitTest(Geometry(), point.x(), point.y());
    if (cell < 0) return;
    const CalendarDate day = m_cells[static_cast<std::size_t>(cell)];
    // Days of the neighbouring months are on show but cannot be selected, which keeps m_selected
    // in the month the counts belong to.
    if (!IsInCalendarRange(day) || day.month != m_selected.month || day.year != m_selected.year) return;
    m_selected = day;
    update();
    if (RecognizeGesture(this, point) == kGestureContextMenu) return;  // tap-and-hold only selects
    // The opener is tested first because calling an empty std::function throws.
    if (ShowSavedDayList(m_selected) == IDREGISTERNUMBER && Opener()) Opener()(m_selected);
    // Read again however the list ended, since sets may have been deleted or changed in it without
    // a registration.
    Reload();
    update();
}
