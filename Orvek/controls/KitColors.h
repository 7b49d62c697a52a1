#pragma once
// Colour records of the kit and the drawing both coloured frames share.
#include "platform/WinTypes.h"
#include "platform/ui/Window.h"

// Colours of one kind of child control: background mode (1 transparent, 2 opaque),
// text colour, text background colour, brush colour.
struct CtlColorSet {
    DWORD bkMode;
    COLORREF textColor;
    COLORREF textBkColor;
    COLORREF brushColor;
};

constexpr DWORD kDecorationTitle = 0x1;   // draw the title band
constexpr DWORD kDecorationBorder = 0x2;  // draw the border

namespace kit {

// The one blue scheme every screen uses. Screens name these instead of spelling colours.
inline constexpr COLORREF kBlue = RGB(0, 105, 210);               // title bands, control text, button faces
inline constexpr COLORREF kTitleText = RGB(223, 239, 255);        // text on a title band
inline constexpr COLORREF kBackground = RGB(140, 198, 255);       // full screens
inline constexpr COLORREF kLightBackground = RGB(181, 218, 255);  // panels, edits, pressed button text
inline constexpr COLORREF kEvenRow = RGB(210, 233, 255);          // list rows 0, 2, ...
inline constexpr COLORREF kOddRow = RGB(179, 217, 255);           // list rows 1, 3, ...
inline constexpr COLORREF kHeaderBack = RGB(75, 155, 255);        // list headers
inline constexpr COLORREF kWhite = RGB(255, 255, 255);            // header and button text

// Control colours of the scheme: blue text on the given background.
constexpr CtlColorSet BlueTextOn(DWORD bkMode, COLORREF back) { return CtlColorSet{bkMode, kBlue, back, back}; }

// The colours of a screen with a title band: the blue band, its text and the background
// below it. Works for dialog and page settings alike.
template <typename Settings>
void SetBlueTitleBand(Settings& s, COLORREF back = kBackground) {
    s.titleColor = kBlue;
    s.titleTextColor = kTitleText;
    s.backColor = back;
}

// Defaults: buttons ask for the button text colour, edits and statics for the static
// text colour, all on the static background.
CtlColorSet DefaultButtonColors();
CtlColorSet DefaultStaticColors();

// Gives a child the colours of its kind (what its colour request would answer).
// The kit's own colour button paints itself and is left alone.
void ApplyCtlColors(QWidget* child, const CtlColorSet& colors);
// The same for a coloured frame's answer to a colour request: the set of the kind asked
// for; other controls keep their colours.
void ApplyCtlColors(QWidget* child, platform::ui::CtlKind kind, const CtlColorSet& buttonColors,
                    const CtlColorSet& editColors, const CtlColorSet& staticColors);

// The title band and border of a coloured dialog or page, in client coordinates.
void PaintTitleBand(QPainter& painter, const QRect& client, int titleHeight, bool gradient, COLORREF titleColor,
                    COLORREF titleTextColor, DWORD titleBkMode, int titleMargin, UINT titleFormat,
                    const std::u16string& title, const QFont& font);
void PaintBorder(QPainter& painter, const QRect& client, int borderWidth, COLORREF borderColor);

}  // namespace kit
