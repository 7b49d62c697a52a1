/*
 * Turns the draw history into the bars, title and legends of one statistics page.
 * BuildStatisticsChart takes one of three routes: win counts per number, weeks since a number was
 * last drawn, or a histogram of a value computed per round. The histogram route gets its values
 * from RoundValue and its highlighted range from FilterBand, which judges by the whole history and
 * not by the chosen rounds. Round r is read from history[r - 1], so the records must be in round
 * order without gaps.
 */
#include "statistics/StatisticsCharts.h"

#include <algorithm>
#include <map>

#include "LottoNumberVerifyFilter.h"
#include "base/NumberText.h"

namespace {

// The value the list shows for one round of a value page (odd count for odd:even).
int RoundValue(StatisticsKind kind, const StatisticsInfo& draw, bool withBonus) {
    switch (kind) {
    case StatisticsKind::Sum: return DrawNumberSum(draw, withBonus);
    case StatisticsKind::LastDigitSum: return DrawLastDigitSum(draw, withBonus);
    case StatisticsKind::Spread: return DrawSpread(draw);
    case StatisticsKind::OddEven: {
        // The odd count alone is enough as a key, since OddEvenLabel works the even count out
        // again from 6 or 7.
        int odd = 0, even = 0;
        DrawOddEven(draw, withBonus, &odd, &even);
        return odd;
    }
    default: return 0;
    }
}

std::u16string OddEvenLabel(int odd, bool withBonus) {
    // Four odd numbers read "4:2" without the bonus and "4:3" with it.
    return DecimalText(odd) + u":" + DecimalText((withBonus ? 7 : 6) - odd);
}

// What the verification filter of a value page passes, as the inclusive range of values,
// from the averages over the whole history as verification computes them (no bonus).
bool FilterBand(StatisticsKind kind, const std::vector<StatisticsInfo>& history, int* low, int* high) {
    // On false, low and high are left as the caller set them.
    if (history.empty()) return false;
    // The filter gets a pointer into this writable copy, so the caller's history stays untouched.
    // The copy is declared before the filter and so outlives it.
    std::vector<StatisticsInfo> copy = history;
    CLottoNumberVerifyFilter filter;
    filter.SetStatisticsInfo(copy.data());
    filter.SetMaxRound(static_cast<int>(copy.size()));
    filter.SetIncludeBonusNumber(0);
    // Runs after the history, the round count and the bonus switch are set, and before the
    // averages are read below.
    filter.InitVerifyFilterCommonData();
    switch (kind) {
    // An average of 138 with a limit of 30 passes 109 to 167.
    case StatisticsKind::Sum:  // strict on both sides
        *low = filter.AverageSum() - filter.Range(0).min + 1;
        *high = filter.AverageSum() + filter.Range(0).min - 1;
        return true;
    case StatisticsKind::LastDigitSum:
        *low = filter.AverageLastDigitSum() - filter.Range(2).min + 1;
        *high = filter.AverageLastDigitSum() + filter.Range(2).min - 1;
        return true;
    // The limit on the even count is turned into one on the odd count (odd = 6 - even), and the
    // two ranges are intersected. Averages of 4 odd and 3 even with m = 2 give 3..5 and 2..4, so
    // the band is 3..4.
    case StatisticsKind::OddEven: {  // the odd count and the even count each strictly within
        const int m = filter.Range(3).min;
        *low = std::max(filter.AverageOddCount() - m + 1, 6 - (filter.AverageEvenCount() + m - 1));
        *high = std::min(filter.AverageOddCount() + m - 1, 6 - (filter.AverageEvenCount() - m + 1));
        return true;
    }
    // An average of 33 with a limit of 8 passes 25 to 41, both ends included.
    case StatisticsKind::Spread:  // inclusive
        *low = filter.AverageSpread() - filter.Range(7).min;
        *high = filter.AverageSpread() + filter.Range(7).min;
        return true;
    default: return false;
    }
}

std::u16string RangeTitle(int first, int last) { return DecimalText(first) + u" ~ " + DecimalText(last) + u"회차 "; }

}  // namespace

