#pragma once
// Window: what every dialog, property page and property sheet of the program has in
// common. It is a QWidget; screens derive from the kit's bases, which derive from here.
//
//  * Controls with ids. A screen creates its controls in OnInitDialog (or attaches member
//    objects) with an id and finds them again by id:
//        auto* list = CreateControl<CKRC_ColorListCtrl>(1038, ScaleRect(5, 24, 230, 200));
//        AttachControl(IDOK, &m_okButton, rect);           // member object, not owned
//        GetDlgItem(1003); GetDlgItemAs<QComboBox>(1008); SetDlgItemText(1003, u"...");
//    Created controls belong to the window and are deleted when the window is destroyed
//    (end of DoModal, DestroyWindow, destructor); attached ones are only released.
//    Geometry is in pixels of the client area (use ScaleRect for 240x320 units).
//
//  * Commands. Clicks of buttons, user selection changes of combo boxes, text changes and
//    focus changes of edits (the focus ones queued, a moment after the change), date
//    changes, and every menu-bar item arrive at OnCommand(id, code). The default handling ends a dialog: IDOK ->
//    OnOK(), IDCANCEL -> OnCancel(). List views report through OnListNotify, up-down controls through OnDeltaPos.
//
//  * Private messages. PostMessage(handle, WM_USER + n, w, l) may be called from any
//    thread; the message is delivered on the UI thread to OnMessage, in posting order,
//    also while a nested modal dialog runs. A worker keeps the WindowHandle (GetHandle()),
//    never the Window pointer: once the window is destroyed (EndDialog, DestroyWindow or
//    the destructor) PostMessage returns FALSE and anything still queued is dropped.
//
//  * Timers: SetTimer(id, ms) / KillTimer(id) -> OnTimer(id) on the UI thread.
//
//  * Painting and the pen: OnEraseBkgnd then OnPaint on every paint (a QPainter on the
//    window); OnLButtonDown / OnLButtonUp / OnMouseMove with client coordinates.
//
//  * Menu bar: InsertMenuBar(resource id) shows the registered menu description at the
//    bottom of a full-screen window (see MenuBar.h).
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/WinTypes.h"
#include "platform/ui/Ui.h"

class QPainter;
class QTimer;

namespace platform::ui {

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr UINT IDC_STATIC = 0xFFFF;  // statics nobody looks up; may repeat

// What happened to a control (the notification code of a command).
enum class Notify {
    Command,       // a menu-bar item, or SendCommand()
    Clicked,       // button, check box, radio button
    SelChange,     // combo box selection changed by the user
    Change,        // edit text changed (also when set by the program)
    SetFocus,      // edit gained the focus
    KillFocus,     // edit lost the focus
    DateChange,    // date picker changed
    ItemClick,     // list view: row (and column) tapped
    ItemDblClick,  // list view: row double-tapped
    ColumnClick,   // list view: header of column `subItem` tapped
    CheckChange,   // list view: tick box of row `item` toggled
    ItemChanged,   // list view: current row changed
};

// The kind of a child for colour requests (CtlColor).
enum class CtlKind { Button, Edit, Static, Other };
CtlKind ClassifyControl(const QWidget* child);

class MenuBar;
struct MenuItem;
namespace detail {
class Mailbox;
class PostedEvent;
}  // namespace detail

// A posted private message. `text` carries an optional text payload, so a worker can hand
// over a status line without sharing memory with the dialog.
struct Message {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::u16string text;
};

// A copyable, thread-safe reference to a window's mailbox; empty handles post nothing.
class WindowHandle {
public:
    WindowHandle() = default;
    bool IsWindow() const;  // the window still exists (it may be gone a moment later)
    explicit operator bool() const { return static_cast<bool>(box_); }

private:
    friend class Window;
    friend BOOL PostMessage(const WindowHandle&, UINT, WPARAM, LPARAM, std::u16string);
    explicit WindowHandle(std::shared_ptr<detail::Mailbox> box) : box_(std::move(box)) {}
    std::shared_ptr<detail::Mailbox> box_;
};

// Any thread. FALSE when the window no longer exists; the message is then dropped.
BOOL PostMessage(const WindowHandle& window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                 std::u16string text = {});

class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    // ---- controls by id ----
    template <class T, class... Args>
    T* CreateControl(UINT id, const QRect& rect, Args&&... args) {
        T* control = new T(std::forward<Args>(args)...);
        AddControl(id, control, rect, true);
        return control;
    }
    // Attaches a control object the screen owns (e.g. a member); released, not deleted.
    void AttachControl(UINT id, QWidget* control, const QRect& rect);
    void AttachControl(UINT id, QWidget* control) { AttachControl(id, control, QRect()); }
    QWidget* GetDlgItem(UINT id) const;
    template <class T>
    T* GetDlgItemAs(UINT id) const {
        return dynamic_cast<T*>(GetDlgItem(id));
    }
    static UINT GetDlgCtrlID(const QWidget* control);  // 0 when it has none
    std::vector<UINT> ControlIds() const;              // in creation order
    // Text of statics, buttons, group boxes, edits and combo boxes (current text).
    void SetDlgItemText(UINT id, const std::u16string& text);
    std::u16string GetDlgItemText(UINT id) const;
    void ShowDlgItem(UINT id, bool show);
    void EnableDlgItem(UINT id, bool enable);
    void MoveDlgItem(UINT id, const QRect& rect);
    // Client area in pixels (the window less its menu-bar strip), origin (0, 0).
    virtual QRect GetClientRect() const;

