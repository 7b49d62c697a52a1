/*
 * Gives the windows their shared look, measures and input habits. InitApplication sets up the
 * QApplication once: key and pop-up filters, Qt translation, style, font and palette. Pixel sizes
 * derive from Factor, ScreenRect and ScreenDpi, which ask the platform again on each call, so a
 * layout computed after a change of screen uses the new values. Icons and bitmaps are looked up by
 * id in tables of factories, which have to be registered before they are loaded. The wait cursor
 * and the tap-and-hold recogniser keep their state in file-level variables shared by all callers.
 */
#include "platform/ui/Ui.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/Screen.h"
#include "platform/ui/Dialog.h"

namespace platform::ui {

namespace {
// The Korean face every screen uses; NanumGothic ships with the fonts-nanum package.
const char* const kKoreanFamilies[] = {"NanumGothic", "NanumBarunGothic", "Nanum Gothic"};

// The search runs on the first call only, and its answer is kept for the life of the process, an
// empty one included. QFontDatabase needs the application object, so the first call must come
// after that exists. The order of kKoreanFamilies is the order of preference.
QString KoreanFamily() {
    static QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* name : kKoreanFamilies)
            if (families.contains(QString::fromLatin1(name))) return QString::fromLatin1(name);
        return QString();
    }();
    return family;
}

// A static inside a function is built on first use, so a registration made from another file's
// static initialiser still finds a constructed table.
std::map<UINT, std::function<QPixmap()>>& IconTable() {
    static std::map<UINT, std::function<QPixmap()>> table;
    return table;
}
std::map<UINT, std::function<QImage()>>& BitmapTable() {
    static std::map<UINT, std::function<QImage()>> table;
    return table;
}
// Number of BeginWaitCursor calls not yet matched by EndWaitCursor; it does not go below zero.
int g_waitDepth = 0;
std::function<int(QWidget*, const QPoint&)> g_gestureOverride;
}  // namespace

namespace {
// The style's small parts (tick boxes, scroll bars, icons) grow with the screen's factor,
// as the handheld's system metrics do.
class ScaledStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the base style, so the caller must not delete it.
    explicit ScaledStyle(QStyle* base) : QProxyStyle(base) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // The base style answers first and only the listed metrics are multiplied: at factor 2 a
        // value of 13 becomes 26.
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_ScrollBarExtent:
        case PM_SmallIconSize:
        case PM_ListViewIconSize:
        case PM_MenuButtonIndicator:
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing: return value * Factor();
        default: return value;
        }
    }
    // A group's title starts a little inside the box, clear of the frame's corner, and is
    // as wide as its text.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        // Centred and right-aligned titles keep the base style's rectangle. For the others setLeft
        // must come before setWidth, because setLeft holds the right edge still and so changes the
        // width. In a box 100 wide at factor 2 the inset is 8, leaving the title at most 84; a box
        // narrower than two insets gives width 0.
        QRect r = QProxyStyle::subControlRect(control, option, sub, widget);
        const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control == CC_GroupBox && sub == SC_GroupBoxLabel && group && !group->text.isEmpty() &&
            !(group->textAlignment & (Qt::AlignHCenter | Qt::AlignRight))) {
            const int inset = 4 * Factor();
            const int text = group->fontMetrics.horizontalAdvance(group->text) + 2;
            r.setLeft(option->rect.left() + inset);
            r.setWidth(std::max(0, std::min(text, option->rect.width() - 2 * inset)));
        }
        return r;
    }
};
}  // namespace

namespace {
// Ctrl+R anywhere in the program turns the screen, as the handheld's rotate key did.
class TurnKeyFilter : public QObject {
public:
    using QObject::QObject;
    // Installed on the application, so it sees the key before the focused widget does. Returning
    // true ends the delivery, so one press gives one turn and no widget acts on it. Auto-repeats
    // are not counted, otherwise holding the keys would keep turning the screen. Other modifiers
    // may be held along with Ctrl.
    bool eventFilter(QObject* target, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            if (key->key() == Qt::Key_R && (key->modifiers() & Qt::ControlModifier) && !key->isAutoRepeat()) {
                TurnScreen();
                return true;
            }
        }
        return QObject::eventFilter(target, e);
    }
};
}  // namespace

