/*
 * Gives a QWidget the message, command and timer model of a classic Windows window. Signals of
 * added controls become OnCommand or OnListNotify calls, while PostMessage sends a message through
 * a mailbox and Qt's event queue to event(), which hands it to OnMessage. BeginWindow starts a
 * life of the window and DestroyContents ends it; one object can go through several. Each life has
 * its own mailbox with its own serial, so a message from an earlier one is recognised and dropped.
 * The flags created_ and initialised_ hold back messages and size notifications outside the proper
 * phase.
 */
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/ui/Controls.h"
#include "platform/ui/MenuBar.h"

namespace platform::ui {

namespace detail {

// Reserved from Qt at start-up, so it does not collide with other registered event types.
const QEvent::Type kPostedEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// One mailbox per window lifetime. Posting takes the lock and checks that the receiver
// still exists; the window clears the receiver (under the same lock) before it goes, so a
// worker never posts to a destroyed object.
class Mailbox {
public:
    explicit Mailbox(QObject* receiver) : serial(NextSerial()), receiver_(receiver) {}
    // Tells the lives of one window apart (an address could be reused).
    const std::uint64_t serial;
    bool Post(Message message);
    // Waits for a Post in progress, and afterwards no Post succeeds. Events already queued stay
    // there; Window::event discards them.
    void Close() {
        std::lock_guard<std::mutex> lock(mutex_);
        receiver_ = nullptr;
    }
    // The answer is only a snapshot, since the mailbox may close right after the lock is released.
    // Post therefore makes its own check.
    bool IsOpen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return receiver_ != nullptr;
    }

private:
    // Atomic, so mailboxes created at the same time on different threads still get different
    // numbers.
    static std::uint64_t NextSerial() {
        static std::atomic<std::uint64_t> next{1};
        return next++;
    }
    std::mutex mutex_;
    QObject* receiver_;
};

// Carries the serial of the mailbox it was posted through, for Window::event to compare with the
// current one.
class PostedEvent : public QEvent {
public:
    PostedEvent(std::uint64_t serial, Message m) : QEvent(kPostedEventType), serial(serial), message(std::move(m)) {}
    std::uint64_t serial;
    Message message;
};

// The lock spans both the check and postEvent, so the receiver cannot be closed in between.
// postEvent only queues and takes ownership of the event; no handler runs while the mutex is held.
bool Mailbox::Post(Message message) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!receiver_) return false;
    QCoreApplication::postEvent(receiver_, new PostedEvent(serial, std::move(message)));
    return true;
}

}  // namespace detail

bool WindowHandle::IsWindow() const { return box_ && box_->IsOpen(); }

// TRUE means the message was queued, not that it was handled: it is still dropped if the window
// closes before delivery.
BOOL PostMessage(const WindowHandle& window, UINT message, WPARAM wParam, LPARAM lParam, std::u16string text) {
    if (!window.box_) return FALSE;
    Message m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.text = std::move(text);
    return window.box_->Post(std::move(m)) ? TRUE : FALSE;
}

// The read-only state is taken at the time of the call. After changing it on an edit,
// RefreshControlColors is needed for the colours to follow.
CtlKind ClassifyControl(const QWidget* child) {
    if (!child) return CtlKind::Other;
    if (qobject_cast<const QPushButton*>(child)) return CtlKind::Button;
    // Check boxes, radio buttons and group boxes ask for the static colours, as do
    // read-only edits.
    if (qobject_cast<const QCheckBox*>(child) || qobject_cast<const QRadioButton*>(child) ||
        qobject_cast<const QGroupBox*>(child) || qobject_cast<const QLabel*>(child))
        return CtlKind::Static;
    if (auto* edit = qobject_cast<const QLineEdit*>(child)) return edit->isReadOnly() ? CtlKind::Static : CtlKind::Edit;
    if (auto* edit = qobject_cast<const QTextEdit*>(child)) return edit->isReadOnly() ? CtlKind::Static : CtlKind::Edit;
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(child))
        return edit->isReadOnly() ? CtlKind::Static : CtlKind::Edit;
    return CtlKind::Other;
}

