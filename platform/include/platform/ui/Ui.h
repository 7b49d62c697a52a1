#pragma once
// Basics of the window framework: the resolution factor, screen units, colour and text
// conversion, fonts, system colours, resources drawn in code, and the shell services of
// the handheld (wait cursor, input panel, Done button, tap-and-hold).
//
// Every screen layout is given in 240x320 units; Scale() multiplies by the resolution
// factor f (1 on 240x320, 2 on 480x640 / 480x800). All widgets live on the UI thread.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <string>

#include "platform/WinTypes.h"

class QApplication;
class QWidget;

namespace platform::ui {

// Call once after the QApplication exists: the style, the Korean dialog font and the
// palette every screen starts from.
void InitApplication(QApplication& app);

// ---- screen units --------------------------------------------------------------------
int Factor();  // the resolution factor, 1 or 2
inline int Scale(int units) { return units * Factor(); }
QRect ScaleRect(int x, int y, int w, int h);  // units -> pixels
QSize ScreenSize();                           // the emulated screen in pixels
QRect ScreenRect();                           // where the emulated screen sits (desktop)
// Moves a top-level window (made smaller where needed) to lie inside the emulated screen.
// Pop-up menus, drop-down lists and calendars get this by themselves when they open.
void KeepInsideScreen(QWidget* window);
// Dialog-template units -> pixels (horizontal 3/2, vertical 13/8 of a unit, times f).
QSize DialogUnitsToPixels(int duWidth, int duHeight);
// A rectangle of a dialog template (corner and size in dialog units) -> pixels.
QRect DialogUnits(int x, int y, int w, int h);
// Height of the bottom menu bar and of a property sheet's tab row, in pixels.
int MenuBarHeight();
int TabBarHeight();

// ---- colours and text ----------------------------------------------------------------
inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF ToColorRef(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
inline COLORREF ToColorRef(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }
inline QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }
inline QString Q(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }
inline std::u16string U(const QString& s) { return s.toStdU16String(); }

// System colours behind the kit's defaults (our own values for the emulated handheld).
enum class SysColor {
    StaticBack,  // dialog / static-control background
    StaticText,  // static-control text
    ButtonFace,
    ButtonText,
    ButtonShadow,     // dark side of a 3-D edge, disabled text
    ButtonHighlight,  // light side of a 3-D edge, disabled emboss
    ActiveCaption,
    CaptionText,
    ActiveBorder,
    Window,  // background of lists and edits
    WindowText,
};
COLORREF GetSysColor(SysColor which);

// Text-drawing flags as the screens store them (left/top are 0).
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
int ToQtTextFlags(UINT format);
// Background modes of text drawing.
constexpr DWORD kBkTransparent = 1;
constexpr DWORD kBkOpaque = 2;

// ---- fonts ---------------------------------------------------------------------------
int ScreenDpi();                 // vertical dots per inch of the emulated screen
int PointsToPixels(int points);  // points x dpi / 72, truncated
QFont DialogFont();              // the font every dialog starts with (9 pt)
QFont FontWithHeight(const QFont& base, int pixelHeight);

// ---- resources drawn in code ---------------------------------------------------------
// Icons and bitmaps are looked up by the resource ids the screens use. Whoever owns a
// picture registers a factory for it (usually from a static initialiser in the same file
// as the screen that needs it, or from InitApplication's callers).
void RegisterIconResource(UINT id, std::function<QPixmap()> factory);
QPixmap LoadIconResource(UINT id);  // null when unknown; default (native) size
void RegisterBitmapResource(UINT id, std::function<QImage()> factory);
QImage LoadBitmapResource(UINT id);  // null when unknown

// ---- shell services ------------------------------------------------------------------
// Wait cursor: BeginWaitCursor/EndWaitCursor nest; WaitCursor does both in a scope.
void BeginWaitCursor();
void EndWaitCursor();
bool IsWaitCursorShown();
class WaitCursor {
public:
    WaitCursor() { BeginWaitCursor(); }
    ~WaitCursor() { EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The software input panel and the title bar's Done button do not exist here; screens
// call these where the handheld would, and nothing happens.
inline void ShowInputPanel(bool) {}
inline void ShowDoneButton(QWidget*, bool) {}

// Tap-and-hold: called from a pen-down handler with the point in `widget` coordinates.
// Waits (running the event loop) until the pen is lifted, moves more than a few pixels,
// or has been held still for kTapAndHoldMs; returns kGestureContextMenu (1000) in the
// last case and 0 otherwise. Like the handheld's recogniser it swallows the pen-up of an
// ordinary tap (OnLButtonUp does not follow); the caller handles the tap itself.
constexpr int kGestureContextMenu = 1000;
constexpr int kTapAndHoldMs = 500;
int RecognizeGesture(QWidget* widget, const QPoint& point);
// Tests: answer every RecognizeGesture with this (0 or 1000) instead of watching the pen.
void SetGestureOverride(std::function<int(QWidget*, const QPoint&)> answer);

}  // namespace platform::ui