namespace {
// Drop-down lists, menus, submenus and calendars open where the desktop has room; the
// handheld's screen is smaller, so each is moved (and shortened) to lie inside it.
class PopupPlacer : public QObject {
public:
    using QObject::QObject;
    // Move and Resize are watched as well as Show, because a pop-up can be shifted or grow after
    // it has opened. The event itself still goes on to the widget.
    bool eventFilter(QObject* target, QEvent* e) override {
        if (e->type() == QEvent::Show || e->type() == QEvent::Move || e->type() == QEvent::Resize) {
            auto* w = qobject_cast<QWidget*>(target);
            if (w && w->isWindow() && (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) &&
                !placing_) {
                // KeepInsideScreen may call setGeometry, which sends Move and Resize back through
                // this same filter; the flag stops that from recursing.
                placing_ = true;
                KeepInsideScreen(w);
                placing_ = false;
            }
        }
        return QObject::eventFilter(target, e);
    }

private:
    bool placing_ = false;
};
}  // namespace

// Fits the outer frame, not just the contents, into the screen, then converts back to the contents
// rectangle that setGeometry expects. A window that already fits is left untouched.
void KeepInsideScreen(QWidget* window) {
    if (!window) return;
    const QRect screen = ScreenRect();
    QRect r = window->geometry();
    const QRect frame = window->frameGeometry();
    const int extraW = frame.width() - r.width(), extraH = frame.height() - r.height();
    QSize size = r.size();
    // The size is cut before the position is worked out: std::clamp needs its upper limit to be no
    // lower than its lower one, which a window wider than the screen would break.
    if (size.width() + extraW > screen.width()) size.setWidth(screen.width() - extraW);
    if (size.height() + extraH > screen.height()) size.setHeight(screen.height() - extraH);
    QPoint at = frame.topLeft();
    // QRect::right() is left + width - 1, hence the + 1. On a screen 240 wide, a frameless pop-up
    // 100 wide at x = 200 has the limit 239 + 1 - 100 = 140 and moves there.
    at.setX(std::clamp(at.x(), screen.left(), screen.right() + 1 - (size.width() + extraW)));
    at.setY(std::clamp(at.y(), screen.top(), screen.bottom() + 1 - (size.height() + extraH)));
    const QRect inside(at + (r.topLeft() - frame.topLeft()), size);
    if (inside != r) window->setGeometry(inside);
}