namespace {
// AddControl stores the control's id under this property and GetDlgCtrlID reads it back.
const char* const kIdProperty = "orvekCtrlId";

// Focus changes of edits become SetFocus / KillFocus commands.
class FocusWatch : public QObject {
public:
    // The parent is the watched edit, so the watch dies with it. The object name is how
    // DisconnectControl finds it again.
    FocusWatch(Window* owner, UINT id, QObject* parent) : QObject(parent), owner_(owner), id_(id) {
        setObjectName(QLatin1String(kName));
    }
    static constexpr const char* kName = "orvekFocusWatch";
    // Returns false on all paths, so the edit still handles its own focus events.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut) return false;
        if (!owner_->IsCreated()) return false;  // the window is being torn down
        // Delivered a moment later: a focus change while a screen is being destroyed (a
        // member edit losing the focus) then never reaches the half-destroyed screen.
        const Notify code = e->type() == QEvent::FocusIn ? Notify::SetFocus : Notify::KillFocus;
        // Copied to locals because DisconnectControl may delete this watch before the queued call
        // runs; the lambda must not capture this.
        const UINT id = id_;
        Window* owner = owner_;
        QMetaObject::invokeMethod(
            owner,
            [owner, id, code] {
                // Checked again on delivery, since the contents may have been destroyed in the
                // meantime. If the window object itself is gone, Qt drops the call, because owner
                // is its context object.
                if (owner->IsCreated()) owner->OnCommand(id, code);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    Window* owner_;
    UINT id_;
};
}  // namespace

// This first mailbox serves only until BeginWindow, which replaces it; messages posted through it
// earlier are not delivered in the new life.
Window::Window(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);
    box_ = std::make_shared<detail::Mailbox>(this);
}

Window::~Window() {
    // The flags fall first, so event() and resizeEvent() pass nothing on during the steps below.
    created_ = false;
    initialised_ = false;
    if (box_) box_->Close();
    // No notification may reach this half-destroyed object while Qt tears the children down.
    for (Control& c : controls_) DisconnectControl(c.widget);
    // SetTimer creates the timers without a parent, so nothing else would delete them.
    for (auto& [id, timer] : timers_) delete timer;
    timers_.clear();
    // Attached controls belong to the screen; take them out before QWidget deletes children.
    for (Control& c : controls_)
        if (!c.owned && c.widget && c.widget->parentWidget() == this) c.widget->setParent(nullptr);
}

// Starts a new life. A handle that still holds the old mailbox now answers false from IsWindow.
// With initialised_ false, resizing does not reach OnSize yet.
void Window::BeginWindow() {
    if (box_) box_->Close();
    box_ = std::make_shared<detail::Mailbox>(this);
    created_ = true;
    initialised_ = false;
}

// Stops messages without touching the controls: later posts return FALSE, and queued ones fail the
// IsOpen test in event().
void Window::CloseMailbox() {
    if (box_) box_->Close();
}

// Ends the current life but keeps the widget, so BeginWindow can start another one on the same
// object.
void Window::DestroyContents() {
    if (box_) box_->Close();
    // May run inside a timer's own tick: stop now, delete later.
    for (auto& [id, timer] : timers_) {
        timer->stop();
        timer->deleteLater();
    }
    timers_.clear();
    if (menuBar_) {
        delete menuBar_;
        menuBar_ = nullptr;
    }
    // The list is emptied before any control goes. Hiding or deleting a control can set off
    // handlers, and a GetDlgItem call from one of them then gets nullptr instead of a control on
    // its way out.
    std::vector<Control> controls;
    controls.swap(controls_);
    for (Control& c : controls) {
        if (!c.widget) continue;
        if (c.owned) {
            delete c.widget.data();
        } else {
            // An attached control belongs to the screen, so it is only hidden, cut off from this
            // window and released from its parent. It can be attached again later.
            c.widget->hide();
            DisconnectControl(c.widget);
            if (c.widget->parentWidget() == this) c.widget->setParent(nullptr);
        }
    }
    // Focus changes caused by the loop above may have queued calls while this was still true. They
    // test it on delivery and do nothing while it is false.
    created_ = false;
    initialised_ = false;
}

// Undoes ConnectNotifications, so a control that is attached again does not notify twice. The
// list's header is a sender of its own and must be disconnected separately.
void Window::DisconnectControl(QWidget* control) {
    if (!control) return;
    QObject::disconnect(control, nullptr, this, nullptr);
    if (auto* list = qobject_cast<ListCtrl*>(control)) QObject::disconnect(list->header(), nullptr, this, nullptr);
    for (QObject* watch :
         control->findChildren<QObject*>(QLatin1String(FocusWatch::kName), Qt::FindDirectChildrenOnly)) {
        control->removeEventFilter(watch);
        delete watch;
    }
}

void Window::AttachControl(UINT id, QWidget* control, const QRect& rect) { AddControl(id, control, rect, false); }

// Shared by attached and owned controls; owned decides whether DestroyContents deletes the control
// or hands it back. An invalid rect, such as one of zero width, leaves the geometry as it was. The
// final show() is needed because setParent hides a widget.
void Window::AddControl(UINT id, QWidget* control, const QRect& rect, bool owned) {
    if (!control) return;
    control->setParent(this);
    control->setProperty(kIdProperty, static_cast<uint>(id));
    control->setFont(font());
    if (rect.isValid()) control->setGeometry(rect);
    // Listed before OnCtlColor runs, so an override can already find the control by id. Ids are
    // not checked for duplicates.
    controls_.push_back(Control{id, control, owned});
    ConnectNotifications(id, control);
    OnCtlColor(control, ClassifyControl(control));
    control->show();
}

// Text edits, labels and other types without a branch send no notifications.
void Window::ConnectNotifications(UINT id, QWidget* control) {
    if (qobject_cast<QGroupBox*>(control)) return;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // clicked comes from the user or from click(), not from setChecked(), so setting a check
        // box in code sends no command.
        connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id, Notify::Clicked); });
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Only the user's choice notifies, as on the handheld.
        connect(combo, QOverload<int>::of(&QComboBox::activated), this,
                [this, id] { OnCommand(id, Notify::SelChange); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // textChanged also fires for changes made in code, so SetDlgItemText on a line edit
        // re-enters OnCommand with Change when the text differs. Handlers that set text must allow
        // for that.
        connect(edit, &QLineEdit::textChanged, this, [this, id] { OnCommand(id, Notify::Change); });
        edit->installEventFilter(new FocusWatch(this, id, edit));
    } else if (auto* date = qobject_cast<QDateTimeEdit*>(control)) {
        // As with edits, a date set in code notifies too.
        connect(date, &QDateTimeEdit::dateTimeChanged, this, [this, id] { OnCommand(id, Notify::DateChange); });
    } else if (auto* list = qobject_cast<ListCtrl*>(control)) {
        connect(list, &QTreeWidget::itemClicked, this, [this, id, list](QTreeWidgetItem* item, int column) {
            OnListNotify(id, Notify::ItemClick, list->indexOfTopLevelItem(item), column);
        });
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, id, list](QTreeWidgetItem* item, int column) {
            OnListNotify(id, Notify::ItemDblClick, list->indexOfTopLevelItem(item), column);
        });
        connect(list, &QTreeWidget::currentItemChanged, this,
                [this, id, list](QTreeWidgetItem* item, QTreeWidgetItem*) {
                    // Without a current item, as after the list is cleared, the row is -1.
                    OnListNotify(id, Notify::ItemChanged, item ? list->indexOfTopLevelItem(item) : -1, 0);
                });
        // Qt emits itemChanged for any data of an item, not just its check mark. New text in
        // column 0 of a list with check boxes is reported as CheckChange too, so handlers should
        // read the actual state.
        connect(list, &QTreeWidget::itemChanged, this, [this, id, list](QTreeWidgetItem* item, int column) {
            if (column == 0 && (list->GetExtendedStyle() & kListExCheckBoxes))
                OnListNotify(id, Notify::CheckChange, list->indexOfTopLevelItem(item), 0);
        });
        connect(list->header(), &QHeaderView::sectionClicked, this,
                [this, id](int column) { OnListNotify(id, Notify::ColumnClick, -1, column); });
    }
}

