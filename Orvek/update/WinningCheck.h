#pragma once
// The winning check: after an update, the saved sets of the week that ends with a draw
// are compared with that draw. Every set entered for the draw ("추첨대기") gets its prize
// rank and amount; every other set of those seven days can no longer take part in a draw.
//
//     WinningCheckJob job;
//     job.SetRounds(first, last);     // each round's own week, oldest first
//     job.Start(&sink);               // worker thread; or job.Run(&sink) on this one
//     ... sink.OnCheckEnd(end) arrives exactly once ...
//     job.Wait();  job.Results();     // the checked sets of every week
//
// The week of a round is the seven days ending on its draw date, taken from the round's
// record in the history (never from the settings), so several new rounds are each checked
// against their own draw. The whole run is one saved-sets change: every day written once
// with its month summary recounted, and the owed check ("to check" after an update)
// cleared with them. A failure leaves every day file and summary as before, still owed; a
// stop keeps the days checked so far and leaves the rest owed. A set already checked
// against a round's draw is left as it is, so a check run again changes nothing twice.
#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/StopFlag.h"
#include "platform/WinTypes.h"
#include "store/CalendarDate.h"
#include "store/DrawRecords.h"
#include "store/SetRanking.h"
#include "store/UserRecords.h"

class SavedSetsChange;

// Messages of the check's progress dialog; the job's ends map onto them.
constexpr UINT WM_WINCHECK_DONE = WM_USER + 1102;
constexpr UINT WM_WINCHECK_FAILED = WM_USER + 1103;
constexpr UINT WM_WINCHECK_STOP = WM_USER + 1104;

enum class WinCheckEnd { None, Done, Failed, Stopped };

constexpr UINT WinCheckEndMessage(WinCheckEnd end) {
    return end == WinCheckEnd::Done      ? WM_WINCHECK_DONE
           : end == WinCheckEnd::Failed  ? WM_WINCHECK_FAILED
           : end == WinCheckEnd::Stopped ? WM_WINCHECK_STOP
                                         : 0;
}

// The check an update still owes (its process ended between the history commit and the
// check): run over the owed rounds that the history holds, on this thread. A mark naming
// no round of the history is dropped. Done when nothing was owed.
WinCheckEnd RunOwedWinningCheck();

// "01 10 19 20 24 45": the numbers column of the result list.
std::u16string FormatSetNumbers(const UserNumberRecord& record);

// "검색일자 : 2009년 10월 17일"
std::u16string SearchDateText(const CalendarDate& day);

// What the worker reports; both calls come from the worker thread.
class WinCheckSink {
public:
    virtual ~WinCheckSink() = default;
    // The day about to be searched (SearchDateText).
    virtual void OnDayText(std::u16string_view text) {}
    // Exactly once per run, as the worker's last act.
    virtual void OnCheckEnd(WinCheckEnd end) {}
};

class WinningCheckJob {
public:
    ~WinningCheckJob();

    // The rounds whose weeks are checked, first to last (ascending). Default: none.
    void SetRounds(int first, int last);
    int FirstRound() const { return first_; }
    int LastRound() const { return last_; }

    // Runs on a worker thread; false when a run is already under way.
    bool Start(WinCheckSink* sink);
    // Runs on this thread; the sink may be null.
    WinCheckEnd Run(WinCheckSink* sink);
    // Any thread: the worker ends before its next day with the stop end.
    void RequestStop() { stop_.Set(); }
    // Waits for the worker; safe to call when none runs.
    void Wait();

    // After Wait (or Run): how the last run ended and the checked sets of every week, in
    // the order they were checked (empty after a failure).
    WinCheckEnd End() const { return end_.load(); }
    const std::vector<UserNumberRecord>& Results() const { return results_; }

private:
    WinCheckEnd Work(WinCheckSink* sink);
    struct SummaryCache;
    bool CheckWeek(int round, WinCheckSink* sink, bool* stopped, SummaryCache* cache, SavedSetsChange* change);

    int first_ = 0;
    int last_ = -1;
    StopFlag stop_;
    std::atomic<WinCheckEnd> end_{WinCheckEnd::None};
    std::vector<UserNumberRecord> results_;
    std::thread thread_;
};