// Can be called again for the same application: the QPointers keep the filters and translator from
// being installed twice. These objects are children of the application, so the pointers go null
// when it is destroyed and a later application gets new ones. Style, font and palette are set
// again on each call.
void InitApplication(QApplication& app) {
    static QPointer<TurnKeyFilter> turnKey;
    if (!turnKey) {
        turnKey = new TurnKeyFilter(&app);
        app.installEventFilter(turnKey);
    }
    // Qt's own texts (context menus of the edit fields, the standard buttons) in Korean, as
    // everything else on screen; without the translation files they stay as they are.
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    static QPointer<QTranslator> qtKorean;
    if (!qtKorean) {
        qtKorean = new QTranslator(&app);
        // If loading fails the translator object stays but is not installed, and a later call for
        // the same application does not retry.
        if (qtKorean->load(QStringLiteral("qtbase_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            app.installTranslator(qtKorean);
    }
    static QPointer<PopupPlacer> placer;
    if (!placer) {
        placer = new PopupPlacer(&app);
        app.installEventFilter(placer);
    }
    // One style everywhere, so the offscreen pictures match what users see.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(new ScaledStyle(fusion));
    app.setFont(DialogFont());
    // Read after the style is set, so the roles not replaced below come from the palette then in
    // force. setColor without a group covers active, inactive and disabled alike.
    QPalette pal = app.palette();
    pal.setColor(QPalette::Window, ToQColor(GetSysColor(SysColor::StaticBack)));
    pal.setColor(QPalette::WindowText, ToQColor(GetSysColor(SysColor::StaticText)));
    pal.setColor(QPalette::Base, ToQColor(GetSysColor(SysColor::Window)));
    pal.setColor(QPalette::Text, ToQColor(GetSysColor(SysColor::WindowText)));
    pal.setColor(QPalette::Button, ToQColor(GetSysColor(SysColor::ButtonFace)));
    pal.setColor(QPalette::ButtonText, ToQColor(GetSysColor(SysColor::ButtonText)));
    app.setPalette(pal);
}

// Held at 1 or more, so sizes multiplied by it cannot collapse to zero or turn negative.
int Factor() {
    int f = platform::ResolutionFactor();
    return f < 1 ? 1 : f;
}

QRect ScaleRect(int x, int y, int w, int h) {
    const int f = Factor();
    return QRect(x * f, y * f, w * f, h * f);
}

QSize ScreenSize() {
    platform::ScreenSize s = platform::GetScreenSize();
    return QSize(s.width, s.height);
}

// The screen's origin is fixed at 0,0, so centring and clamping work from the desktop's top-left
// corner.
QRect ScreenRect() { return QRect(QPoint(0, 0), ScreenSize()); }

// One unit is 1.5 pixels across and 1.625 down at factor 1, rounded down. The factor is applied
// before the division to keep the fraction: 100 by 60 units give 150 by 97 pixels at factor 1, and
// 300 by 195 at factor 2.
QSize DialogUnitsToPixels(int duWidth, int duHeight) {
    const int f = Factor();
    return QSize(duWidth * 3 * f / 2, duHeight * 13 * f / 8);
}

// Corner and size are rounded separately, so a right edge can differ by a pixel from converting x
// + w directly: at factor 1, x = 1 and w = 1 end at 2, while 2 units convert to 3.
QRect DialogUnits(int x, int y, int w, int h) {
    const QSize at = DialogUnitsToPixels(x, y);
    return QRect(QPoint(at.width(), at.height()), DialogUnitsToPixels(w, h));
}

int MenuBarHeight() { return 26 * Factor(); }
int TabBarHeight() { return 20 * Factor(); }

// Fixed colours, independent of the desktop's theme; a value outside the enum's listed cases gives
// black.
COLORREF GetSysColor(SysColor which) {
    switch (which) {
    case SysColor::StaticBack: return RGB(255, 255, 255);
    case SysColor::StaticText: return RGB(0, 0, 0);
    case SysColor::ButtonFace: return RGB(212, 208, 200);
    case SysColor::ButtonText: return RGB(0, 0, 0);
    case SysColor::ButtonShadow: return RGB(128, 128, 128);
    case SysColor::ButtonHighlight: return RGB(255, 255, 255);
    case SysColor::ActiveCaption: return RGB(0, 84, 166);
    case SysColor::CaptionText: return RGB(255, 255, 255);
    case SysColor::ActiveBorder: return RGB(192, 192, 192);
    case SysColor::Window: return RGB(255, 255, 255);
    case SysColor::WindowText: return RGB(0, 0, 0);
    }
    return RGB(0, 0, 0);
}

// Centre wins when both DT_CENTER and DT_RIGHT are set. Vertical placement counts only together
// with DT_SINGLELINE, as in Win32: DT_CENTER | DT_VCENTER alone becomes AlignHCenter | AlignTop.
int ToQtTextFlags(UINT format) {
    int flags = 0;
    if (format & DT_CENTER) flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT) flags |= Qt::AlignRight;
    else flags |= Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER) flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM) flags |= Qt::AlignBottom;
        else flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
    }
    if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    return flags;
}

// Falls back to 96 per factor step when the platform reports no positive value.
int ScreenDpi() {
    int dpi = platform::GetScreenDpi();
    return dpi > 0 ? dpi : 96 * Factor();
}

// A point is 1/72 inch and the result is rounded down: 9 points are 12 pixels at 96 dpi and 24 at
// 192.
int PointsToPixels(int points) { return points * ScreenDpi() / 72; }

