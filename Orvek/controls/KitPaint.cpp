/*
 * Fills an area with a fade of horizontal strips, working upwards from a given bottom edge.
 */
#include "controls/KitPaint.h"

#include <QPainter>

#include "KRCBL.h"
#include "platform/ui/Ui.h"

namespace kit {

void PaintFadeStrips(QPainter& painter, const QRect& area, int bottom, int stripHeight, int strips, COLORREF base) {
    // With a height of 0 the strips would never move up.
    if (stripHeight < 1) stripHeight = 1;
    for (int k = 0; k < strips; ++k) {
        const int stripBottom = bottom - k * stripHeight;  // exclusive
        const int stripTop = stripBottom - stripHeight;
        if (stripBottom <= area.top()) break;  // everything further up is outside
        QRect strip(area.left(), stripTop, area.width(), stripHeight);
        strip = strip.intersected(area);
        // Strips wholly below the area are skipped, not the end of the loop, since later ones may
        // still reach it.
        if (strip.isEmpty()) continue;
        painter.fillRect(strip, platform::ui::ToQColor(KB_GetFadedColor(static_cast<unsigned>((3 * k) % 256), base)));
    }
}

}  // namespace kit
