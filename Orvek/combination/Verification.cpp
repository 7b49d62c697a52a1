/*
 * Carries one request from setup to outcome: it makes sure a history exists, configures a
 * VerifyJob, lets the front end run it and translates the job's end into a status. The job works
 * through a pointer on outcome.set, so the request stays unchanged and outcome must outlive the
 * job.
 */
#include "combination/Verification.h"

#include <algorithm>

#include "KRCBL.h"
#include "store/DrawFiles.h"

VerifyOutcome RunVerification(const VerifyRequest& request, VerifyFrontEnd& frontEnd) {
    VerifyOutcome outcome;
    outcome.set = request.set;
    // The job needs at least one history record; a missing history file is not opened
    // either, so that it is not created empty.
    std::u16string history;
    if (!GetDataFilePath(DataPathStatistics, &history) || !KB_IsFileExist(history.c_str())) {
        outcome.status = VerifyStatus::NoHistory;
        return outcome;
    }
    VerifyJob job;
    if (!job.LoadHistory() || job.History().empty()) {
        outcome.status = VerifyStatus::NoHistory;
        return outcome;
    }
    job.SetNumberSet(&outcome.set);
    job.SetMode(request.mode);
    job.SetSeed(request.seed);
    job.SetExcluded(request.excluded);
    job.SetGameCount(request.mode == kVerifyModeGenerate ? request.gameCount : 1);
    if (request.switches) job.SetFilterSwitches(*request.switches);
    else job.ReadFilterSwitches();

    frontEnd.RunJob(job);
    job.Join();

    // A timed-out job also ends as Stopped, so this is asked first; otherwise it would be reported
    // as NotFinished.
    if (job.TimedOut()) outcome.status = VerifyStatus::TimedOut;
    else if (job.End() == JobEnd::Done) outcome.status = VerifyStatus::Done;
    else outcome.status = VerifyStatus::NotFinished;
    if (outcome.status != VerifyStatus::Done) return outcome;
    outcome.results = job.Results();
    if (request.mode == kVerifyModeGenerate) {
        outcome.sets = job.FoundSets();
        outcome.setResults = job.FoundResults();
    } else {
        // The job leaves a verified set in the order given, so the entry in sets is a sorted copy.
        NumberArray sorted = outcome.set;
        std::sort(sorted.begin(), sorted.end());
        outcome.sets = {sorted};
        outcome.setResults = {outcome.results};
    }
    return outcome;
}
