/*
 * Builds the caption for a tapped run of bars: their heights summed, the outer labels joined; an
 * invalid range gives empty text.
 */
#include "base/BarChart.h"

#include "base/NumberText.h"

std::u16string BarChartTapText(const BarChart& chart, std::size_t first, std::size_t last) {
    if (first > last || last >= chart.bars.size()) return {};
    long long sum = 0;
    for (std::size_t i = first; i <= last; ++i) sum += chart.bars[i].value;
    std::u16string text = chart.keyName + u" " + chart.bars[first].label;
    if (last > first) text += u"~" + chart.bars[last].label;
    return text + u" · " + DecimalText(sum) + chart.unit;
}
