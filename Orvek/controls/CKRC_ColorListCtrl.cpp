#include "controls/CKRC_ColorListCtrl.h"

#include <QResizeEvent>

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
    viewport()->update();
    update();
}

void CKRC_ColorHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    painter->save();
    painter->fillRect(rect, ToQColor(m_colors.textBkColor));
    // A light line between titles, as the platform header draws its item edges.
    painter->setPen(ToQColor(m_colors.textColor));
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
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical)) continue;
        const QRect r(sectionViewportPosition(logical), 0, sectionSize(logical), viewport()->height());
        if (r.right() < 0 || r.left() > viewport()->width()) continue;
        paintSection(&painter, r, logical);
    }
}

void CKRC_ListCtrlEx::SetColumnWidthRatio(int column, double ratio) {
    m_widthRatios[column] = ratio;
    SetColumnWidth(column, static_cast<int>(ClientWidth() * ratio));
}

void CKRC_ListCtrlEx::resizeEvent(QResizeEvent* e) {
    platform::ui::ListCtrl::resizeEvent(e);
    if (e->size().width() == e->oldSize().width()) return;
    for (const auto& [column, ratio] : m_widthRatios) SetColumnWidth(column, static_cast<int>(ClientWidth() * ratio));
}

CKRC_ColorListCtrl::CKRC_ColorListCtrl(QWidget* parent) : CKRC_ListCtrlEx(parent) {
    const COLORREF back = GetSysColor(SysColor::StaticBack);
    m_colors = ListColors{GetSysColor(SysColor::StaticText), back, back};
    m_header = new CKRC_ColorHeaderCtrl(this);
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
