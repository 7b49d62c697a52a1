#pragma once
#include <map>
// Report lists of the kit: fixed text colour, alternating row backgrounds (row 0 is an
// even row) and a coloured header. Column widths are given as fractions of the list's
// client width so one layout fits both screen widths.
//
//     auto* list = CreateControl<CKRC_ColorListCtrl>(1038, rect);
//     list->SetExtendedStyle(kListExFullRowSelect | kListExGridLines);
//     list->InsertColumn(0, u"검증옵션"); list->InsertColumn(1, u"검증결과");
//     list->SetColumnWidthRatio(0, 0.6); list->SetColumnWidthRatio(1, 0.4);
//     ListColors lc; list->GetListColors(lc); lc.textColor = kit::kBlue; ... list->SetListColors(lc);
//     HeaderColors hc; list->GetColorHeaderCtrl().GetHeaderColors(hc); ... SetHeaderColors(hc);
#include <initializer_list>

#include "platform/ui/Controls.h"

// Text colour, even-row background, odd-row background.
struct ListColors {
    COLORREF textColor;
    COLORREF evenRowColor;
    COLORREF oddRowColor;
};

// Text colour, text background, background of the empty header area.
struct HeaderColors {
    COLORREF textColor;
    COLORREF textBkColor;
    COLORREF backColor;
};

class CKRC_HeaderCtrlEx : public platform::ui::HeaderCtrl {
    Q_OBJECT
public:
    explicit CKRC_HeaderCtrlEx(QWidget* parent = nullptr) : platform::ui::HeaderCtrl(parent) {}
};

class CKRC_ColorHeaderCtrl : public CKRC_HeaderCtrlEx {
    Q_OBJECT
public:
    explicit CKRC_ColorHeaderCtrl(QWidget* parent = nullptr);
    void GetHeaderColors(HeaderColors& out) const { out = m_colors; }
    void SetHeaderColors(const HeaderColors& colors);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* e) override;

private:
    HeaderColors m_colors;
};

class CKRC_ListCtrlEx : public platform::ui::ListCtrl {
    Q_OBJECT
public:
    explicit CKRC_ListCtrlEx(QWidget* parent = nullptr) : platform::ui::ListCtrl(parent) {}
    // Column width = client width x ratio, truncated to whole pixels. The ratio is kept:
    // when the list gets another size (laid out after its columns were set up, or the
    // screen turned) the column takes the same share of the new width.
    // A column whose title or a text would be cut at its share borrows the width from
    // columns with room to spare, so no number loses a digit; when all of them need more
    // than the list is wide, each column gets what its texts need and the list scrolls
    // sideways (rows, a scroll bar coming or going and a new size each lay them out again).
    void SetColumnWidthRatio(int column, double ratio);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void updateGeometries() override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;

private:
    void ApplyWidthRatios();
    void ScheduleWidthRatios();
    std::map<int, double> m_widthRatios;
    bool m_fitPending = false;
};

class CKRC_ColorListCtrl : public CKRC_ListCtrlEx {
    Q_OBJECT
public:
    explicit CKRC_ColorListCtrl(QWidget* parent = nullptr);
    void GetListColors(ListColors& out) const { out = m_colors; }
    void SetListColors(const ListColors& colors);
    // The list's own header, attached at construction.
    CKRC_ColorHeaderCtrl& GetColorHeaderCtrl() const { return *m_header; }

protected:
    bool GetRowColors(int row, QColor* text, QColor* background) const override;
    void EraseBackground(QPainter& painter) override;

private:
    ListColors m_colors;
    CKRC_ColorHeaderCtrl* m_header;  // owned by the list (Qt child)
};

namespace kit {

// One column of a list: its title and its width as a fraction of the list (below 0: the
// width is left as the list gives it).
struct ListColumn {
    std::u16string title;
    double widthRatio = -1;
};

// The program's report lists: the extended style, the columns in order, blue text on rows
// of two light blues and white titles on a blue header.
void SetUpBlueList(CKRC_ColorListCtrl* list, DWORD extendedStyle, std::initializer_list<ListColumn> columns);

}  // namespace kit
