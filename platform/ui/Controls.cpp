/*
 * Builds a list, a progress bar, an edit field, up-down arrows and an icon label on Qt widgets,
 * with calls shaped like the Windows common controls. The list fills itself with RowItem objects,
 * which hold their item data and tick and may fetch texts from a source that the list owns, and
 * its RowDelegate asks the list for row colours at painting time. Rows must therefore be gone
 * before the sources are. The edit field passes typed and composed characters through OnChar
 * before they enter the text. The arrows offer each step to OnDeltaPos, their own and then the
 * parent window's, before they move.
 */
#include "platform/ui/Controls.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"

namespace platform::ui {

// ---- HeaderCtrl ------------------------------------------------------------------------

HeaderCtrl::HeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // A QHeaderView made directly ignores clicks until it is told otherwise.
    setSectionsClickable(true);
    setSectionsMovable(false);
    setStretchLastSection(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setDefaultAlignment(Qt::AlignCenter);
    setHighlightSections(false);
}

// ---- ListCtrl --------------------------------------------------------------------------

namespace {
// A row that keeps its item data and its tick in members of its own: the plain item keeps
// each role in a list allocated per column, two allocations more for every row of a long
// list. Everything else (texts, other roles) is the plain item's.
// A row of a long list may also take its texts from a source when they are asked for
// (painting a shown row, reading one) instead of holding them.
using RowTextSource = std::function<std::u16string(int, int)>;

// While source_ is set, display texts are fetched at each request and nothing is stored for them.
// The first text written to the row ends that for good.
class RowItem : public QTreeWidgetItem {
public:
    RowItem() = default;
    explicit RowItem(const QStringList& texts) : QTreeWidgetItem(texts) {}
    RowItem(const RowTextSource* source, int sourceRow, int columns)
        : source_(source), sourceRow_(sourceRow), sourceColumns_(columns) {}
    QVariant data(int column, int role) const override {
        // Never invalid: a row whose data was not set gives 0.
        if (column == 0 && role == Qt::UserRole) return QVariant::fromValue<qlonglong>(data_);
        if (column == 0 && role == Qt::CheckStateRole) return check_;
        if (source_ && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            // The column count is the one the list had when the row was made, so the source is
            // never asked for a column outside it.
            if (column < 0 || column >= sourceColumns_) return QVariant();
            return Q((*source_)(sourceRow_, column));
        }
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant& value) override {
        if (source_ && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            // A text set by the program: the row holds all its texts from now on.
            const RowTextSource* source = source_;
            // Cleared before the copying starts: storing a text can make the view read the row
            // back, and that read must already go to the stored texts.
            source_ = nullptr;
            for (int c = 0; c < sourceColumns_; ++c)
                QTreeWidgetItem::setData(c, Qt::DisplayRole, Q((*source)(sourceRow_, c)));
        }
        // Stored without a change notice, since item data is not shown.
        if (column == 0 && role == Qt::UserRole) {
            data_ = value.toLongLong();
            return;
        }
        if (column == 0 && role == Qt::CheckStateRole) {
            // The same tick again causes no notice. The isValid() test matters for the first one:
            // an invalid value converts to 0, which equals Qt::Unchecked, and the box would never
            // appear.
            if (check_.isValid() && value.toInt() == check_.toInt()) return;
            check_ = value;
            emitDataChanged();
            return;
        }
        QTreeWidgetItem::setData(column, role, value);
    }
    // The copy shares the source pointer, so it too must be gone before the list drops its
    // sources.
    QTreeWidgetItem* clone() const override { return new RowItem(*this); }

private:
    qlonglong data_ = 0;
    QVariant check_;  // invalid: no tick box
    const RowTextSource* source_ = nullptr;  // kept by the list
    int sourceRow_ = 0;
    int sourceColumns_ = 0;
};
}  // namespace

// Asks the list for each row's colours before the platform paints the cell.
class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(ListCtrl* list) : QStyledItemDelegate(list), list_(list) {}
    // The back colour is filled in before the base class paints, so that texts and ticks end up on
    // top of it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        QColor text, back;
        if (list_->GetRowColors(index.row(), &text, &back)) {
            if (back.isValid()) painter->fillRect(opt.rect, back);
            if (text.isValid()) {
                opt.palette.setColor(QPalette::Text, text);
                opt.palette.setColor(QPalette::WindowText, text);
            }
        }
        QStyledItemDelegate::paint(painter, opt, index);
    }
    // The base class's paint() builds its final options through this call, so the row's text
    // colour is set here after the base has put in its own, and wins.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        QColor text, back;
        if (list_->GetRowColors(index.row(), &text, &back) && text.isValid()) {
            option->palette.setColor(QPalette::Text, text);
            option->palette.setColor(QPalette::WindowText, text);
        }
    }

