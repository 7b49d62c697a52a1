#pragma once
// The winning check: after an update, the saved sets of the week that ends with a draw
// are compared with that draw. Every set entered for the draw ("추첨대기") gets its prize
// rank and amount; every other set of those seven days can no longer take part in a draw.
//
//     WinningCheckJob job;
//     job.SetRounds(first, last);     // each round's own week, oldest first
//     job.Start(&sink);               // a job (base/Job.h): worker thread, or Run(&sink)
//     ... sink.OnJobEnd(end) arrives exactly once ...
//     job.Join();  job.Results();     // the checked sets of every week
//
// Text line 0 is the day about to be searched (SearchDateText). A stop ends the check
// before its next day.
// The week of a round is the seven days ending on its draw date, taken from the round's
// record in the history (never from the settings), so several new rounds are each checked
// against their own draw. The whole run is one saved-sets change: every day written once
// with its month summary recounted, and the owed check ("to check" after an update)
// cleared with them. A failure leaves every day file and summary as before, still owed; a
// stop keeps the days checked so far and leaves the rest owed. A set already checked
// against a round's draw is left as it is, so a check run again changes nothing twice.
#include <string>
#include <vector>

#include "base/Job.h"
#include "store/CalendarDate.h"
#include "store/DrawRecords.h"
#include "store/SetRanking.h"
#include "store/UserRecords.h"

class SavedSetsChange;

// The check an update still owes (its process ended between the history commit and the
// check): run over the owed rounds that the history holds, on this thread. A mark naming
// no round of the history is dropped. Done when nothing was owed.
JobEnd RunOwedWinningCheck();

// "01 10 19 20 24 45": the numbers column of the result list.
std::u16string FormatSetNumbers(const UserNumberRecord& record);

// "검색일자 : 2009년 10월 17일"
std::u16string SearchDateText(const CalendarDate& day);

class WinningCheckJob : public Job {
public:
    ~WinningCheckJob() override { StopAndJoin(); }

    // The rounds whose weeks are checked, first to last (ascending). Default: none.
    void SetRounds(int first, int last);
    int FirstRound() const { return first_; }
    int LastRound() const { return last_; }

    // After Join (or Run): the checked sets of every week, in the order they were checked
    // (empty after a failure).
    const std::vector<UserNumberRecord>& Results() const { return results_; }

private:
    void Prepare() override { results_.clear(); }
    JobEnd Work() override;
    void LogEnd(JobEnd end) override;
    struct SummaryCache;
    bool CheckWeek(int round, bool* stopped, SummaryCache* cache, SavedSetsChange* change);

    int first_ = 0;
    int last_ = -1;
    std::vector<UserNumberRecord> results_;
};
