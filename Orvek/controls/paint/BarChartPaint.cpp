/*
 * Draws a bar chart with a QPainter and answers which column lies under a point and what text
 * belongs to it. Painting, hit test and tap text all take their rectangles from Lay and their
 * grouping of bars from ChartColumnsFor. They agree only when the caller passes the same area,
 * chart and factor to each. Nothing is kept between calls, so the caller holds the selected
 * column.
 */
#include "controls/paint/BarChartPaint.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

const QColor kBlue(0, 105, 210);
const QColor kBack(181, 218, 255);
const QColor kPlotBack(210, 233, 255);
const QColor kBar(75, 155, 255);
const QColor kBandBar(0, 105, 210);
const QColor kBand(140, 198, 255);
const QColor kMark(230, 80, 40);

QString Q16(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

struct Geometry {
    QRect title, plot, labels, legend, tap;
};

// Title on top, the tap text beside the legend at the bottom, the labels under the plot.
Geometry Lay(const QRect& area, int f) {
    Geometry g;
    const int line = 12 * f;
    // bottom() is the last row inside a QRect, hence the + 1 terms below. With f = 1 and an area
    // 240x160 at 0,0 the title takes rows 0 to 13, the plot 16 to 123, and labels, tap text and
    // legend start at 124, 136 and 148.
    g.title = QRect(area.left(), area.top(), area.width(), line + 2 * f);
    g.legend = QRect(area.left(), area.bottom() + 1 - line, area.width(), line);
    g.tap = QRect(area.left(), g.legend.top() - line, area.width(), line);
    g.labels = QRect(area.left(), g.tap.top() - line, area.width(), line);
    g.plot = QRect(area.left() + 2 * f, g.title.bottom() + 1 + 2 * f, area.width() - 4 * f,
                   std::max(0, g.labels.top() - g.title.bottom() - 3 * f));
    return g;
}

}  // namespace