    // ---- commands ----
    // Runs the command as if the user chose it (tests, and screens pressing own buttons).
    void SendCommand(UINT id, Notify code = Notify::Command) { OnCommand(id, code); }
    virtual void OnCommand(UINT id, Notify code);
    // List views: item = row (-1 none), subItem = column.
    virtual void OnListNotify(UINT id, Notify code, int item, int subItem) {}
    // Up-down controls: return true to refuse the step.
    virtual bool OnDeltaPos(UINT id, int position, int delta) { return false; }

    // ---- messages ----
    WindowHandle GetHandle() const { return WindowHandle(box_); }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, std::u16string text = {}) {
        return platform::ui::PostMessage(GetHandle(), message, wParam, lParam, std::move(text));
    }
    // UI thread only: handled at once.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT OnMessage(const Message& message) { return 0; }

    // ---- timers ----
    UINT SetTimer(UINT id, UINT milliseconds);  // restarts a running timer of the same id
    BOOL KillTimer(UINT id);
    bool IsTimerRunning(UINT id) const;
    virtual void OnTimer(UINT id) {}

    // ---- painting and the pen (client coordinates) ----
    virtual BOOL OnEraseBkgnd(QPainter& painter);  // default: fill with the static background
    virtual void OnPaint(QPainter& painter) {}
    virtual void OnLButtonDown(const QPoint& point) {}
    virtual void OnLButtonUp(const QPoint& point) {}
    virtual void OnMouseMove(const QPoint& point) {}

    // ---- size ----
    // The client area got a new size after the window was started (the screen was turned
    // while it is open): lay the controls out again for cx x cy pixels. Screens that lay
    // out from their client size do it here and call it from OnInitDialog as well; the
    // framework calls it on every later size change, so an open screen follows a turn.
    virtual void OnSize(int cx, int cy) {}
    // Whether OnInitDialog has run in this life of the window (OnSize only comes after).
    bool IsInitialised() const { return initialised_; }
    // Child colours: called when a control is added and by RefreshControlColors().
    virtual void OnCtlColor(QWidget* child, CtlKind kind) {}
    void RefreshControlColors();

    // ---- menu bar ----
    // Creates the menu bar from a registered menu description and shows it at the bottom;
    // false when no description has that id. Replaces an earlier bar.
    bool InsertMenuBar(UINT menuResourceId);
    bool InsertMenuBar(const std::vector<MenuItem>& description);
    MenuBar* GetMenuBar() const { return menuBar_; }
    // Full-screen windows keep a strip of MenuBarHeight() at the bottom for the bar.
    void SetMenuStrip(bool reserve);
    bool HasMenuStrip() const { return menuStrip_; }

    // Style bits as a screen sets them (kept for its own tests; no effect on the look).
    DWORD GetStyle() const { return style_; }
    void ModifyStyle(DWORD remove, DWORD add) { style_ = (style_ & ~remove) | add; }

    // Whether the window exists (between creation and destruction of its contents).
    bool IsCreated() const { return created_; }

protected:
    // Subclasses: begin / end the window's life. BeginWindow opens a fresh mailbox;
    // DestroyContents kills the timers, closes the mailbox, removes the menu bar and
    // deletes (or releases) every control.
    void BeginWindow();
    void DestroyContents();
    // Called by the framework once OnInitDialog has returned.
    void MarkInitialised() { initialised_ = true; }
    // Stops delivery: later posts fail, queued messages are dropped.
    void CloseMailbox();
    virtual void LayoutMenuBar();

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void AddControl(UINT id, QWidget* control, const QRect& rect, bool owned);
    void ConnectNotifications(UINT id, QWidget* control);
    void DisconnectControl(QWidget* control);

    struct Control {
        UINT id;
        QPointer<QWidget> widget;
        bool owned;
    };
    std::vector<Control> controls_;
    std::shared_ptr<detail::Mailbox> box_;
    std::map<UINT, QTimer*> timers_;
    MenuBar* menuBar_ = nullptr;
    bool menuStrip_ = false;
    bool created_ = false;
    bool initialised_ = false;
    DWORD style_ = 0;
};

}  // namespace platform::ui
