#pragma once
// The framework's controls beyond plain Qt widgets. Screens use Qt widgets directly for
// statics (QLabel), buttons (QPushButton, QCheckBox, QRadioButton), group boxes
// (QGroupBox), combo boxes (QComboBox) and date pickers (QDateEdit); the classes here are
// the report list view, its header, the progress bar, the edit field with a character
// hook, the up-down control and the icon static. The kit derives its controls from them.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

class QTimer;

namespace platform::ui {

// Extended list styles.
constexpr DWORD kListExGridLines = 0x0001;
constexpr DWORD kListExCheckBoxes = 0x0004;
constexpr DWORD kListExFullRowSelect = 0x0020;

// Column header of a list view.
class HeaderCtrl : public QHeaderView {
    Q_OBJECT
public:
    explicit HeaderCtrl(QWidget* parent = nullptr);
    int GetItemCount() const { return count(); }
};

// Report-style list view: rows of texts in columns, optional tick boxes, item data.
// Rows are numbered from 0 in display order.
class ListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListCtrl(QWidget* parent = nullptr);
    ~ListCtrl() override;

    void SetExtendedStyle(DWORD style);
    DWORD GetExtendedStyle() const { return exStyle_; }

    int InsertColumn(int column, const std::u16string& title, int width = -1);
    int GetColumnCount() const { return columnCount(); }
    void SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    // Width inside the frame, less a shown vertical scroll bar (valid before showing).
    int ClientWidth() const;

    int InsertItem(int row, const std::u16string& text);  // row clamped; returns it
    // Adds `count` rows at the end in one step (long lists): cell(row, column) gives the
    // texts of each of the list's columns (in column order; a text need only stay valid
    // until the next call), data(row) its item data; rows count from 0.
    void AppendItems(int count, const std::function<std::u16string_view(int row, int column)>& cell,
                     const std::function<LPARAM(int row)>& data);
    // Adds `count` rows at the end whose texts are made only when asked for (a shown row,
    // GetItemText): text(row, column) with the row as appended, so a list of tens of
    // thousands builds no texts up front. The list keeps `text` until DeleteAllItems or its
    // end, so what it reads must live as long; a row keeps its texts through sorting and
    // SetItemText turns it into a plain row.
    void AppendItemsOnDemand(int count, std::function<std::u16string(int row, int column)> text,
                             const std::function<LPARAM(int row)>& data);
    bool SetItemText(int row, int column, const std::u16string& text);
    std::u16string GetItemText(int row, int column) const;
    int GetItemCount() const { return topLevelItemCount(); }
    bool DeleteItem(int row);
    void DeleteAllItems();
    bool SetItemData(int row, LPARAM data);
    LPARAM GetItemData(int row) const;
    bool SetCheck(int row, bool checked);
    bool GetCheck(int row) const;
    int GetSelectedIndex() const;  // -1 when none
    bool SelectItem(int row);      // -1 clears
    // Sorts by the comparator of two rows' item data (<0, 0, >0); stable.
    void SortItems(const std::function<int(LPARAM, LPARAM)>& compare);
    int GetCountPerPage() const;  // whole rows that fit in the view
    int GetTopIndex() const;
    QRect GetItemRect(int row) const;  // viewport coordinates; null if none
    void EnsureVisible(int row);
    HeaderCtrl* GetHeaderCtrl() const;

protected:
    // Colours of one row; return false to keep the platform's.
    virtual bool GetRowColors(int row, QColor* text, QColor* background) const { return false; }
    // Paints the empty list background before the rows; default: the window colour.
    virtual void EraseBackground(QPainter& painter);
    void ReplaceHeader(HeaderCtrl* header);

    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    friend class RowDelegate;
    // Adds `count` rows at the end in one step: make(row) builds each row's item, which
    // gets its item data, flags and check box here.
    void AddRows(int count, const std::function<QTreeWidgetItem*(int row)>& make,
                 const std::function<LPARAM(int)>& data);
    DWORD exStyle_ = 0;
    // Text sources of the on-demand rows; a row points at its own.
    std::vector<std::unique_ptr<std::function<std::u16string(int, int)>>> textSources_;
};

// Progress bar with the platform's range / step / position operations.
class ProgressCtrl : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressCtrl(QWidget* parent = nullptr);
    void SetBorder(bool border) {
        border_ = border;
        update();
    }
    bool HasBorder() const { return border_; }
    void SetVertical(bool vertical);
    bool IsVertical() const { return orientation() == Qt::Vertical; }
    // The platform part of the bar (what the kit "passes on").
    void PlatformSetRange(int lower, int upper);
    void PlatformSetStep(int step) { platformStep_ = step; }
    void PlatformSetPos(int pos);
    void PlatformStepIt();

private:
    bool border_ = true;
    int platformStep_ = 10;
};

// Edit field. Typed characters pass through OnChar first (return false to drop one);
// backspace arrives as u'\b'. Characters committed by an input method (Korean
// composition) pass through it too. Text set by the program does not.
class EditCtrl : public QLineEdit {
    Q_OBJECT
public:
    explicit EditCtrl(QWidget* parent = nullptr);
    // Offers one typed character, as the keyboard would (tests, the input panel).
    bool TypeChar(char16_t ch);

protected:
    virtual bool OnChar(char16_t ch) { return true; }
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
};

// Up-down control: two arrow buttons stepping an integer position in lower..upper, with
// an optional buddy edit field. A step asks OnDeltaPos first (the control's own, then the
// parent window's); either may refuse it. With the wrap style a step past one end jumps
// to the other, otherwise it stops there.
class UpDownCtrl : public QWidget {
    Q_OBJECT
public:
    explicit UpDownCtrl(QWidget* parent = nullptr);

    void SetRange32(int lower, int upper);
    int GetLower() const { return lower_; }
    int GetUpper() const { return upper_; }
    void SetPos32(int pos);
    int GetPos32() const { return pos_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    bool HasWrap() const { return wrap_; }
    void SetBuddy(QLineEdit* buddy) { buddy_ = buddy; }
    QLineEdit* GetBuddy() const { return buddy_; }
    // Presses the up (+1) or down (-1) arrow.
    void Step(int delta);

    // Which arrow the pen holds: +1 up, -1 down, 0 none.
    int PressedArrow() const { return pressed_; }

protected:
    // Own handling of a step before the parent sees it; return true to refuse it.
    virtual bool OnDeltaPos(int position, int delta) { return false; }
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int lower_ = 0, upper_ = 100, pos_ = 0;
    bool wrap_ = false;
    QLineEdit* buddy_ = nullptr;
    int pressed_ = 0;
    QTimer* repeat_;
};

// A static showing an icon resource, centred.
class IconStatic : public QLabel {
    Q_OBJECT
public:
    explicit IconStatic(UINT iconId = 0, QWidget* parent = nullptr);
    void SetIcon(UINT iconId);
    UINT GetIconId() const { return iconId_; }

private:
    UINT iconId_ = 0;
};

}  // namespace platform::ui