// With duplicate ids the control added first wins. Entries whose widget is null are skipped.
QWidget* Window::GetDlgItem(UINT id) const {
    for (const Control& c : controls_)
        if (c.id == id && c.widget) return c.widget;
    return nullptr;
}

// 0 stands for a null control and for one without an id, so a control registered under id 0 cannot
// be told from those.
UINT Window::GetDlgCtrlID(const QWidget* control) {
    if (!control) return 0;
    QVariant v = control->property(kIdProperty);
    return v.isValid() ? v.toUInt() : 0;
}

std::vector<UINT> Window::ControlIds() const {
    std::vector<UINT> ids;
    for (const Control& c : controls_)
        if (c.widget) ids.push_back(c.id);
    return ids;
}

// With an unknown id, w is null, the casts all fail and nothing happens. A combo box that is not
// editable changes only if an entry matches the text, and the change sends no SelChange, because
// activated is not emitted for it.
void Window::SetDlgItemText(UINT id, const std::u16string& text) {
    QWidget* w = GetDlgItem(id);
    const QString t = Q(text);
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
    else if (auto* te = qobject_cast<QTextEdit*>(w)) te->setPlainText(t);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) pe->setPlainText(t);
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentText(t);
    else if (w) w->setWindowTitle(t);
}

std::u16string Window::GetDlgItemText(UINT id) const {
    QWidget* w = GetDlgItem(id);
    if (auto* l = qobject_cast<QLabel*>(w)) return U(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return U(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) return U(g->title());
    if (auto* e = qobject_cast<QLineEdit*>(w)) return U(e->text());
    if (auto* te = qobject_cast<QTextEdit*>(w)) return U(te->toPlainText());
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) return U(pe->toPlainText());
    if (auto* c = qobject_cast<QComboBox*>(w)) return U(c->currentText());
    return w ? U(w->windowTitle()) : std::u16string();
}