private:
    ListCtrl* list_;
};

ListCtrl::ListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Lets the view measure one row instead of all of them, which counts in a long list.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(false);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A view does not take ownership of its delegate; having the list as parent is what deletes
    // it.
    setItemDelegate(new RowDelegate(this));
    setHeader(new HeaderCtrl(this));
    setColumnCount(0);
    setHeaderLabels({});
    // The background is painted by EraseBackground in paintEvent instead.
    viewport()->setAutoFillBackground(false);
}

ListCtrl::~ListCtrl() {
    // The rows go before the text sources they read.
    const QSignalBlocker block(this);
    // Left to the base class, the rows would be deleted after textSources_, because members are
    // destroyed before bases.
    clear();
}

// The view deletes its former header, so a pointer taken earlier from GetHeaderCtrl is no longer
// valid.
void ListCtrl::ReplaceHeader(HeaderCtrl* header) {
    setHeader(header);
    header->setSectionsClickable(true);
}

HeaderCtrl* ListCtrl::GetHeaderCtrl() const { return qobject_cast<HeaderCtrl*>(header()); }

// Replaces the whole style; flags missing from the argument are switched off and not kept.
void ListCtrl::SetExtendedStyle(DWORD style) {
    exStyle_ = style;
    const bool fullRow = style & kListExFullRowSelect;
    setSelectionBehavior(fullRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setAllColumnsShowFocus(fullRow);
    if (style & kListExCheckBoxes) {
        for (int i = 0; i < topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = topLevelItem(i);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Only rows without a tick state get one, so setting the style again keeps the ticks
            // already made. Rows added later get theirs when they are inserted.
            if (!item->data(0, Qt::CheckStateRole).isValid()) item->setCheckState(0, Qt::Unchecked);
        }
    }
    viewport()->update();
}

// A column out of range is added at the end. Returns the index actually used.
int ListCtrl::InsertColumn(int column, const std::u16string& title, int width) {
    const int count = columnCount();
    if (column < 0 || column > count) column = count;
    QTreeWidgetItem* head = headerItem();
    // The titles are gathered first because setHeaderLabels sets them all from the start.
    QStringList titles;
    for (int i = 0; i < count; ++i) titles << head->text(i);
    titles.insert(column, Q(title));
    setColumnCount(count + 1);
    setHeaderLabels(titles);
    // Existing rows get an empty cell in the new column.
    for (int r = 0; r < topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = topLevelItem(r);
        // Moves the cells from the right end, so none is overwritten before it is copied. With 3
        // columns and a new one at 1, cell 2 goes to 3, then 1 to 2, and 1 is emptied. For a row
        // with a text source, the first of these writes makes it store its texts.
        for (int c = count; c > column; --c) item->setText(c, item->text(c - 1));
        item->setText(column, QString());
    }
    // A negative width keeps the header's default.
    if (width >= 0) setColumnWidth(column, width);
    return column;
}

void ListCtrl::SetColumnWidth(int column, int width) { setColumnWidth(column, width); }
int ListCtrl::GetColumnWidth(int column) const { return columnWidth(column); }

int ListCtrl::ClientWidth() const {
    int w = width() - 2 * frameWidth();
    QScrollBar* bar = verticalScrollBar();
    // A scroll bar counts as visible only once the list itself is on screen, so before that its
    // width is not taken off.
    if (bar && bar->isVisible()) w -= bar->width();
    return std::max(0, w);
}

int ListCtrl::InsertItem(int row, const std::u16string& text) {
    const int count = topLevelItemCount();
    // A row out of range is added at the end, and the return value tells where it went.
    if (row < 0 || row > count) row = count;
    auto* item = new RowItem();
    item->setText(0, Q(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                   ((exStyle_ & kListExCheckBoxes) ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    if (exStyle_ & kListExCheckBoxes) item->setCheckState(0, Qt::Unchecked);
    const QSignalBlocker block(this);  // inserting is not a user change
    insertTopLevelItem(row, item);
    return row;
}

// Adds count rows in one go. The callbacks get row numbers that start at 0 for this batch, even
// when the list already has rows. The text returned by cell is copied at once, so it need not last
// beyond that.
void ListCtrl::AppendItems(int count, const std::function<std::u16string_view(int, int)>& cell,
                           const std::function<LPARAM(int)>& data) {
    if (count <= 0) return;
    // At least one text is asked for, even before a column exists.
    const int columns = std::max(1, columnCount());
    QStringList texts;
    // Columns such as a state repeat a few texts over thousands of rows: the recent
    // texts of each column are shared instead of made again for every row.
    constexpr int kRecent = 4;
    // One small ring for each column: after texts a, b, c and d, a fifth text e takes the slot of
    // a. A hit returns a QString that shares its characters with the earlier rows.
    std::vector<std::array<QString, kRecent>> recent(static_cast<std::size_t>(columns));
    std::vector<int> nextRecent(static_cast<std::size_t>(columns), 0);
    auto textOf = [&](int column, std::u16string_view text) {
        auto& seen = recent[static_cast<std::size_t>(column)];
        // Slots not used yet hold null strings; without the isNull() test an empty text would
        // match one of them.
        for (const QString& s : seen)
            if (s.size() == static_cast<qsizetype>(text.size()) && !s.isNull() &&
                std::equal(text.begin(), text.end(), reinterpret_cast<const char16_t*>(s.utf16())))
                return s;
        QString made = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
        int& next = nextRecent[static_cast<std::size_t>(column)];
        seen[static_cast<std::size_t>(next)] = made;
        next = (next + 1) % kRecent;
        return made;
    };
    AddRows(
        count,
        [&](int row) {
            // The list is reused from row to row; each item keeps its own reference to the
            // strings.
            texts.clear();
            for (int column = 0; column < columns; ++column) texts.push_back(textOf(column, cell(row, column)));
            return new RowItem(texts);
        },
        data);
}

// Common to both ways of appending: make builds the item, and this adds its data, flags and tick
// box. Without a data callback the item data stays 0.
void ListCtrl::AddRows(int count, const std::function<QTreeWidgetItem*(int row)>& make,
                       const std::function<LPARAM(int)>& data) {
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                                ((exStyle_ & kListExCheckBoxes) ? Qt::ItemIsUserCheckable : Qt::NoItemFlags);
    // The items are finished before any of them is in the list, so setting them up causes no
    // notices, and the view takes them all in one step.
    QList<QTreeWidgetItem*> items;
    items.reserve(count);
    for (int row = 0; row < count; ++row) {
        QTreeWidgetItem* item = make(row);
        if (data) item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(data(row)));
        item->setFlags(flags);
        if (exStyle_ & kListExCheckBoxes) item->setCheckState(0, Qt::Unchecked);
        items.push_back(item);
    }
    const QSignalBlocker block(this);  // adding is not a user change
    addTopLevelItems(items);
}

// The text callback is called whenever a cell is painted or read, until DeleteAllItems or the end
// of the list, so whatever it refers to must live that long. Its row number is the one within this
// batch and stays with the row when the list is sorted or rows are deleted.
void ListCtrl::AppendItemsOnDemand(int count, std::function<std::u16string(int, int)> text,
                                   const std::function<LPARAM(int)>& data) {
    if (count <= 0 || !text) return;
    const int columns = std::max(1, columnCount());
    // Each source is allocated separately, so its address stays the same when the vector grows;
    // the rows hold that address.
    textSources_.push_back(std::make_unique<RowTextSource>(std::move(text)));
    const RowTextSource* source = textSources_.back().get();
    AddRows(count, [&](int row) { return new RowItem(source, row, columns); }, data);
}

bool ListCtrl::SetItemText(int row, int column, const std::u16string& text) {
    QTreeWidgetItem* item = topLevelItem(row);
    // Column 0 is accepted even in a list without columns, as in AppendItems.
    if (!item || column < 0 || column >= std::max(1, columnCount())) return false;
    // Silences only the signals of the list itself. The model still tells the view, so the cell is
    // repainted.
    const QSignalBlocker block(this);
    item->setText(column, Q(text));
    return true;
}

std::u16string ListCtrl::GetItemText(int row, int column) const {
    QTreeWidgetItem* item = topLevelItem(row);
    return item ? U(item->text(column)) : std::u16string();
}

bool ListCtrl::DeleteItem(int row) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return false;
    // Taking a row out hands it to the caller, so it has to be deleted here. The rows after it
    // move up by one.
    delete takeTopLevelItem(row);
    return true;
}

void ListCtrl::DeleteAllItems() {
    const QSignalBlocker block(this);
    clear();
    // Only after the rows are gone, since they point into these sources.
    textSources_.clear();
}

bool ListCtrl::SetItemData(int row, LPARAM data) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return false;
    const QSignalBlocker block(this);
    item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(data));
    return true;
}

