#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QPointer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "platform/Screen.h"

#include <algorithm>
#include <memory>

namespace platform::ui {

namespace {
// A double tap is one tap: when a tap opens a screen, the second tap of a double tap
// lands on the new screen, where it would open something else. A press on another window
// than the one the tap opened from, close to where it was lifted and within the double
// tap time, is swallowed together with its release.
class DoubleTapGuard : public QObject {
public:
    using QObject::QObject;
    static DoubleTapGuard& Instance() {
        static QPointer<DoubleTapGuard> guard;
        if (!guard && qApp) {
            guard = new DoubleTapGuard(qApp);
            qApp->installEventFilter(guard);
        }
        static DoubleTapGuard none;
        return guard ? *guard : none;
    }
    // A screen opens now: guard it while the tap that opened it is fresh.
    void ScreenOpened() {
        if (released_.isValid() && released_.elapsed() < QApplication::doubleClickInterval()) guarding_ = true;
    }
    bool eventFilter(QObject* target, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        auto* widget = qobject_cast<QWidget*>(target);
        if (!widget) return false;
        auto* mouse = static_cast<QMouseEvent*>(e);
        const QPoint at = mouse->globalPosition().toPoint();
        if (type == QEvent::MouseButtonRelease) {
            if (swallowRelease_) {
                swallowRelease_ = false;
                return true;
            }
            released_.start();
            releasedAt_ = at;
            releasedIn_ = widget->window();
            guarding_ = false;
            return false;
        }
        if (guarding_ && released_.isValid() && released_.elapsed() < QApplication::doubleClickInterval() &&
            widget->window() != releasedIn_ &&
            (at - releasedAt_).manhattanLength() <= 2 * QApplication::startDragDistance()) {
            guarding_ = false;
            swallowRelease_ = true;
            return true;
        }
        if (type == QEvent::MouseButtonPress) guarding_ = false;
        return false;
    }

private:
    QElapsedTimer released_;
    QPoint releasedAt_;
    QPointer<QWidget> releasedIn_;
    bool guarding_ = false;
    bool swallowRelease_ = false;
};

// The innermost modal dialog is last; TurnScreen relies on that order.
std::vector<Dialog*>& Stack() {
    static std::vector<Dialog*> stack;
    return stack;
}
std::function<void(Dialog&)>& Hook() {
    static std::function<void(Dialog&)> hook;
    return hook;
}
}  // namespace

Dialog::Dialog(UINT templateId, QWidget* parent) : Window(nullptr), templateId_(templateId) {
    // Every dialog is a window of its own; a parent only makes it that window's transient.
    setParent(parent, Qt::Window | Qt::FramelessWindowHint);
    hide();
}

Dialog::~Dialog() {
    if (loop_) loop_->exit(IDCANCEL);
    // The derived part is already destroyed here, so this runs Dialog's own DestroyWindow. A
    // subclass with more to release must do that in its own destructor.
    if (IsCreated()) DestroyWindow();
    auto& stack = Stack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

const std::vector<Dialog*>& Dialog::ModalStack() { return Stack(); }
void Dialog::SetModalHook(std::function<void(Dialog&)> hook) { Hook() = std::move(hook); }

void Dialog::SetTopMost(bool topMost) {
    topMost_ = topMost;
    // Qt hides a window when its flags change, so a visible one is shown again below. topMost_ is
    // kept because CreateWindowAndInit builds the flags anew.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (visible) show();
}

void Dialog::SetCaption(const std::u16string& caption) {
    caption_ = caption;
    setWindowTitle(Q(caption));
}

void Dialog::CenterWindow() {
    const QRect screen = ScreenRect();
    move(screen.x() + (screen.width() - width()) / 2, screen.y() + (screen.height() - height()) / 2);
}

bool Dialog::CreateWindowAndInit() {
    BeginWindow();
    // Cleared before OnInitDialog, which may already call EndDialog; DoModal checks ending_
    // afterwards.
    ending_ = false;
    result_ = 0;
    dragging_ = false;
    setFont(DialogFont());
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (topMost_) flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    if (fullScreen_) {
        SetMenuStrip(true);
        setGeometry(ScreenRect());
    } else {
        SetMenuStrip(false);
        resize(popupSize_.isValid() ? popupSize_ : DialogUnitsToPixels(100, 60));
        CenterWindow();
    }
    OnInitDialog();
    MarkInitialised();
    return true;
}

void Dialog::FitToScreen() {
    if (!IsCreated()) return;
    const QRect screen = ScreenRect();
    if (fullScreen_) {
        setGeometry(screen);
        return;
    }
    // A pop-up keeps its size while it fits and is centred on the turned screen.
    resize(std::min(width(), screen.width()), std::min(height(), screen.height()));
    CenterWindow();
}

void TurnScreen() {
    platform::RotateScreen();
    // Outer windows first, so a pop-up is centred over its turned parent.
    std::vector<Dialog*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w); d && d->IsCreated()) open.push_back(d);
    const auto& modal = Dialog::ModalStack();
    // Dialogs outside DoModal rank -1 and come first; the rest follow the stack. With A then B
    // modal and M not, the order is M, A, B.
    std::stable_sort(open.begin(), open.end(), [&](Dialog* a, Dialog* b) {
        auto rank = [&](Dialog* d) {
            auto it = std::find(modal.begin(), modal.end(), d);
            return it == modal.end() ? -1 : static_cast<int>(it - modal.begin());
        };
        return rank(a) < rank(b);
    });
    for (Dialog* d : open) d->FitToScreen();
}

