/*
 * Takes a wheel from request to report. MakeWheel builds the sets and CheckWheel takes them as
 * given; both then prove them against the guarantee and rank them against past draws. The outcome
 * they fill is what the text functions and WheelSaveRows read, so those compute nothing about the
 * wheel themselves. A history that cannot be read does not fail the run: value.known stays false
 * and the texts say so.
 */
#include "combination/WheelReport.h"

#include <array>

#include "base/NumberText.h"

WheelValue ValueWheel(const std::vector<NumberMask>& sets, std::u16string* error) {
    WheelValue value;
    std::vector<std::array<std::uint16_t, 6>> numbers;
    for (NumberMask set : sets) {
        // Starts as zeros, so a set with fewer than six numbers is padded with 0; numbers past the
        // sixth are dropped.
        std::array<std::uint16_t, 6> six{};
        const std::vector<int> n = MaskNumbers(set);
        for (std::size_t i = 0; i < 6 && i < n.size(); ++i) six[i] = static_cast<std::uint16_t>(n[i]);
        numbers.push_back(six);
    }
    // On failure known stays false and won stays empty, so readers test known before they index by
    // set.
    if (!BacktestSets(numbers, &value.sets, &value.rounds, error)) return value;
    value.known = true;
    for (const BacktestResult& r : value.sets) {
        std::int64_t won = 0;
        for (const BacktestHit& hit : r.hits) {
            std::int64_t amount = 0;
            // An amount that does not parse adds nothing. won gets one entry per result, in the
            // order of value.sets.
            if (ParseAmountText(hit.amount, &amount)) won += amount;
        }
        value.won.push_back(won);
        value.totalWon += won;
    }
    return value;
}

WheelOutcome MakeWheel(const WheelBuildRequest& request, const StopFlag* stop, const WheelBuildProgress& progress) {
    WheelOutcome outcome;
    outcome.spec = request.spec;
    outcome.build = BuildWheel(request, stop, progress);
    // Without a history the wanted bits had no effect on the build, so they are not recorded as
    // passed.
    if (request.filters.history) outcome.filters = request.filters.wanted;
    if (outcome.build.end == WheelBuildEnd::Refused) return outcome;
    // The stop flag is left out here: after a stopped search it may still be set, and the proof of
    // the wheel found so far would end at once as incomplete.
    outcome.proof = ProveWheel(request.spec.pool, request.spec.guarantee, outcome.build.sets, request.threads);
    std::u16string error;
    outcome.value = ValueWheel(outcome.build.sets, &error);
    return outcome;
}

WheelOutcome CheckWheel(const WheelSpec& spec, const std::vector<NumberMask>& sets, const StopFlag* stop) {
    WheelOutcome outcome;
    outcome.spec = spec;
    // greedySize stays 0 for a given list, which keeps the size row out of its report.
    outcome.build.end = WheelBuildEnd::Done;
    outcome.build.sets = sets;
    outcome.proof = ProveWheel(spec.pool, spec.guarantee, sets, 0, stop);
    std::u16string error;
    outcome.value = ValueWheel(sets, &error);
    return outcome;
}

std::u16string WheelSetValueText(const WheelValue& value, std::size_t set) {
    if (!value.known || set >= value.sets.size()) return u"-";
    const BacktestResult& r = value.sets[set];
    std::u16string text;
    for (int rank = 1; rank <= 5; ++rank) {
        // Rank 1 sits at index 0. Counts of 0, 0, 1, 0, 2 name only ranks 3 and 5, joined by one
        // separator.
        const int n = r.rankCounts[static_cast<std::size_t>(rank - 1)];
        if (!n) continue;
        if (!text.empty()) text += u" · ";
        text += RankText(rank) + u" " + DecimalText(n) + u"회";
    }
    return text.empty() ? u"없음" : text;
}

std::u16string WheelValueSummary(const WheelValue& value) {
    if (!value.known) return u"추첨 이력을 읽을 수 없습니다.";
    return u"과거 " + GroupedText(static_cast<std::uint64_t>(value.rounds)) + u"회: 당첨 " + AmountText(value.totalWon) +
           u" · 구입 " + AmountText(value.Spent());
}

std::u16string WheelSizeText(const WheelBuildResult& build) {
    std::u16string text = DecimalText(static_cast<long long>(build.sets.size())) + u"게임";
    if (build.greedySize) text += u" (처음 " + DecimalText(static_cast<long long>(build.greedySize)) + u"게임)";
    return text;
}

std::vector<std::u16string> WheelReportLines(const WheelOutcome& o) {
    std::vector<std::u16string> lines;
    // The set lines come first and carry no label or tab, unlike the rows after them.
    for (NumberMask set : o.build.sets) lines.push_back(NumberMaskText(set));
    const std::u16string tab = u"\t";
    lines.push_back(kWheelPoolLabel + tab + NumberMaskText(o.spec.pool));
    if (o.spec.keys) lines.push_back(kWheelKeysLabel + tab + NumberMaskText(o.spec.keys));
    lines.push_back(kWheelGuaranteeLabel + tab + GuaranteeText(o.spec.guarantee));
    if (o.build.greedySize) lines.push_back(kWheelSizeLabel + tab + WheelSizeText(o.build));
    lines.push_back(kWheelProofLabel + tab + ProofText(o.proof));
    lines.push_back(kWheelPriceLabel + tab + WheelPriceText(o.build.sets.size()));
    lines.push_back(kWheelValueLabel + tab + WheelValueSummary(o.value));
    for (std::size_t i = 0; i < o.build.sets.size(); ++i)
        lines.push_back(kWheelSetValueLabel + tab + NumberMaskText(o.build.sets[i]) + tab + WheelSetValueText(o.value, i));
    return lines;
}

void WheelSaveRows(const WheelOutcome& outcome, std::vector<NumberArray>* sets, std::vector<NumberArray>* results) {
    sets->clear();
    results->clear();
    // One row of codes serves every set, since a filter binds the whole wheel. With filters = 5
    // (bits 0 and 2), entries 0 and 2 become VerifyPassed and the rest stay VerifyNotVerified.
    NumberArray codes(kVerifyFilterCount, VerifyNotVerified);
    for (int i = 0; i < kVerifyFilterCount; ++i)
        if (outcome.filters >> i & 1) codes[static_cast<std::size_t>(i)] = VerifyPassed;
    for (NumberMask set : outcome.build.sets) {
        NumberArray numbers;
        for (int n : MaskNumbers(set)) numbers.push_back(static_cast<std::uint16_t>(n));
        sets->push_back(numbers);
        results->push_back(codes);
    }
}
