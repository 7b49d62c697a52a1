#include "controls/CKRC_ColorListCtrl.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <QPainter>

#include "controls/KitColors.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

CKRC_ColorHeaderCtrl::CKRC_ColorHeaderCtrl(QWidget* parent) : CKRC_HeaderCtrlEx(parent) {
    const COLORREF back = GetSysColor(SysColor::StaticBack);
    m_colors = HeaderColors{GetSysColor(SysColor::StaticText), back, back};
}

void CKRC_ColorHeaderCtrl::SetHeaderColors(const HeaderColors& colors) {
    m_colors = colors;
    // Painting goes to the viewport, and updating a Qt scroll area does not by itself repaint its
    // viewport, so both are asked.
    viewport()->update();
    update();
}

void CKRC_ColorHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    painter->save();
    painter->fillRect(rect, ToQColor(m_colors.textBkColor));
    // A light line between titles, as the platform header draws its item edges.
    painter->setPen(ToQColor(m_colors.textColor));
    // QRect's right edge is the last pixel inside the section, so a section at 0 with width 100
    // gets its line at x = 99 and does not touch its neighbour.
    painter->drawLine(rect.right(), rect.top() + 2, rect.right(), rect.bottom() - 2);
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    painter->setPen(ToQColor(m_colors.textColor));
    painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
    painter->restore();
}

void CKRC_ColorHeaderCtrl::paintEvent(QPaintEvent*) {
    // The empty area in its own colour, then every visible title.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), ToQColor(m_colors.backColor));
    painter.setFont(font());
    for (int visual = 0; visual < count(); ++visual) {
        // Sections are walked in display order, but titles, sizes and positions are looked up by
        // logical index, so each step needs this mapping.
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical)) continue;
        // The viewport position already includes horizontal scrolling: a section scrolled out to
        // the left has a negative right edge and is skipped below, as is one that starts beyond
        // the viewport's width.
        const QRect r(sectionViewportPosition(logical), 0, sectionSize(logical), viewport()->height());
        if (r.right() < 0 || r.left() > viewport()->width()) continue;
        paintSection(&painter, r, logical);
    }
}

void CKRC_ListCtrlEx::SetColumnWidthRatio(int column, double ratio) {
    m_widthRatios[column] = ratio;
    ApplyWidthRatios();
}

void CKRC_ListCtrlEx::ApplyWidthRatios() {
    m_fitPending = false;
    if (m_widthRatios.empty()) return;
    const int client = ClientWidth();
    const QFontMetrics fm(font());
    const QFontMetrics hfm(header()->font());
    const int pad = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const int check = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
                      style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
    // Long lists: the first rows say what the columns hold.
    const int rows = std::min(topLevelItemCount(), 2000);
    std::map<int, int> width, need;
    int deficit = 0, slack = 0;
    for (const auto& [column, ratio] : m_widthRatios) {
        width[column] = static_cast<int>(client * ratio);
        int n = headerItem() ? hfm.horizontalAdvance(headerItem()->text(column)) + 4 : 0;
        // Only the longest texts are measured (the widest is among them): a long list opens
        // without measuring every row.
        qsizetype longest = 0;
        for (int r = 0; r < rows; ++r) longest = std::max(longest, topLevelItem(r)->text(column).size());
        int measured = 0;
        for (int r = 0; r < rows && measured < 64; ++r) {
            const QTreeWidgetItem* item = topLevelItem(r);
            const QString text = item->text(column);
            if (text.isEmpty() || text.size() + 2 < longest) continue;
            ++measured;
            const bool ticked = column == 0 && item->data(0, Qt::CheckStateRole).isValid();
            n = std::max(n, fm.horizontalAdvance(text) + pad + (ticked ? check : 0));
        }
        need[column] = n;
        if (n > width[column]) deficit += n - width[column];
        else slack += width[column] - n;
    }
    if (deficit > slack) {
        // The texts need more than the list is wide: every column as wide as its texts, and
        // the list scrolls sideways rather than cut one.
        for (auto& [column, w] : width) w = need[column];
    } else if (deficit > 0) {
        // Take from the columns with room, in proportion to their room, and hand all of it
        // to the columns short of it: the columns still fill the list exactly.
        int taken = 0;
        for (auto& [column, w] : width)
            if (need[column] < w) {
                const int sub = static_cast<int>(static_cast<long long>(w - need[column]) * deficit / slack);
                w -= sub;
                taken += sub;
            }
        // What rounding left untaken comes from the columns that still have room.
        for (auto& [column, w] : width)
            if (need[column] < w && taken < deficit) {
                const int sub = std::min(deficit - taken, w - need[column]);
                w -= sub;
                taken += sub;
            }
        int given = 0, first = -1;
        for (auto& [column, w] : width)
            if (need[column] > w) {
                const int add = static_cast<int>(static_cast<long long>(need[column] - w) * taken / deficit);
                if (first < 0) first = column;
                w += add;
                given += add;
            }
        // The pixels lost to rounding go first to columns still short of their texts.
        for (auto& [column, w] : width)
            if (need[column] > w && given < taken) {
                const int add = std::min(taken - given, need[column] - w);
                w += add;
                given += add;
            }
        if (first >= 0) width[first] += taken - given;
    }
    for (const auto& [column, w] : width)
        if (GetColumnWidth(column) != w) SetColumnWidth(column, w);
}

