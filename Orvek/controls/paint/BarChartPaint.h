#pragma once
// Paints a BarChart in the kit's blue look into any rectangle: the chart control on screen
// and orvek-cli's SVG file draw with this, so both show the same picture. Needs only Qt's
// painting, no widgets.
//
// At the given width a column is at least 3·f pixels wide: when the bars do not fit,
// neighbouring bars share a column (its height their sum), and a tap names the range.
#include <QFont>
#include <QPoint>
#include <QRect>

#include "base/BarChart.h"

class QPainter;

namespace kit {

// Which bars each drawn column stands for, for a plot `plotWidth` pixels wide.
struct ChartColumns {
    std::size_t perColumn = 1;
    std::size_t count = 0;  // columns
};
ChartColumns ChartColumnsFor(const BarChart& chart, int plotWidth, int factor);

// Paints the chart into `area` with texts in `font` (its size is set from the factor);
// `selected` is a column index or -1.
void PaintBarChart(QPainter& painter, const QRect& area, const BarChart& chart, int factor, const QFont& font,
                   int selected = -1);
// What a tap on a column of the chart painted into `area` shows; empty for no column.
std::u16string ChartColumnText(const QRect& area, const BarChart& chart, int factor, int column);
// The column under a point of `area`, or -1.
int ChartColumnAt(const QRect& area, const BarChart& chart, int factor, const QPoint& point);

}  // namespace kit
