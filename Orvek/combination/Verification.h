#pragma once
// One verification or generation, as one procedure that the lucky number (home screen and
// the update), the combination screen, orvek-cli and the tests call: the history and the
// filter switches loaded into a verification job (combination/VerifyJob.h), the job run
// by the front end (the screens behind the verification pop-up), and its outcome.
#include <cstdint>
#include <optional>
#include <vector>

#include "combination/VerifyJob.h"

struct VerifyRequest {
    // Verify: the six numbers to judge. Generate: the picks (0 to 5).
    NumberArray set;
    DWORD mode = kVerifyModeVerify;
    // The filters to apply; none: the switches in the settings.
    std::optional<FilterSwitches> switches;
    // Generate: numbers never drawn, how many different sets to find, the seed (none:
    // the time).
    std::uint64_t excluded = 0;
    int gameCount = 1;
    std::optional<std::uint32_t> seed;
};

enum class VerifyStatus {
    Done,
    NoHistory,    // no history record to verify against: the job never started
    TimedOut,     // the time limit ended it
    NotFinished,  // stopped or failed
};

struct VerifyOutcome {
    VerifyStatus status = VerifyStatus::NotFinished;
    // Done: verify, the set as given and its nine results; generate, the first set found
    // (ascending) and its results. Otherwise the set as given.
    NumberArray set;
    NumberArray results;
    // Done: every set judged or found with its results, in order (one for a verify).
    std::vector<NumberArray> sets;
    std::vector<NumberArray> setResults;
};

// The part where front ends differ: how the prepared job is run. The default runs it on a
// worker with the time limit and waits.
class VerifyFrontEnd {
public:
    virtual ~VerifyFrontEnd() = default;
    // Returns once the job's worker has ended.
    virtual void RunJob(VerifyJob& job) { job.RunFor(nullptr, kVerifyTimeLimit); }
};

VerifyOutcome RunVerification(const VerifyRequest& request, VerifyFrontEnd& frontEnd);
