#pragma once
// The verification / generation job: judges one set of six numbers against the filters
// that are switched on (verify), or completes the user's picks with random numbers until
// the set passes every switched-on filter (generate). It runs on its own worker thread.
// The progress dialog, orvek-cli and the tests all drive this one class.
//
// How the progress dialog drives it
// ---------------------------------
//   VerifyJob job;                         // a member of the dialog
//   job.SetNumberSet(&set);                // caller's set: verify six / generate 0..5 picks
//   job.SetMode(mode);                     // 1 = generate, anything else = verify
//   if (!job.LoadHistory()) ...            // the job never starts without a history record
//   OnInitDialog:
//     job.ReadFilterSwitches();            // reads "00".."08", logs a failed read
//     show "초기화 진행중..." and an empty option line
//     SetTimer(kVerifyTimerId, kVerifyTimeLimit)
//     job.Start(&sink);                    // clears the stop flag, starts the worker
//   cancel button 1034:   job.RequestStop(false);
//   timer 1:              KillTimer(1); job.RequestStop(true);
//   sink.OnJobEnd(end):   PostMessage(VerifyEndMessage(end), 0, 0)   (any thread)
//   WM_VERIFY_DONE:       EndDialog(1)          (IDOK)
//   WM_VERIFY_FAILED / WM_VERIFY_STOP: EndDialog(2)   (IDCANCEL)
//   after DoModal / in the destructor: job.Wait();   then read Results(), the set and
//                                                    TimedOut().
//
// Rules the dialog can rely on:
// - Exactly one end notice per job (Done, Failed or Stopped): whichever of "worker
//   finished", "worker failed", RequestStop comes first wins, and only it is reported.
//   So the dialog receives exactly one of the three messages.
// - The job writes the end's log line itself ("번호검증처리가 정상 종료되었습니다.\n",
//   "번호검증처리가 비정상 종료되었습니다.\n", "사용자에 의해 번호검증처리가
//   종료되었습니다.\n"); the dialog must not log them again.
// - RequestStop(true) marks the job timed out only when it actually ended it; it returns
//   false when the job had already ended (its Done/Failed message is then on its way).
// - The caller's set is written only when the job ends Done in generate mode. A stopped or
//   timed-out job leaves it exactly as it was (the picks).
// - The worker sees the stop flag between candidates, so it ends within one candidate
//   (microseconds, or a few log writes when progress logging is on) after a stop.
//   The worker never waits for the UI thread, so Wait() may be called on the UI thread.
// - The sink's OnStatusText / OnOptionText run on the worker thread: keep them cheap and
//   non-blocking. A verify names every switched-on filter in order. The generation loop
//   asks WantsTexts() once per candidate and sends the candidate's status line only when
//   it answers true, and the option line only when its text changes. VerifyTextMailbox
//   below turns them into at most one pending repaint message; a sink answering
//   WantsTexts() with its status box's Taken() formats nothing the screen cannot show.
// - Results(), the caller's set and TimedOut() may be read only after Wait(). The sink,
//   the caller's set and the job itself must stay alive until Wait() has returned. The
//   job's destructor stops and waits; but when the dialog itself is the sink, call
//   RequestStop(false) and Wait() in the dialog's destructor body, since member
//   destructors run after the dialog has stopped being a whole object.
//
// Text lines through the mailboxes, for example:
//   OnStatusText(text):     if (statusBox.Put(text)) PostMessage(kMyRefreshMessage, 0, 0);
//   OnOptionText(i, name):  if (optionBox.Put(name)) PostMessage(kMyRefreshMessage, 0, 0);
//   WantsTexts():           return statusBox.Taken();
//   kMyRefreshMessage:      if (statusBox.Take(&t)) set control 1035 to t;
//                           if (optionBox.Take(&t)) set control 1036 to t;
//
// orvek-cli and the tests use Run(), which starts the job and enforces the same time
// limit through the same RequestStop(true) as the dialog's timer.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "LottoTypes.h"
#include "base/StopFlag.h"
#include "platform/WinTypes.h"

