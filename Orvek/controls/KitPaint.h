#pragma once
// Drawing shared by the kit's frames and buttons.
#include <QRect>

#include "platform/WinTypes.h"

class QPainter;

namespace kit {

// The kit's vertical fade: horizontal strips `stripHeight` pixels high, the first ending at
// `bottom` (exclusive) and each next one above it; strip k is filled with
// KB_GetFadedColor(3k mod 256, base). Strips are clipped to `area`; `strips` of them are
// drawn, those above the area's top have no effect.
void PaintFadeStrips(QPainter& painter, const QRect& area, int bottom, int stripHeight, int strips, COLORREF base);

}  // namespace kit