void Window::ShowDlgItem(UINT id, bool show) {
    if (QWidget* w = GetDlgItem(id)) w->setVisible(show);
}

void Window::EnableDlgItem(UINT id, bool enable) {
    if (QWidget* w = GetDlgItem(id)) w->setEnabled(enable);
}

void Window::MoveDlgItem(UINT id, const QRect& rect) {
    if (QWidget* w = GetDlgItem(id)) w->setGeometry(rect);
}

// The menu strip lies at the bottom, so only the height shrinks and the origin stays at (0, 0). At
// factor 1 a window 320 high has 320 - 26 = 294 left; the maximum with 0 covers windows lower than
// the strip.
QRect Window::GetClientRect() const {
    int h = height();
    if (menuStrip_) h -= MenuBarHeight();
    return QRect(0, 0, width(), std::max(0, h));
}

void Window::OnCommand(UINT id, Notify code) {
    if (code != Notify::Clicked && code != Notify::Command) return;
    // Plain windows have nothing to end; Dialog overrides the two buttons' meaning through
    // OnOK / OnCancel (see Dialog.cpp).
}

// Calls the handler directly and returns its result, without the mailbox or the created_ test. It
// therefore runs on the caller's thread, which has to be the window's own.
LRESULT Window::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    Message m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return OnMessage(m);
}