void CKRC_ListCtrlEx::ScheduleWidthRatios() {
    if (m_fitPending || m_widthRatios.empty()) return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_fitPending) ApplyWidthRatios();
    });
}

void CKRC_ListCtrlEx::resizeEvent(QResizeEvent* e) {
    platform::ui::ListCtrl::resizeEvent(e);
    if (e->size().width() == e->oldSize().width()) return;
    ApplyWidthRatios();
}

void CKRC_ListCtrlEx::updateGeometries() {
    platform::ui::ListCtrl::updateGeometries();
    // A scroll bar that came or went changes the client width.
    ScheduleWidthRatios();
}

void CKRC_ListCtrlEx::rowsInserted(const QModelIndex& parent, int start, int end) {
    platform::ui::ListCtrl::rowsInserted(parent, start, end);
    ScheduleWidthRatios();
}

void CKRC_ListCtrlEx::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                  const QList<int>& roles) {
    platform::ui::ListCtrl::dataChanged(topLeft, bottomRight, roles);
    ScheduleWidthRatios();
}

CKRC_ColorListCtrl::CKRC_ColorListCtrl(QWidget* parent) : CKRC_ListCtrlEx(parent) {
    const COLORREF back = GetSysColor(SysColor::StaticBack);
    m_colors = ListColors{GetSysColor(SysColor::StaticText), back, back};
    m_header = new CKRC_ColorHeaderCtrl(this);
    // The member is set before the list can be used, since GetColorHeaderCtrl dereferences it
    // without a check.
    ReplaceHeader(m_header);
}

void CKRC_ColorListCtrl::SetListColors(const ListColors& colors) {
    m_colors = colors;
    viewport()->update();
}

bool CKRC_ColorListCtrl::GetRowColors(int row, QColor* text, QColor* background) const {
    *text = ToQColor(m_colors.textColor);
    *background = ToQColor((row % 2) ? m_colors.oddRowColor : m_colors.evenRowColor);
    return true;
}

void CKRC_ColorListCtrl::EraseBackground(QPainter& painter) {
    const QRect client = viewport()->rect();
    painter.fillRect(client, ToQColor(m_colors.oddRowColor));
    // Bands between the tops of consecutive rows; where the second row does not exist
    // the band stays empty, so below the last row the odd colour remains.
    const int perPage = GetCountPerPage();
    for (int i = 0; i <= perPage; ++i) {
        const QRect a = GetItemRect(i);
        const QRect b = GetItemRect(i + 1);
        if (a.isNull() || b.isNull()) continue;
        // The height runs from one row's top to the next, so any gap between rows is covered too:
        // tops at 20 and 40 give a band of 20 pixels.
        const QRect band(client.left(), a.top(), client.width(), b.top() - a.top());
        painter.fillRect(band, ToQColor((i % 2) ? m_colors.oddRowColor : m_colors.evenRowColor));
    }
}

void kit::SetUpBlueList(CKRC_ColorListCtrl* list, DWORD extendedStyle, std::initializer_list<ListColumn> columns) {
    list->SetExtendedStyle(extendedStyle);
    int column = 0;
    for (const ListColumn& c : columns) list->InsertColumn(column++, c.title);
    column = 0;
    for (const ListColumn& c : columns) {
        if (c.widthRatio >= 0) list->SetColumnWidthRatio(column, c.widthRatio);
        ++column;
    }
    list->SetListColors(ListColors{kit::kBlue, kit::kEvenRow, kit::kOddRow});
    list->GetColorHeaderCtrl().SetHeaderColors(HeaderColors{kit::kWhite, kit::kHeaderBack, kit::kHeaderBack});
}
