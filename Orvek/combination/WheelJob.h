#pragma once
// The wheel builder as a background job: build, prove and value (MakeWheel) on the job's
// worker, what the builder has reached as the job's two text lines. A stop ends the
// search with the smallest wheel so far, which still counts as done; only a stop before
// the greedy start has a wheel ends as stopped.
#include <string>

#include "base/Job.h"
#include "combination/WheelReport.h"

// "휠 조합중... 15게임 (처음 18게임)" and "경과 3초 / 60초".
std::u16string WheelProgressText(const WheelBuildStatus& status);
std::u16string WheelProgressDetail(const WheelBuildStatus& status);

class WheelJob : public Job {
public:
    ~WheelJob() override { StopAndJoin(); }
    // The request's history stays the caller's until the job has been joined.
    void SetRequest(const WheelBuildRequest& request) { request_ = request; }
    // After Join (or Run).
    const WheelOutcome& Outcome() const { return outcome_; }

protected:
    void Prepare() override { outcome_ = WheelOutcome{}; }
    JobEnd Work() override;

private:
    WheelBuildRequest request_;
    WheelOutcome outcome_;
};
