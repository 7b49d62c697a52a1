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
// against their own draw. Each day is written once, as a whole, and then recounted into
// its month summary: a failure leaves every day file and summary as before or after.
#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/StopFlag.h"
#include "platform/WinTypes.h"
#include "store/CalendarDate.h"
#include "store/DrawRecords.h"
#include "store/UserRecords.h"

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

// Rank and amount of a set against a draw: 1 for six matches; five matches 2 with the
// bonus among the set, else 3; 4 for four; 5 for three; NoRank otherwise. The amount is the
// won tier's amount text, empty for NoRank.
void RankAgainstDraw(const std::uint16_t (&numbers)[6], const DrawRecord& draw, int* rank, std::u16string* amount);
// The same for record `index` of a day's records against the draw of `round`, read from
// the history. False when the index is outside the records or the round cannot be read.
bool RankFromMatches(const std::vector<UserNumberRecord>& records, int index, int round, int* rank,
                     std::u16string* amount);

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
    bool CheckWeek(int round, WinCheckSink* sink, bool* stopped, SummaryCache* cache);

    int first_ = 0;
    int last_ = -1;
    StopFlag stop_;
    std::atomic<WinCheckEnd> end_{WinCheckEnd::None};
    std::vector<UserNumberRecord> results_;
    std::thread thread_;
};