StatisticsChart BuildStatisticsChart(StatisticsKind kind, const std::vector<StatisticsInfo>& history, int first,
                                     int last, bool withBonus) {
    StatisticsChart chart;
    chart.kind = kind;
    const int count = static_cast<int>(history.size());
    const StatisticsInfo* newest = count > 0 ? &history.back() : nullptr;

    if (kind == StatisticsKind::WinCount) {
        const std::array<int, 45> counts = CountWins(history, first, last, withBonus);
        chart.title = RangeTitle(first, last) + u"번호별 당첨횟수";
        chart.keyName = u"번호";
        chart.unit = u"회";
        chart.legendMark = newest ? DecimalText(count) + u"회차 당첨번호" : u"";
        for (int n = 1; n <= 45; ++n) {
            ChartBar bar;
            bar.key = n;
            bar.value = counts[static_cast<std::size_t>(n - 1)];
            bar.label = DecimalText(n);
            // The newest draw is marked even when it lies outside first..last, and its bonus
            // number is not marked.
            if (newest)
                for (int i = 0; i < 6; ++i) bar.marked = bar.marked || newest->numbers[i] == n;
            chart.bars.push_back(bar);
        }
    } else if (kind == StatisticsKind::Recent) {
        // Weeks since each number was last drawn: 0 for the newest draw's numbers. A number
        // never drawn counts every round. Below the chosen weeks is the list's "출현".
        const int weeks = std::clamp(last, 0, count);
        std::array<int, 45> since;
        // A number never drawn keeps count, which is never below weeks, so it stays out of the
        // band.
        since.fill(count);
        for (int r = count - 1; r >= 0; --r) {
            const StatisticsInfo& draw = history[static_cast<std::size_t>(r)];
            // This check also keeps the index n - 1 below within the 45 entries.
            if (!IsCountableDraw(draw)) continue;
            for (int i = 0; i < (withBonus ? 7 : 6); ++i) {
                const int n = i < 6 ? draw.numbers[i] : draw.bonus;
                int& s = since[static_cast<std::size_t>(n - 1)];
                // With 100 rounds, index 99 gives 0 and index 97 gives 2; the minimum keeps the
                // latest appearance when older rounds follow.
                s = std::min(s, count - 1 - r);
            }
        }
        chart.title = u"최근 " + DecimalText(weeks) + u"주간 출현여부 · 번호별 미출현 주수";
        chart.keyName = u"번호";
        chart.unit = u"주 전";
        chart.legendBand = u"최근 " + DecimalText(weeks) + u"주 안에 출현";
        for (int n = 1; n <= 45; ++n) {
            ChartBar bar;
            bar.key = n;
            bar.value = since[static_cast<std::size_t>(n - 1)];
            bar.label = DecimalText(n);
            // Strictly below: 10 weeks cover the values 0 to 9, which are the ten latest rounds.
            bar.inBand = bar.value < weeks;
            chart.bars.push_back(bar);
        }
    } else {
        // A range that is empty after clamping leaves the histogram empty, and the chart then has
        // a title but no bars.
        const int from = std::max(first, 1);
        const int to = std::min(last, count);
        std::map<int, int> histogram;
        for (int r = from; r <= to; ++r) ++histogram[RoundValue(kind, history[static_cast<std::size_t>(r - 1)], withBonus)];
        // Indexed by the enum's value, so the order must follow StatisticsKind. The blank ends
        // belong to WinCount and Recent, which are handled above.
        static const char16_t* const kWhat[] = {u"", u"번호합", u"끝수합", u"홀:짝", u"번호차", u""};
        chart.title = RangeTitle(from, to) + kWhat[static_cast<int>(kind)] + u" 분포";
        chart.keyName = kWhat[static_cast<int>(kind)];
        chart.unit = u"회차";
        int markedValue = -1;
        if (newest && count >= from && count <= to) {
            markedValue = RoundValue(kind, *newest, withBonus);
            chart.legendMark = DecimalText(count) + u"회차 값";
        }
        int low = 0, high = -1;
        // Limits too tight to let a value through give low > high, which counts as no band.
        const bool band = FilterBand(kind, history, &low, &high) && low <= high;
        if (band) {
            chart.legendBand = u"검증필터 통과 범위 ";
            chart.legendBand += kind == StatisticsKind::OddEven
                                    ? OddEvenLabel(low, false) + u"~" + OddEvenLabel(high, false)
                                    : DecimalText(low) + u"~" + DecimalText(high);
        }
        if (!histogram.empty()) {
            // Every value between the lowest and the highest gets a bar, so the gaps show.
            int lo = histogram.begin()->first, hi = histogram.rbegin()->first;
            // The odd:even scale is fixed at 0 to 6 or 7, so ratios that did not occur at the ends
            // show as empty bars too.
            if (kind == StatisticsKind::OddEven) {
                lo = 0;
                hi = withBonus ? 7 : 6;
            }
            for (int v = lo; v <= hi; ++v) {
                ChartBar bar;
                bar.key = v;
                auto it = histogram.find(v);
                bar.value = it == histogram.end() ? 0 : it->second;
                bar.label = kind == StatisticsKind::OddEven ? OddEvenLabel(v, withBonus) : DecimalText(v);
                bar.marked = v == markedValue;
                // The filter judges six numbers; with the bonus counted the band no longer applies.
                bar.inBand = band && !(withBonus && kind != StatisticsKind::Spread) && v >= low && v <= high;
                chart.bars.push_back(bar);
            }
        }
        // The legend goes with the band dropped above; the spread keeps both because the bonus
        // never enters it.
        if (withBonus && kind != StatisticsKind::Spread) chart.legendBand.clear();
    }
    for (const ChartBar& b : chart.bars) chart.maxValue = std::max(chart.maxValue, b.value);
    return chart;
}

