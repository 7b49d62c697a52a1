#pragma once
// The wheel from request to report: build it, prove it over every case, price it, and
// rank every set against every past draw (the backtest of the saved sets). The wheel
// screen and orvek-cli "wheel" run MakeWheel / CheckWheel and show WheelReportLines.
#include <cstdint>
#include <string>
#include <vector>

#include "combination/WheelBuilder.h"
#include "combination/WheelCheck.h"
#include "saved/Ledger.h"

struct WheelValue {
    bool known = false;  // false when the history could not be read
    int rounds = 0;      // past draws each set was ranked against
    std::vector<BacktestResult> sets;
    std::vector<std::int64_t> won;  // per set
    std::int64_t totalWon = 0;
    std::int64_t Spent() const { return static_cast<std::int64_t>(sets.size()) * rounds * kSetPrice; }
};

struct WheelOutcome {
    WheelSpec spec;
    WheelBuildResult build;  // for a checked list: only the sets
    WheelProof proof;
    WheelValue value;
    unsigned filters = 0;  // bit i: every set passed filter i
    bool Holds() const { return proof.Holds(); }
};

// Builds, then proves and values the sets. build.end Refused: nothing else is filled.
WheelOutcome MakeWheel(const WheelBuildRequest& request, const StopFlag* stop = nullptr,
                       const WheelBuildProgress& progress = {});
// Proves and values a list of sets the user brings.
WheelOutcome CheckWheel(const WheelSpec& spec, const std::vector<NumberMask>& sets, const StopFlag* stop = nullptr);

// Ranks every set against every past draw; value.known false (and *error) without a history.
WheelValue ValueWheel(const std::vector<NumberMask>& sets, std::u16string* error);

// "4등 1회 · 5등 3회", or "없음": a set's past wins, best rank first.
std::u16string WheelSetValueText(const WheelValue& value, std::size_t set);
// "과거 1,150회: 당첨 1,234,000원 · 구입 17,250,000원", or why it is unknown.
std::u16string WheelValueSummary(const WheelValue& value);

// The sets and their nine filter codes as the saved sets keep them: 2 for the filters the
// sets had to pass, 0 (not verified) for the others.
void WheelSaveRows(const WheelOutcome& outcome, std::vector<NumberArray>* sets, std::vector<NumberArray>* results);

// Labels of the report rows.
inline constexpr const char16_t* kWheelGuaranteeLabel = u"보장";
inline constexpr const char16_t* kWheelProofLabel = u"검증";
inline constexpr const char16_t* kWheelPriceLabel = u"가격";
inline constexpr const char16_t* kWheelValueLabel = u"과거당첨";
inline constexpr const char16_t* kWheelSetValueLabel = u"당첨이력";
inline constexpr const char16_t* kWheelSizeLabel = u"크기";

// The report: one set a line ("01 02 03 04 05 06"), then tab-separated rows: the pool,
// the keys (when there are), the guarantee, the proof, the price, the past value, and per
// set its past wins.
std::vector<std::u16string> WheelReportLines(const WheelOutcome& outcome);
// "크기\t15 (처음 18)": the size beside the greedy start's.
std::u16string WheelSizeText(const WheelBuildResult& build);