// A missing row gives 0, which cannot be told apart from stored data of 0.
LPARAM ListCtrl::GetItemData(int row) const {
    QTreeWidgetItem* item = topLevelItem(row);
    return item ? static_cast<LPARAM>(item->data(0, Qt::UserRole).toLongLong()) : 0;
}

// Gives the row a tick box even without the check box style. Signals are not blocked here, unlike
// in SetItemText, so a changed tick is announced like one made by the user.
bool ListCtrl::SetCheck(int row, bool checked) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return false;
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    return true;
}

bool ListCtrl::GetCheck(int row) const {
    QTreeWidgetItem* item = topLevelItem(row);
    return item && item->checkState(0) == Qt::Checked;
}

int ListCtrl::GetSelectedIndex() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    // -1 stands for no selection.
    if (selected.isEmpty()) return -1;
    return indexOfTopLevelItem(selected.front());
}

bool ListCtrl::SelectItem(int row) {
    // A negative row clears the selection and counts as success; a row past the end changes
    // nothing and returns false.
    if (row < 0) {
        clearSelection();
        return true;
    }
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return false;
    setCurrentItem(item);
    item->setSelected(true);
    return true;
}

// The callback compares the item data of two rows, not their texts, and returns a negative number
// when the first belongs before the second. It must be consistent, or the sort is undefined. Rows
// that compare equal keep their order.
void ListCtrl::SortItems(const std::function<int(LPARAM, LPARAM)>& compare) {
    const QSignalBlocker block(this);
    // All rows out and back in one step each: taking them one by one from the top moves
    // the rest every time.
    QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return compare(static_cast<LPARAM>(a->data(0, Qt::UserRole).toLongLong()),
                       static_cast<LPARAM>(b->data(0, Qt::UserRole).toLongLong())) < 0;
    });
    addTopLevelItems(items);
}

