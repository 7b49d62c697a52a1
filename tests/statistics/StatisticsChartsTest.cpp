// The charts beside the statistics lists show the lists' own figures: for every page, over
// the whole record and over its latest rounds, with and without the bonus.
#include <gtest/gtest.h>

#include <map>

#include "statistics/StatisticsCharts.h"
#include "base/NumberText.h"
#include "platform/CodePage.h"
#include "support/ShippedData.h"

namespace {

// Compares the statistics charts with the statistics tables, taking the tables as the reference.
// FullRecord turns the shared draw facts into the history, oldest round first, and both builders
// get that history with the same arguments. The first test matches bars against table rows for
// each page, range and bonus setting; the second checks the band legend and the text shown for
// tapped bars.
std::vector<StatisticsInfo> FullRecord() {
    std::vector<StatisticsInfo> history;
    for (const DrawFacts& f : AllFacts()) {
        StatisticsInfo s{};
        for (int i = 0; i < 6; ++i) s.numbers[i] = f.numbers[i];
        s.bonus = f.bonus;
        history.push_back(s);
    }
    return history;
}

long long Value(const std::u16string& cell) { return CellLeadingInteger(cell); }

TEST(StatisticsCharts, FiguresEqualTheListsFiguresOnEveryPage) {
    const std::vector<StatisticsInfo> history = FullRecord();
    // The ranges below end at round 1238, so a shorter record must stop the test here.
    ASSERT_GE(history.size(), 1238u);
    // The record may grow past 1238 rounds; the check on marked bars uses this to know whether the
    // range still reaches the newest draw.
    const int newest = static_cast<int>(history.size());
    const StatisticsInfo& last = history.back();
    for (const auto& [first, end] : {std::pair{1, 1238}, std::pair{1000, 1238}}) {
        for (bool bonus : {false, true}) {
            for (StatisticsKind kind : {StatisticsKind::WinCount, StatisticsKind::Sum, StatisticsKind::LastDigitSum,
                                        StatisticsKind::OddEven, StatisticsKind::Spread, StatisticsKind::Recent}) {
                SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " " << first << "-" << end << " bonus " << bonus);
                // The appearance page takes its weeks where the others take their last round.
                const int pageLast = kind == StatisticsKind::Recent ? end - first + 1 : end;
                // For rounds 1000 to 1238 the appearance page gets 1238 - 1000 + 1 = 239 weeks,
                // and the other pages get 1238.
                const StatisticsTable table = BuildStatisticsTable(kind, history, first, pageLast, bonus);
                const StatisticsChart chart = BuildStatisticsChart(kind, history, first, pageLast, bonus);
                if (kind == StatisticsKind::WinCount) {
                    ASSERT_EQ(chart.bars.size(), 45u);
                    for (int n = 0; n < 45; ++n) {
                        EXPECT_EQ(chart.bars[n].key, n + 1);
                        EXPECT_EQ(chart.bars[n].value, Value(table.rows[n].cells[1]));
                        // The marks follow the six main numbers of the newest draw, whatever the
                        // range, and leave its bonus out even when the bonus is counted.
                        const bool drawn = std::find(std::begin(last.numbers), std::end(last.numbers), n + 1) !=
                                           std::end(last.numbers);
                        EXPECT_EQ(chart.bars[n].marked, drawn);
                    }
                } else if (kind == StatisticsKind::Recent) {
                    ASSERT_EQ(chart.bars.size(), 45u);
                    for (int n = 0; n < 45; ++n)
                        EXPECT_EQ(chart.bars[n].inBand, table.rows[n].cells[1] == u"출현") << n + 1;
                } else {
                    // Each bar counts the rounds whose listed value is its label.
                    std::map<std::u16string, int> listed;
                    // Tallies rows by the text of their value cell: if five rounds list 4:2,
                    // listed["4:2"] is 5 and the bar labelled 4:2 must have the value 5.
                    for (const StatisticsRow& row : table.rows) ++listed[row.cells[1]];
                    int total = 0;
                    for (const ChartBar& bar : chart.bars) {
                        auto it = listed.find(bar.label);
                        // A bar may stand for a value that no round in the range has; it must then
                        // be 0.
                        EXPECT_EQ(bar.value, it == listed.end() ? 0 : it->second) << platform::ToUtf8(bar.label);
                        total += bar.value;
                    }
                    // The loop above only looks up labels that have a bar. A listed value without
                    // a bar would slip through it, but would leave this total short of the row
                    // count.
                    EXPECT_EQ(total, static_cast<int>(table.rows.size()));
                    // The newest draw's value is the one marked, when the range holds it.
                    int marked = 0;
                    for (const ChartBar& bar : chart.bars)
                        if (bar.marked) {
                            ++marked;
                            // Rows run from the oldest round to the latest, so the last row is the
                            // newest draw when the range reaches it.
                            EXPECT_EQ(bar.label, table.rows.back().cells[1]);
                        }
                    // Exactly one bar is marked when the range ends at the newest round, and none
                    // when later rounds exist.
                    EXPECT_EQ(marked, end >= newest ? 1 : 0);
                }
            }
        }
    }
}

TEST(StatisticsCharts, BandIsWhatTheFilterPassesAndTapsNameTheirBars) {
    const std::vector<StatisticsInfo> history = FullRecord();
    const StatisticsChart sum = BuildStatisticsChart(StatisticsKind::Sum, history, 1, 1238, false);
    ASSERT_FALSE(sum.legendBand.empty());
    // The band is contiguous and inside what the legend names.
    int low = 1000, high = -1;
    // low starts above the largest sum of six numbers, 45+44+43+42+41+40 = 255, and high below
    // zero. The first bar in the band replaces both, and with no such bar 1000 < -1 fails below.
    for (const ChartBar& b : sum.bars)
        if (b.inBand) low = std::min(low, b.key), high = std::max(high, b.key);
    EXPECT_LT(low, high);
    EXPECT_NE(sum.legendBand.find(DecimalText(low) + u"~" + DecimalText(high)), std::u16string::npos)
        << platform::ToUtf8(sum.legendBand);
    // With the bonus counted the sums are of seven numbers: no filter band.
    EXPECT_TRUE(BuildStatisticsChart(StatisticsKind::Sum, history, 1, 1238, true).legendBand.empty());

    const StatisticsChart count = BuildStatisticsChart(StatisticsKind::WinCount, history, 1, 1238, false);
    // Bar indexes start at 0 and numbers at 1, so bar 6 is number 7. A tap that covers one bar
    // names just that bar.
    EXPECT_EQ(BarChartTapText(count, 6, 6), u"번호 7 · " + DecimalText(count.bars[6].value) + u"회");
    // A tap that covers several bars joins the first and last label and adds up their values, here
    // bars 0 to 2.
    EXPECT_EQ(BarChartTapText(sum, 0, 2),
              u"번호합 " + sum.bars[0].label + u"~" + sum.bars[2].label + u" · " +
                  DecimalText(sum.bars[0].value + sum.bars[1].value + sum.bars[2].value) + u"회차");
}

}  // namespace
