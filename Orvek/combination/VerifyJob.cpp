/*
 * Runs the filters on a worker: Work builds a VerifySearch over the history and switches, then
 * RunVerify makes a single pass or RunGenerate loops over random candidates. A stop and a
 * successful generate compete through ClaimEnd, and only the winner publishes its end. Generate
 * therefore claims before it writes the caller's set and returns JobEnd::None afterwards, while
 * the other paths return their end to the base class.
 */
#include "combination/VerifyJob.h"

#include <algorithm>

#include "base/Globals.h"
#include "base/Settings.h"
#include "combination/VerifySearch.h"
#include "platform/Rand.h"
#include "store/DrawFiles.h"

void ReadFilterSwitches(FilterSwitches* switches) {
    switches->fill(0);
    for (int i = 0; i < kVerifyFilterCount; ++i) {
        const setting::ValueName name = setting::FilterSwitchName(i);
        DWORD value = 0;
        // The loop goes on after a failed read: if switch 3 fails, 0 to 2 are cleared while 4 to 8
        // still take their stored values.
        if (KB_GetRegDW(HKEY_LOCAL_MACHINE, setting::kFilterKey, name.data(), &value)) {
            (*switches)[i] = value;
        } else {
            // A switch we cannot read: verify with nothing we are unsure of.
            switches->fill(0);
            ORVEK_LOG(LOG_ERROR, u"레지스트리 값을 가져오는 중 에러가 발생했습니다.[취득항목:%s]\n", name.data());
        }
    }
}

VerifyJob::VerifyJob() : Job(/*endsOnStop=*/true) { results_.reserve(kVerifyFilterCount); }

bool VerifyJob::LoadHistory() {
    std::vector<StatisticsInfo> loaded;
    if (!LoadStatisticsInfo(&loaded)) {
        // Dropping an earlier history makes CanStart refuse, so no job judges against old records
        // after a failed load.
        history_.clear();
        return false;
    }
    history_ = std::move(loaded);
    return true;
}

void VerifyJob::Prepare() {
    results_.clear();
    // Sets left from an earlier run would count towards the games wanted and reject new finds as
    // duplicates.
    foundSets_.clear();
    foundResults_.clear();
    candidates_ = 0;
    timedOut_ = false;
}

void VerifyJob::LogEnd(JobEnd end) {
    switch (end) {
    case JobEnd::Done: ORVEK_LOG(LOG_PROGRESS, u"번호검증처리가 정상 종료되었습니다.\n"); break;
    case JobEnd::Failed: ORVEK_LOG(LOG_PROGRESS, u"번호검증처리가 비정상 종료되었습니다.\n"); break;
    default: ORVEK_LOG(LOG_PROGRESS, u"사용자에 의해 번호검증처리가 종료되었습니다.\n"); break;
    }
}

bool VerifyJob::RequestStop(bool timedOut) {
    RaiseStopFlag();
    if (!ClaimEnd()) return false;
    // Set only by the call that won the claim, and before the end is published, so the reason is
    // in place when the end becomes visible.
    if (timedOut) timedOut_ = true;
    PublishEnd(JobEnd::Stopped);
    return true;
}

JobEnd VerifyJob::Work() {
    // The time is taken first, as the job starts, before the filters' common data.
    const std::uint32_t seed = seed_ ? *seed_ : platform::ClockSeed();
    VerifySearch search(history_, switches_, Sink());
    search.Seed(seed);
    search.SetExcluded(excluded_);
    return mode_ == kVerifyModeGenerate ? RunGenerate(search) : RunVerify(search);
}

JobEnd VerifyJob::RunVerify(VerifySearch& search) {
    if (StopRequested()) return JobEnd::Stopped;
    // Judge a sorted copy; the caller's set stays as it was.
    NumberArray set(*set_);
    std::sort(set.begin(), set.end());
    search.ShowSet(set);
    search.ApplyFilters(set, &results_);
    if (set.size() == 6) {
        ORVEK_LOG(LOG_PROGRESS, u"6개의 사용자지정번호 검증이 정상적으로 종료되었습니다.(%d, %d, %d, %d, %d, %d)\n",
                  int(set[0]), int(set[1]), int(set[2]), int(set[3]), int(set[4]), int(set[5]));
    }
    return JobEnd::Done;
}

JobEnd VerifyJob::RunGenerate(VerifySearch& search) {
    const NumberArray picks(*set_);
    // Enough numbers left to draw from, or the draw would never end.
    std::uint64_t usable = 0;
    for (int v = 1; v <= 45; ++v) usable |= std::uint64_t(1) << v;
    usable &= ~excluded_;
    // Picks count even when excluded: with 40 numbers excluded 5 are left, and one excluded pick
    // brings the count to the 6 needed. The bound on p keeps the shift defined.
    for (std::uint16_t p : picks)
        if (p < 64) usable |= std::uint64_t(1) << p;
    const int games = std::clamp(gameCount_, 1, kMaxGameCount);
    if (__builtin_popcountll(usable) < 6) {
        ORVEK_LOG(LOG_ERROR, u"번호검출처리가 비정상 종료되었습니다.\n");
        return JobEnd::Failed;
    }
    for (;;) {
        if (StopRequested()) return JobEnd::Stopped;
        ++candidates_;
        switch (search.NextCandidate(picks, &results_)) {
        case VerifySearch::Outcome::DrawFailed:
            ORVEK_LOG(LOG_ERROR, u"번호검출처리가 비정상 종료되었습니다.\n");
            return JobEnd::Failed;
        // Leaves only the switch, so the loop goes on to the next candidate.
        case VerifySearch::Outcome::Rejected: break;
        case VerifySearch::Outcome::Passed: {
            if (games > 1) {
                // Several sets: each one different, all within the one time limit.
                const NumberArray& found = search.Candidate();
                if (std::find(foundSets_.begin(), foundSets_.end(), found) != foundSets_.end()) break;
                // With games at 3, the first two sets are stored here and drawing continues; the
                // third falls through to the claim and is appended there.
                if (static_cast<int>(foundSets_.size()) + 1 < games) {
                    foundSets_.push_back(found);
                    foundResults_.push_back(results_);
                    break;
                }
            }
            // Claim the end before touching the caller's set: a stop that came first
            // leaves the picks in place.
            if (!ClaimEnd()) return JobEnd::None;
            const NumberArray& c = search.Candidate();
            foundSets_.push_back(c);
            foundResults_.push_back(results_);
            *set_ = foundSets_.front();
            // results_ still holds the codes of the last set found, while the caller's set
            // receives the first, so the two are matched up again.
            results_ = foundResults_.front();
            ORVEK_LOG(LOG_PROGRESS, u"검증된 6개의 번호를 검출했습니다.(%d, %d, %d, %d, %d, %d)\n", int(c[0]),
                      int(c[1]), int(c[2]), int(c[3]), int(c[4]), int(c[5]));
            // Published last, so the set and its results are complete before Done is announced.
            PublishEnd(JobEnd::Done);
            return JobEnd::None;
        }
        }
    }
}