int ListCtrl::GetCountPerPage() const {
    int rowHeight = sizeHintForRow(0);
    // An empty list has no row to measure and gives -1, so the height is estimated from the font.
    if (rowHeight <= 0) rowHeight = fontMetrics().height() + 4;
    const int visible = viewport()->height();
    // Counts whole rows only: a viewport of 205 pixels with rows of 20 gives 10.
    return std::max(0, visible / rowHeight);
}

int ListCtrl::GetTopIndex() const {
    // The point lies just inside the top left corner, so this finds the first row in view even if
    // it is partly scrolled off.
    QTreeWidgetItem* item = itemAt(QPoint(1, 1));
    return item ? indexOfTopLevelItem(item) : 0;
}

QRect ListCtrl::GetItemRect(int row) const {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return QRect();
    QRect r = visualItemRect(item);
    // Widened from the first cell to the full viewport. The right edge of a QRect is inclusive,
    // hence the "- 1". An invalid rectangle is returned as it is.
    if (r.isValid()) r.setLeft(0), r.setRight(viewport()->width() - 1);
    return r;
}

void ListCtrl::EnsureVisible(int row) {
    if (QTreeWidgetItem* item = topLevelItem(row)) scrollToItem(item);
}

void ListCtrl::EraseBackground(QPainter& painter) {
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
}

void ListCtrl::paintEvent(QPaintEvent* e) {
    {
        // The inner block ends this painter before the base class starts its own: Qt allows one
        // active painter on a widget at a time.
        QPainter painter(viewport());
        EraseBackground(painter);
    }
    QTreeWidget::paintEvent(e);
}

void ListCtrl::focusInEvent(QFocusEvent* e) {
    // Gaining the focus selects nothing: a row is selected only by a tap or the program.
    QAbstractScrollArea::focusInEvent(e);
    // The item view's own handler is passed over above, since it would make a row current; the
    // repaint it does has to be asked for here.
    viewport()->update();
}

void ListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The row is painted first, so that the grid lies over its background.
    QTreeWidget::drawRow(painter, option, index);
    if (!(exStyle_ & kListExGridLines)) return;
    painter->save();
    painter->setPen(QColor(192, 192, 192));
    const QRect r = option.rect;
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    // Starts at minus the scroll offset and then follows the right edge of each column: widths 100
    // and 60 draw lines at 99 and 159 when the list is not scrolled.
    int x = -header()->offset();
    for (int c = 0; c < header()->count(); ++c) {
        // c is a position on screen, while section sizes are stored by logical column, hence the
        // translation.
        x += header()->sectionSize(header()->logicalIndex(c));
        painter->drawLine(x - 1, r.top(), x - 1, r.bottom());
    }
    painter->restore();
}

// ---- ProgressCtrl ----------------------------------------------------------------------

ProgressCtrl::ProgressCtrl(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

void ProgressCtrl::SetVertical(bool vertical) { setOrientation(vertical ? Qt::Vertical : Qt::Horizontal); }

void ProgressCtrl::PlatformSetRange(int lower, int upper) {
    // QProgressBar would take a range whose ends are reversed as the lower value alone, so they
    // are swapped.
    if (upper < lower) std::swap(lower, upper);
    setRange(lower, upper);
}

// QProgressBar ignores a value outside its range, so without the clamp the bar would stay where it
// was.
void ProgressCtrl::PlatformSetPos(int pos) { setValue(std::clamp(pos, minimum(), maximum())); }

void ProgressCtrl::PlatformStepIt() {
    // The platform bar wraps to its lower end when a step passes the upper end.
    int next = value() + platformStep_;
    // The excess carries over: in a range of 0 to 100, a step of 10 from 95 gives 105 and then 5.
    if (next > maximum()) next = minimum() + (next - maximum());
    // Catches a step larger than the whole range, such as 250 from 95, which is still 245 after
    // the wrap, and a negative step below the lower end.
    if (next > maximum() || next < minimum()) next = minimum();
    setValue(next);
}

// ---- EditCtrl --------------------------------------------------------------------------

EditCtrl::EditCtrl(QWidget* parent) : QLineEdit(parent) {}

// Does what a key press would, under the same filter. Returns false when OnChar refuses the
// character, and the text is then unchanged.
bool EditCtrl::TypeChar(char16_t ch) {
    if (!OnChar(ch)) return false;
    if (ch == u'\b') backspace();
    else insert(QString(QChar(ch)));
    return true;
}

void EditCtrl::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Backspace) {
        // The filter sees Backspace as '\b', and can therefore refuse deletions too.
        if (OnChar(u'\b')) QLineEdit::keyPressEvent(e);
        return;
    }
    const QString text = e->text();
    // Keys with Ctrl or Alt are left to the base class, so that shortcuts such as copy and paste
    // still work.
    if (!text.isEmpty() && text.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QString accepted;
        for (QChar c : text)
            if (OnChar(c.unicode())) accepted += c;
        if (!accepted.isEmpty()) insert(accepted);
        // Reached even when nothing was accepted: a refused character ends here and must not get
        // to the base class, which would insert it.
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void EditCtrl::inputMethodEvent(QInputMethodEvent* e) {
    // A composed syllable is typed text as much as a key press: the same filter decides.
    const QString commit = e->commitString();
    // Without a commit string the composition is still going on and nothing has been typed yet, so
    // there is nothing to filter.
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    QString accepted;
    for (QChar c : commit)
        if (OnChar(c.unicode())) accepted += c;
    if (accepted == commit) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    // The commit string is the only thing changed; the composition text and the replaced range
    // come from the original event. If OnChar takes digits only, "1a2" is committed as "12".
    QInputMethodEvent filtered(e->preeditString(), e->attributes());
    filtered.setCommitString(accepted, e->replacementStart(), e->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

// ---- UpDownCtrl ------------------------------------------------------------------------

UpDownCtrl::UpDownCtrl(QWidget* parent) : QWidget(parent), repeat_(new QTimer(this)) {
    // Held arrows repeat, slowly at first.
    connect(repeat_, &QTimer::timeout, this, [this] {
        // mousePressEvent starts the timer at 400 ms; from the first repeat on it runs at 100 ms.
        repeat_->setInterval(100);
        if (pressed_) Step(pressed_);
    });
}

void UpDownCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int h = height() / 2;
    // The lower half takes the odd pixel: a height of 21 gives 10 and 11, with no gap.
    const QRect halves[2] = {QRect(0, 0, width(), h), QRect(0, h, width(), height() - h)};
    for (int i = 0; i < 2; ++i) {
        const QRect r = halves[i];
        // pressed_ is 1 for the upper arrow, -1 for the lower one and 0 for neither, the same
        // number that Step adds. Light and dark edges change places below to make the pressed half
        // look sunken.
        const bool down = pressed_ == (i == 0 ? 1 : -1);
        p.fillRect(r, ToQColor(GetSysColor(SysColor::ButtonFace)));
        const QColor light = ToQColor(GetSysColor(SysColor::ButtonHighlight));
        const QColor dark = ToQColor(GetSysColor(SysColor::ButtonShadow));
        p.setPen(down ? dark : light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(down ? light : dark);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        // The arrow: a small triangle centred in its half.
        const int aw = std::max(3, std::min(r.width() - 4, r.height() * 2 - 4)) | 1;
        // The width was made odd so that the tip falls on a middle pixel. A half of 16 by 10 gives
        // min(12, 16) = 12, so the arrow is 13 wide and 6 high.
        const int ah = std::max(2, aw / 2);
        // A pressed arrow moves one pixel down and to the right.
        const QPoint c = r.center() + (down ? QPoint(1, 1) : QPoint(0, 0));
        QPolygon tri;
        if (i == 0)
            tri << QPoint(c.x() - aw / 2, c.y() + ah / 2) << QPoint(c.x() + aw / 2, c.y() + ah / 2)
                << QPoint(c.x(), c.y() - ah / 2);
        else
            tri << QPoint(c.x() - aw / 2, c.y() - ah / 2) << QPoint(c.x() + aw / 2, c.y() - ah / 2)
                << QPoint(c.x(), c.y() + ah / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? QColor(0, 0, 0) : dark);
        p.drawPolygon(tri);
    }
}

void UpDownCtrl::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = e->position().y() < height() / 2 ? 1 : -1;
    update();
    // The first step comes at once, and only the repeats wait for the timer.
    Step(pressed_);
    // Giving the time again also undoes the 100 ms left over from an earlier repeat.
    repeat_->start(400);
}

void UpDownCtrl::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = 0;
    // Without this the timer would go on firing, though with pressed_ at 0 it would no longer
    // step.
    repeat_->stop();
    update();
}

// The ends may come in either order and are stored as given. They are sorted wherever they are
// used, because std::clamp needs the lower one first. The position is pulled into the new range
// without asking OnDeltaPos.
void UpDownCtrl::SetRange32(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
    pos_ = std::clamp(pos_, std::min(lower, upper), std::max(lower, upper));
}

void UpDownCtrl::SetPos32(int pos) { pos_ = std::clamp(pos, std::min(lower_, upper_), std::max(lower_, upper_)); }

void UpDownCtrl::Step(int delta) {
    // A result of true from either handler means the step is dealt with, and the position stays as
    // it is. The control's own handler comes first; the parent is asked only if it is a Window.
    if (OnDeltaPos(pos_, delta)) return;
    auto* owner = qobject_cast<Window*>(parentWidget());
    if (owner && owner->OnDeltaPos(Window::GetDlgCtrlID(this), pos_, delta)) return;
    const int lo = std::min(lower_, upper_), hi = std::max(lower_, upper_);
    int next = pos_ + delta;
    // With a range of 0 to 10, a step of +1 at 10 goes to 0 when wrapping is on and otherwise
    // stays at 10.
    if (next > hi) next = wrap_ ? lo : hi;
    if (next < lo) next = wrap_ ? hi : lo;
    pos_ = next;
}

// ---- IconStatic ------------------------------------------------------------------------

IconStatic::IconStatic(UINT iconId, QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    SetIcon(iconId);
}

void IconStatic::SetIcon(UINT iconId) {
    iconId_ = iconId;
    // An id of 0 clears the picture and loads nothing.
    setPixmap(iconId ? LoadIconResource(iconId) : QPixmap());
}

}  // namespace platform::ui