// The size is set in pixels so that it follows ScreenDpi and not Qt's own idea of the resolution.
// When none of the Korean families is installed, the default family stays.
QFont DialogFont() {
    QFont font;
    const QString family = KoreanFamily();
    if (!family.isEmpty()) font.setFamily(family);
    font.setPixelSize(PointsToPixels(9));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// QFont accepts only pixel sizes above zero, so smaller heights become 1.
QFont FontWithHeight(const QFont& base, int pixelHeight) {
    QFont font(base);
    font.setPixelSize(pixelHeight < 1 ? 1 : pixelHeight);
    return font;
}

// Registering an id again replaces its factory.
void RegisterIconResource(UINT id, std::function<QPixmap()> factory) { IconTable()[id] = std::move(factory); }

// The factory runs on each load, with nothing cached here. An unknown id or an empty function
// gives a null pixmap; calling an empty std::function would throw.
QPixmap LoadIconResource(UINT id) {
    auto it = IconTable().find(id);
    return it == IconTable().end() || !it->second ? QPixmap() : it->second();
}

void RegisterBitmapResource(UINT id, std::function<QImage()> factory) { BitmapTable()[id] = std::move(factory); }

// Works as LoadIconResource does, but on a table of its own, so one id may stand for both an icon
// and a bitmap.
QImage LoadBitmapResource(UINT id) {
    auto it = BitmapTable().find(id);
    return it == BitmapTable().end() || !it->second ? QImage() : it->second();
}

// Qt stacks override cursors, so only the outermost call pushes one and only the matching last
// EndWaitCursor pops it.
void BeginWaitCursor() {
    if (g_waitDepth++ == 0 && qApp) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void EndWaitCursor() {
    // A surplus call is ignored; a negative count would keep the next BeginWaitCursor from showing
    // the cursor.
    if (g_waitDepth == 0) return;
    if (--g_waitDepth == 0 && qApp) QApplication::restoreOverrideCursor();
}

bool IsWaitCursorShown() { return g_waitDepth > 0; }

namespace {
// Watches the pen while RecognizeGesture waits.
class GestureWatch : public QObject {
public:
    // Borrows all three pointers. The start point must be in the widget's own coordinates, since
    // moves are compared with it there.
    GestureWatch(QWidget* w, QPoint start, QEventLoop* loop) : widget_(w), start_(start), loop_(loop) {}
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            // The recogniser owns the pen until it decides; the caller handles the tap.
            loop_->exit(0);
            return true;
        } else if (e->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(e);
            if (auto* target = qobject_cast<QWidget*>(obj)) {
                // The move may arrive at another widget, so its position goes through global
                // coordinates into those of the watched one. At factor 1 a shift of 3 + 2 pixels
                // still counts as holding, while 3 + 3 ends the wait. Moves are passed on, unlike
                // the release.
                const QPoint p = widget_->mapFromGlobal(target->mapToGlobal(me->position().toPoint()));
                const int slop = 5 * Factor();
                if ((p - start_).manhattanLength() > slop) loop_->exit(0);
            }
        }
        return false;
    }

private:
    QWidget* widget_;
    QPoint start_;
    QEventLoop* loop_;
};
}  // namespace

// Blocks in a nested event loop until the hold time passes, giving kGestureContextMenu, or until
// the pen lifts or strays, giving 0. Painting, timers and posted work go on meanwhile, so the
// caller's state may have changed on return.
int RecognizeGesture(QWidget* widget, const QPoint& point) {
    // Asked before the checks below, so an override answers even without a widget or an
    // application.
    if (g_gestureOverride) return g_gestureOverride(widget, point);
    if (!widget || !qApp) return 0;
    QEventLoop loop;
    GestureWatch watch(widget, point, &loop);
    qApp->installEventFilter(&watch);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.exit(kGestureContextMenu); });
    timer.start(kTapAndHoldMs);
    const int result = loop.exec();
    qApp->removeEventFilter(&watch);
    return result;
}

// Passing an empty function brings back the real recogniser.
void SetGestureOverride(std::function<int(QWidget*, const QPoint&)> answer) { g_gestureOverride = std::move(answer); }

}  // namespace platform::ui
