#pragma once
// The steps one verification job repeats: draw a candidate from the user's picks, sort and
// show it, apply the switched-on filters. VerifyJob's worker runs them; the benchmark
// times exactly the same steps.
#include <cstdint>
#include <vector>

#include "LottoNumberVerifyFilter.h"
#include "LottoTypes.h"
#include "combination/VerifyJob.h"
#include "platform/Rand.h"

class VerifySearch {
public:
    // Creates the job's filter object over the history (bonus off) and computes its
    // common data once. The history must hold at least one record and outlive the search.
    VerifySearch(std::vector<StatisticsInfo>& history, const FilterSwitches& switches,
                 VerifyNoticeSink* sink);

    void Seed(std::uint32_t seed) { rand_.Seed(seed); }

    // Candidate() = the picks, then drawn numbers (next % 45 + 1, skipping numbers already
    // in it) until it holds six, in that order; logs the six. False when the picks hold
    // more than six numbers.
    bool DrawCandidate(const NumberArray& picks);
    void SortCandidate();
    NumberArray& Candidate() { return candidate_; }

    // "검증번호 :   %02d %02d %02d %02d %02d %02d" to the sink, for a set of six.
    void ShowSet(const NumberArray& set);

    // Fills *results with nine codes (0 off, 1 failed, 2 passed), running every
    // switched-on filter even after a failure. True when no filter failed.
    bool ApplyFilters(NumberArray& set, NumberArray* results);

    enum class Outcome { Passed, Rejected, DrawFailed };
    // One candidate of the generation loop: draw, sort, show, apply the filters.
    Outcome NextCandidate(const NumberArray& picks, NumberArray* results);

    CLottoNumberVerifyFilter& Filter() { return filter_; }

private:
    platform::Rand rand_;
    CLottoNumberVerifyFilter filter_;
    FilterSwitches switches_;
    VerifyNoticeSink* sink_;
    NumberArray candidate_;
};

// The status-line text of a set ("검증번호 :   05 11 ..."); *out holds at least 64 units.
// Returns the length.
std::size_t FormatVerifyStatus(const NumberArray& set, char16_t* out);
