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