class VerifySearch;

// Messages of the progress dialog; the job's three ends map onto them.
constexpr UINT WM_VERIFY_DONE = WM_USER + 102;
constexpr UINT WM_VERIFY_FAILED = WM_USER + 103;
constexpr UINT WM_VERIFY_STOP = WM_USER + 104;

// The time limit of one job (the dialog's timer 1).
constexpr UINT kVerifyTimerId = 1;
constexpr std::chrono::milliseconds kVerifyTimeLimit{60000};

// Mode values as the callers store them.
constexpr DWORD kVerifyModeVerify = 0;
constexpr DWORD kVerifyModeGenerate = 1;

// Sets one generate job finds at most.
constexpr int kMaxGameCount = 5;

enum class VerifyJobEnd {
    None,     // not started, or still running
    Done,     // the job finished: results (and in generate the set) are valid
    Failed,   // the job could not complete
    Stopped,  // stopped by the user, by the time limit or by the stop flag
};

// The dialog message for an end (0 for None).
constexpr UINT VerifyEndMessage(VerifyJobEnd end) {
    return end == VerifyJobEnd::Done      ? WM_VERIFY_DONE
           : end == VerifyJobEnd::Failed  ? WM_VERIFY_FAILED
           : end == VerifyJobEnd::Stopped ? WM_VERIFY_STOP
                                          : 0;
}

// The nine on/off switches, in filter order; a filter runs only when its switch is 1.
using FilterSwitches = std::array<DWORD, kVerifyFilterCount>;

// Reads the switches "00".."08" below "\SOFTWARE\Kestrun\Orvek\Options\Filter". A value
// that cannot be read turns all nine off (logged with its name); the values after it are
// still read normally.
void ReadFilterSwitches(FilterSwitches* switches);

// What the worker reports. All calls may come from the worker thread; OnJobEnd may also
// come from the thread that called RequestStop.
class VerifyNoticeSink {
public:
    virtual ~VerifyNoticeSink() = default;
    // The status line: "검증번호 :   %02d %02d %02d %02d %02d %02d" for each set tested.
    virtual void OnStatusText(std::u16string_view text) {}
    // The option line: the name of the filter being applied (kVerifyFilterNames[filter]).
    virtual void OnOptionText(int filter, std::u16string_view name) {}
    // Asked by the generation loop before each candidate's texts: false skips them. The
    // default takes every candidate's.
    virtual bool WantsTexts() { return true; }
    // Exactly once per started job.
    virtual void OnJobEnd(VerifyJobEnd end) = 0;
};

// Newest-text box between the worker and the UI thread: the worker overwrites, the UI
// takes the newest when it repaints. Put returns true when the UI should be woken (the
// first change since the last Take), so at most one repaint message is ever pending.
class VerifyTextMailbox {
public:
    bool Put(std::u16string_view text);
    // False when nothing changed since the last Take.
    bool Take(std::u16string* out);
    // True when the UI has taken the last text put (or none was put): a new one would be
    // shown. Lock-free, for the worker to ask before it formats a text.
    bool Taken() const { return !changed_.load(std::memory_order_acquire); }

private:
    std::mutex mutex_;
    std::u16string text_;
    std::atomic<bool> changed_{false};
};

class VerifyJob {
public:
    VerifyJob();
    // Stops a job that still runs (as a user stop) and waits for its worker.
    ~VerifyJob();
    VerifyJob(const VerifyJob&) = delete;
    VerifyJob& operator=(const VerifyJob&) = delete;

