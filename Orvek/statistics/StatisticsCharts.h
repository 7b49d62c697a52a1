#pragma once
// The pictures beside the statistics lists, computed without widgets: for each page the
// bars a chart draws, which of them stand out, the band the verification filter passes,
// and the texts a tap on a bar shows. The figures are the lists' own: the same range,
// the same bonus switch, counted by the same functions.
//
//   번호중복통계   one bar per number 1-45: how often it was drawn (the newest draw's six marked)
//   미출현번호통계 one bar per number 1-45: weeks since it was last drawn (bars below the
//                 chosen weeks are the list's "출현")
//   합산통계, 끝수합산통계, 최고최저차통계
//                 a histogram: how many rounds of the range had each value, the band of
//                 the matching filter (0, 2, 7) marked, the newest draw's value marked
//   홀짝비율통계   a histogram of the odd count (labelled "odd:even"), filter 3's band marked
#include <string>
#include <vector>

#include "base/BarChart.h"
#include "statistics/StatisticsTables.h"

struct StatisticsChart : BarChart {
    StatisticsKind kind = StatisticsKind::WinCount;
};

// The chart of a page for the range and switch its list shows (first/last as the list
// takes them; the appearance page's `last` is its weeks).
StatisticsChart BuildStatisticsChart(StatisticsKind kind, const std::vector<StatisticsInfo>& history, int first,
                                     int last, bool withBonus);