// An id has at most one timer. Setting it again restarts the same timer with the new interval, and
// it repeats until KillTimer or the end of the window's life.
UINT Window::SetTimer(UINT id, UINT milliseconds) {
    QTimer*& timer = timers_[id];
    if (!timer) {
        timer = new QTimer();
        QObject::connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    timer->start(static_cast<int>(milliseconds));
    return id;
}

BOOL Window::KillTimer(UINT id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return FALSE;
    // The timer may be the one whose tick is running right now.
    it->second->stop();
    it->second->deleteLater();
    // Erased at once, so a SetTimer call for this id within the same tick creates a new timer
    // instead of reusing the one awaiting deletion.
    timers_.erase(it);
    return TRUE;
}

bool Window::IsTimerRunning(UINT id) const {
    auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive();
}

// Fills the whole widget, including the menu strip that GetClientRect leaves out.
BOOL Window::OnEraseBkgnd(QPainter& painter) {
    painter.fillRect(rect(), ToQColor(GetSysColor(SysColor::StaticBack)));
    return TRUE;
}

void Window::RefreshControlColors() {
    for (Control& c : controls_)
        if (c.widget) OnCtlColor(c.widget, ClassifyControl(c.widget));
    update();
}

// An unknown resource returns false and leaves the present menu bar in place.
bool Window::InsertMenuBar(UINT menuResourceId) {
    const MenuResource* description = FindMenuResource(menuResourceId);
    if (!description) return false;
    return InsertMenuBar(*description);
}

bool Window::InsertMenuBar(const std::vector<MenuItem>& description) {
    delete menuBar_;
    menuBar_ = new MenuBar(this, description);
    menuStrip_ = true;
    LayoutMenuBar();
    menuBar_->show();
    return true;
}

// The strip can be reserved without a menu bar: the client area shrinks and LayoutMenuBar has
// nothing to place.
void Window::SetMenuStrip(bool reserve) {
    menuStrip_ = reserve;
    LayoutMenuBar();
}

void Window::LayoutMenuBar() {
    if (!menuBar_) return;
    const int h = MenuBarHeight();
    menuBar_->setGeometry(0, height() - h, width(), h);
    // Controls added after the bar would otherwise lie above it.
    menuBar_->raise();
}

// A posted event counts as handled even when its message is dropped. If a message was posted under
// serial 5 and the window has since begun again with serial 6, the comparison fails and OnMessage
// is not called.
bool Window::event(QEvent* e) {
    if (e->type() == detail::kPostedEventType) {
        auto* posted = static_cast<detail::PostedEvent*>(e);
        // Messages of an earlier life of this window (or posted after it closed) are dropped.
        if (box_ && posted->serial == box_->serial && box_->IsOpen() && created_) OnMessage(posted->message);
        return true;
    }
    return QWidget::event(e);
}

// The background must come first, since it covers the whole widget and would wipe out what OnPaint
// drew.
void Window::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    OnEraseBkgnd(painter);
    OnPaint(painter);
}

void Window::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) OnLButtonDown(e->position().toPoint());
    else QWidget::mousePressEvent(e);
}

void Window::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) OnLButtonUp(e->position().toPoint());
    else QWidget::mouseReleaseEvent(e);
}

// Unless mouse tracking is turned on, Qt sends moves only while a button is down.
void Window::mouseMoveEvent(QMouseEvent* e) { OnMouseMove(e->position().toPoint()); }

void Window::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    LayoutMenuBar();
    // Before initialisation is complete OnSize is held back, so overrides can rely on what the
    // initialisation sets up. They receive the client size, without the menu strip.
    if (created_ && initialised_) {
        const QRect client = GetClientRect();
        OnSize(client.width(), client.height());
    }
}

}  // namespace platform::ui