    // ---- set up, before Start ---------------------------------------------------------
    // The caller's set, owned by the caller for the job's whole run. Verify: the six
    // numbers to judge, never changed. Generate: the picks (0 to 5); on Done it holds
    // the six numbers in ascending order.
    void SetNumberSet(NumberArray* set) { set_ = set; }
    void SetMode(DWORD mode) { mode_ = mode; }
    // Seed of the generator. Without one, the worker seeds with the time in whole seconds
    // when it starts.
    void SetSeed(std::optional<std::uint32_t> seed) { seed_ = seed; }
    // Generate: numbers never drawn (bit v: number v; the picks stay picks) and how many
    // different passing sets to find within the one time limit (1 to kMaxGameCount). The
    // caller's set gets the first; FoundSets() holds them all. A job whose excluded
    // numbers leave fewer than six to draw from ends Failed.
    void SetExcluded(std::uint64_t excluded) { excluded_ = excluded; }
    void SetGameCount(int count) { gameCount_ = count; }

    // Loads "Data\System\stcs.lif" into the job's own history. False (logged by the
    // loader) when it cannot be read; true with no records for an empty file.
    bool LoadHistory();
    void SetHistory(std::vector<StatisticsInfo> history) { history_ = std::move(history); }
    const std::vector<StatisticsInfo>& History() const { return history_; }

    void ReadFilterSwitches() { ::ReadFilterSwitches(&switches_); }
    void SetFilterSwitches(const FilterSwitches& switches) { switches_ = switches; }
    const FilterSwitches& Switches() const { return switches_; }

    // ---- running ----------------------------------------------------------------------
    // Clears the stop flag and starts the worker. False, and nothing started, without a
    // history record, without a set, or while a job is still running.
    bool Start(VerifyNoticeSink* sink);
    // Ends a running job as stopped (the cancel button: timedOut false; the time limit:
    // true) and sets the stop flag. True when this call ended the job.
    bool RequestStop(bool timedOut);
    // The job's stop flag: cleared by Start, set when the job ends; setting it makes the
    // worker give up after its current candidate.
    StopFlag& Stop() { return stop_; }
    const StopFlag& Stop() const { return stop_; }
    // Blocks until the worker thread has ended. Returns at once when none runs.
    void Wait();
    // Start, wait for the end or the time limit, Wait. Returns the end (Failed without
    // starting when Start refuses).
    VerifyJobEnd Run(VerifyNoticeSink* sink = nullptr, std::chrono::milliseconds limit = kVerifyTimeLimit);

    // ---- after Wait -------------------------------------------------------------------
    VerifyJobEnd End() const { return end_.load(); }
    bool TimedOut() const { return timedOut_.load(); }
    // Nine VerifyResult codes in filter order: of the set judged (verify), of the set
    // found (generate, Done), or of the last candidate tested (stopped).
    const NumberArray& Results() const { return results_; }
    // Generate, Done: the sets found, ascending each, in the order found, and their results.
    const std::vector<NumberArray>& FoundSets() const { return foundSets_; }
    const std::vector<NumberArray>& FoundResults() const { return foundResults_; }
    // Candidates drawn by the last generate run.
    std::uint64_t CandidateCount() const { return candidates_; }

private:
    enum class State { Idle, Running, Finishing, Ended };

    void Worker();
    void RunVerify(VerifySearch& search);
    void RunGenerate(VerifySearch& search);
    bool Reserve();                  // Running -> Finishing; false when already ending
    void Publish(VerifyJobEnd end);  // Finishing -> Ended: log, stop flag, notices
    void Finish(VerifyJobEnd end);   // Reserve + Publish

    NumberArray* set_ = nullptr;
    DWORD mode_ = kVerifyModeVerify;
    std::optional<std::uint32_t> seed_;
    std::vector<StatisticsInfo> history_;
    FilterSwitches switches_{};
    NumberArray results_;
    std::uint64_t candidates_ = 0;
    std::uint64_t excluded_ = 0;
    int gameCount_ = 1;
    std::vector<NumberArray> foundSets_;
    std::vector<NumberArray> foundResults_;

    VerifyNoticeSink* sink_ = nullptr;
    std::thread worker_;
    std::atomic<State> state_{State::Idle};
    std::atomic<VerifyJobEnd> end_{VerifyJobEnd::None};
    std::atomic<bool> timedOut_{false};
    StopFlag stop_;
    std::mutex endMutex_;
    std::condition_variable endSignal_;
};
