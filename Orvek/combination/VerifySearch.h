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
    VerifySearch(std::vector<StatisticsInfo>& history, const FilterSwitches& switches, JobSink* sink);

    void Seed(std::uint32_t seed) { rand_.Seed(seed); }
    // Numbers the draw never takes (bit v: number v); the picks are never in it. With none
    // the candidates are exactly those drawn without the setting.
    void SetExcluded(std::uint64_t excluded) { excluded_ = excluded; }

    // Candidate() = the picks, then drawn numbers (next % 45 + 1, skipping numbers already
    // in it) until it holds six, in that order; logs the six. False when the picks hold
    // more than six numbers.
    bool DrawCandidate(const NumberArray& picks);
    void SortCandidate();
    NumberArray& Candidate() {
        if (sortPending_) SortCandidate();
        return candidate_;
    }

    // "검증번호 :   %02d %02d %02d %02d %02d %02d" to the sink, for a set of six.
    void ShowSet(const NumberArray& set);

    // Fills *results with nine codes (0 off, 1 failed, 2 passed), running every
    // switched-on filter even after a failure, and names each switched-on filter to the
    // sink in filter order. True when no filter failed.
    bool ApplyFilters(NumberArray& set, NumberArray* results);

    enum class Outcome { Passed, Rejected, DrawFailed };
    // One candidate of the generation loop: draw, sort, show, apply the filters. The
    // texts go to the sink only when it wants them (JobSink::WantsJobText of line 0), and
    // the option line only when its text changes.
    Outcome NextCandidate(const NumberArray& picks, NumberArray* results);

    CLottoNumberVerifyFilter& Filter() { return filter_; }

private:
    // The codes of a pass mask into *results; true when no switched-on filter failed.
    bool StoreResults(unsigned passed, NumberArray* results) const;
    // The picks as a mask; false when a mask cannot hold them (repeats, numbers above 63).
    static bool PicksMask(const NumberArray& picks, std::uint64_t* mask);
    // Fallback of DrawCandidate for picks a mask cannot hold.
    void DrawIntoList();

    platform::Rand rand_;
    CLottoNumberVerifyFilter filter_;
    FilterSwitches switches_;
    JobSink* sink_;
    unsigned wanted_ = 0;        // bit i: switch i is 1
    int lastOptionFilter_ = -1;  // the option text last sent to the sink
    std::uint64_t excluded_ = 0;
    std::uint64_t candidateMask_ = 0;    // bit v: v is in the candidate; 0 when not a mask
    bool sortPending_ = false;           // the generation loop sorts only what is looked at
    std::uint64_t resultLanes_[2] = {};  // 0xFFFF in the 16-bit lane of each switched-on filter 0-7
    NumberArray candidate_;
};

// The status-line text of a set ("검증번호 :   05 11 ..."); *out holds at least 64 units.
// Returns the length.
std::size_t FormatVerifyStatus(const NumberArray& set, char16_t* out);