namespace kit {

ChartColumns ChartColumnsFor(const BarChart& chart, int plotWidth, int factor) {
    ChartColumns c;
    const std::size_t bars = chart.bars.size();
    // No bars or no width leaves count at 0, which the callers test before they divide by it.
    if (bars == 0 || plotWidth <= 0) return c;
    const std::size_t fit = std::max<std::size_t>(1, static_cast<std::size_t>(plotWidth / (3 * std::max(1, factor))));
    // Both divisions round up. With 101 bars, a plot 236 wide and factor 1, 78 columns fit, so
    // each takes 2 bars and 51 columns are drawn, the last with a single bar.
    c.perColumn = (bars + fit - 1) / fit;
    c.count = (bars + c.perColumn - 1) / c.perColumn;
    return c;
}

void PaintBarChart(QPainter& p, const QRect& area, const BarChart& chart, int f, const QFont& baseFont, int selected) {
    const Geometry g = Lay(area, f);
    p.save();
    p.fillRect(area, kBack);
    QFont font(baseFont);
    font.setPixelSize(10 * f);
    p.setFont(font);
    p.setPen(kBlue);
    p.drawText(g.title, Qt::AlignLeft | Qt::AlignVCenter, Q16(chart.title));
    p.fillRect(g.plot, kPlotBack);

    const ChartColumns cols = ChartColumnsFor(chart, g.plot.width(), f);
    // A column's height is the sum of its bars, scaled to the highest column.
    std::vector<long long> sums(cols.count, 0);
    for (std::size_t b = 0; b < chart.bars.size() && cols.count; ++b) sums[b / cols.perColumn] += chart.bars[b].value;
    // At least 1, so a chart whose values are all zero doesn't divide by zero below.
    const long long maxSum = std::max<long long>(1, sums.empty() ? 1 : *std::max_element(sums.begin(), sums.end()));
    if (cols.count > 0) {
        // The step stays fractional, and each edge is cut to a pixel on its own, so rounding
        // doesn't add up. With 236 pixels and 50 columns the step is 4.72: column 0 covers offsets
        // 0 to 3, column 1 covers 4 to 8, without a gap.
        const double step = static_cast<double>(g.plot.width()) / static_cast<double>(cols.count);
        // The band behind its columns first, so the bars stand in front of it.
        for (std::size_t c = 0; c < cols.count; ++c) {
            const std::size_t b0 = c * cols.perColumn, b1 = std::min(chart.bars.size(), b0 + cols.perColumn);
            bool band = false;
            for (std::size_t b = b0; b < b1; ++b) band = band || chart.bars[b].inBand;
            const int x = g.plot.left() + static_cast<int>(c * step);
            const int w = std::max(1, static_cast<int>((c + 1) * step) - static_cast<int>(c * step));
            if (band) p.fillRect(QRect(x, g.plot.top(), w, g.plot.height()), kBand);
            // Painted after the band, so the selected column shows white even inside it.
            if (static_cast<int>(c) == selected) p.fillRect(QRect(x, g.plot.top(), w, g.plot.height()), QColor(255, 255, 255));
        }
        // Label every column that has room, keeping the first and the last.
        const QFontMetrics fm(font);
        int labelRight = g.labels.left() - 1;
        for (std::size_t c = 0; c < cols.count; ++c) {
            const std::size_t b0 = c * cols.perColumn, b1 = std::min(chart.bars.size(), b0 + cols.perColumn);
            // One marked bar is enough to mark the whole column, and the mark's colour wins over
            // the band's.
            bool marked = false, band = false;
            for (std::size_t b = b0; b < b1; ++b) {
                marked = marked || chart.bars[b].marked;
                band = band || chart.bars[b].inBand;
            }
            const int x = g.plot.left() + static_cast<int>(c * step);
            const int w = std::max(1, static_cast<int>((c + 1) * step) - static_cast<int>(c * step));
            // Narrow columns get no gap, as it would eat the bar: with f = 2 a column 8 wide keeps
            // a bar of 4, while one 7 wide is filled whole.
            const int gap = w >= 4 * f ? f : 0;
            // The highest column stops f pixels below the top of the plot. At a plot height of
            // 108, f = 1 and a maximum of 200, a sum of 50 gives 26 pixels.
            const int h = static_cast<int>(static_cast<double>(sums[c]) * (g.plot.height() - f) / static_cast<double>(maxSum));
            p.fillRect(QRect(x + gap, g.plot.bottom() + 1 - h, std::max(1, w - 2 * gap), h),
                       marked ? kMark : band ? kBandBar : kBar);
            // A column that stands for several bars carries the label of its first one.
            const QString label = Q16(chart.bars[b0].label);
            const int lw = fm.horizontalAdvance(label);
            const int lx = std::clamp(x + w / 2 - lw / 2, g.labels.left(), g.labels.right() + 1 - lw);
            if (lx > labelRight + 2 * f || c == 0) {
                p.drawText(QRect(lx, g.labels.top(), lw, g.labels.height()), Qt::AlignCenter, label);
                // Moves on only when a label is drawn, so a skipped one takes no room from the
                // next.
                labelRight = lx + lw;
            }
        }
    }
    p.setPen(kBlue);
    // A one-pixel outline reaches one pixel past its rectangle's width and height, so the
    // rectangle is made smaller to stay on the plot.
    p.drawRect(g.plot.adjusted(0, 0, -1, -1));

    // Legend: a marked swatch and a band swatch with their texts.
    int x = g.legend.left();
    const int sw = 8 * f;
    // Each call moves x on past its own entry, so the order of the calls is the order on screen.
    // An entry with empty text takes no room.
    auto legend = [&](const QColor& color, const std::u16string& text) {
        if (text.empty()) return;
        p.fillRect(QRect(x, g.legend.top() + 2 * f, sw, sw), color);
        x += sw + 2 * f;
        const QString t = Q16(text);
        const int tw = QFontMetrics(font).horizontalAdvance(t);
        p.drawText(QRect(x, g.legend.top(), tw, g.legend.height()), Qt::AlignLeft | Qt::AlignVCenter, t);
        x += tw + 6 * f;
    };
    legend(kMark, chart.legendMark);
    legend(kBand, chart.legendBand);
    if (selected >= 0)
        p.drawText(g.tap, Qt::AlignLeft | Qt::AlignVCenter, Q16(ChartColumnText(area, chart, f, selected)));
    p.restore();
}

std::u16string ChartColumnText(const QRect& area, const BarChart& chart, int f, int column) {
    const ChartColumns cols = ChartColumnsFor(chart, Lay(area, f).plot.width(), f);
    if (column < 0 || static_cast<std::size_t>(column) >= cols.count) return {};
    const std::size_t first = static_cast<std::size_t>(column) * cols.perColumn;
    // The last index is inclusive and is cut at the end of the bars: of 101 bars in pairs, column
    // 50 runs from 100 to 100.
    return BarChartTapText(chart, first, std::min(chart.bars.size(), first + cols.perColumn) - 1);
}

int ChartColumnAt(const QRect& area, const BarChart& chart, int f, const QPoint& point) {
    const Geometry g = Lay(area, f);
    if (!g.plot.contains(point)) return -1;
    const ChartColumns cols = ChartColumnsFor(chart, g.plot.width(), f);
    if (cols.count == 0) return -1;
    const double step = static_cast<double>(g.plot.width()) / static_cast<double>(cols.count);
    // Turns the offset back into a column with the step used for painting: offset 100 at step 4.72
    // gives column 21.
    const int c = static_cast<int>((point.x() - g.plot.left()) / step);
    return std::clamp(c, 0, static_cast<int>(cols.count) - 1);
}

}  // namespace kit