bool Dialog::Create() {
    if (IsCreated()) return true;
    if (!CreateWindowAndInit()) return false;
    show();
    return true;
}

void Dialog::DestroyWindow() {
    hide();
    DestroyContents();
}

int Dialog::DoModal() {
    if (loop_) return -1;
    // A window already made by Create() goes modal as it is.
    if (!IsCreated() && !CreateWindowAndInit()) {
        DestroyWindow();
        return -1;
    }
    if (!ending_) {
        DoubleTapGuard::Instance().ScreenOpened();
        setWindowModality(Qt::ApplicationModal);
        show();
        activateWindow();
        QEventLoop loop;
        loop_ = &loop;
        Stack().push_back(this);
        auto hooked = std::make_shared<bool>(false);
        QTimer::singleShot(0, this, [this, &loop, hooked] {
            if (loop_ == &loop && !*hooked && !ending_ && Hook()) {
                *hooked = true;
                Hook()(*this);
            }
        });
        loop.exec();
        // A dialog whose work ended before the loop's first turn (a quick worker posting
        // its end) was still on screen: the hook sees it too, once it is ending.
        if (!*hooked && Hook()) {
            *hooked = true;
            Hook()(*this);
        }
        loop_ = nullptr;
        auto& stack = Stack();
        stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    }
    const int result = result_;
    DestroyWindow();
    setWindowModality(Qt::NonModal);
    return result;
}

// Records the result and asks the loop to exit; teardown waits until control is back in DoModal. A
// window opened by Create() has no loop and stays up until DestroyWindow.
void Dialog::EndDialog(int result) {
    result_ = result;
    ending_ = true;
    // The window is as good as gone: what a worker posts from now on is dropped.
    CloseMailbox();
    if (loop_) loop_->exit(result);
}

void Dialog::OnCommand(UINT id, Notify code) {
    if (code != Notify::Clicked && code != Notify::Command) return;
    if (id == static_cast<UINT>(IDOK)) OnOK();
    else if (id == static_cast<UINT>(IDCANCEL)) OnCancel();
}

void Dialog::closeEvent(QCloseEvent* e) {
    if (IsCreated() && !ending_) {
        // The close is refused for now and OnCancel decides; once ending_ is set, a close goes
        // through.
        e->ignore();
        OnCancel();
        return;
    }
    e->accept();
}

void Dialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    Window::keyPressEvent(e);
}

void Dialog::BeginCaptionDrag(const QPoint& globalPoint) {
    dragging_ = true;
    // Keeps the grabbed point under the pointer. Window at 100, 50 and press at 130, 60 give 30,
    // 10; a move to 200, 100 then puts the window at 170, 90.
    dragOffset_ = globalPoint - pos();
}

void Dialog::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_) {
        // The pen may leave the screen; the pop-up stays on it.
        move(e->globalPosition().toPoint() - dragOffset_);
        KeepInsideScreen(this);
        return;
    }
    Window::mouseMoveEvent(e);
}

void Dialog::mouseReleaseEvent(QMouseEvent* e) {
    if (dragging_ && e->button() == Qt::LeftButton) {
        dragging_ = false;
        return;
    }
    Window::mouseReleaseEvent(e);
}

}  // namespace platform::ui
