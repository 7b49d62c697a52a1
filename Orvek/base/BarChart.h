#pragma once
// What a bar chart shows, as plain data: the statistics fill it, the kit paints it on a
// screen or into an SVG file.
#include <cstddef>
#include <string>
#include <vector>

struct ChartBar {
    int key = 0;           // the number (1-45) or the value a histogram bar counts
    int value = 0;         // the bar's height
    std::u16string label;  // under the bar ("7", "138", "3:3")
    bool marked = false;   // stands out (the newest draw's number or value)
    bool inBand = false;   // within the band the legend names
};

struct BarChart {
    std::u16string title;       // above the bars
    std::u16string keyName;     // what a bar stands for ("번호", "합", "홀:짝")
    std::u16string unit;        // after a bar's height ("회", "회차", "주 전")
    std::u16string legendMark;  // what a marked bar is; empty when none is marked
    std::u16string legendBand;  // what the band is; empty without one
    std::vector<ChartBar> bars;
    int maxValue = 0;
};

// What a tap on bars [first, last] (one bar, or the bars one drawn column stands for)
// shows: "번호 7 · 182회", "합 130~134 · 42회차".
std::u16string BarChartTapText(const BarChart& chart, std::size_t first, std::size_t last);
