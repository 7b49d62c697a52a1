#pragma once
// The ledger: how a set would have done in every past draw, and what the sets of a range
// of days cost and won. orvek-cli "backtest" / "ledger", the details sheet's "과거 당첨 이력"
// page and the search screen's summary line show these.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/TextKit.h"
#include "saved/SavedSearch.h"
#include "store/CalendarDate.h"

struct BacktestHit {
    int round = 0;
    CalendarDate date;      // the draw date
    int rank = 0;           // 1 to 5
    std::u16string amount;  // that tier's amount text in the round
};

struct BacktestResult {
    std::vector<BacktestHit> hits;    // rounds ascending
    std::array<int, 5> rankCounts{};  // rank 1 to 5
};

// Ranks the six numbers against every round of the history, as the winning check ranks an
// entered set. False (with *error) when the history cannot be read.
bool BacktestSet(const std::uint16_t (&numbers)[6], BacktestResult* result, std::u16string* error);
// The same for many sets over one pass of the history; *rounds gets the rounds ranked.
bool BacktestSets(const std::vector<std::array<std::uint16_t, 6>>& sets, std::vector<BacktestResult>* results,
                  int* rounds, std::u16string* error);

// "2009-10-17", "1등": the texts of one backtest row and of a rank.
std::u16string IsoDateText(const CalendarDate& date);
std::u16string RankText(int rank);

// What the sets cost and won: 1,000원 for every set entered for a draw (awaiting or
// checked), and the amount text of every checked set that won.
struct LedgerSums {
    std::int64_t spent = 0;
    std::int64_t won = 0;
    std::int64_t Balance() const { return won - spent; }
};
constexpr std::int64_t kSetPrice = 1000;

LedgerSums SumLedger(const std::vector<SavedSearchHit>& sets);
// The saved sets of from ... to; false with *failedDay when a day file cannot be read.
bool LedgerForRange(const CalendarDate& from, const CalendarDate& to, LedgerSums* sums, CalendarDate* failedDay);

// Amount texts ("1,286,712,600원") are read with the text kit's ParseAmountText.
// 1286712600 -> "1,286,712,600원", -3000 -> "-3,000원".
std::u16string AmountText(std::int64_t value);
// "구입 N원 · 당첨 N원 · 손익 N원" under the search results.
std::u16string LedgerSummaryText(const LedgerSums& sums);
