#pragma once
// The verification / generation job: judges one set of six numbers against the filters
// that are switched on (verify), or completes the user's picks with random numbers until
// the set passes every switched-on filter (generate). It runs on its own worker thread.
// The verification procedure (combination/Verification.h), its pop-up and the tests drive this one class.
//
// It is a job (base/Job.h) that ends at the moment it is stopped:
//
//   VerifyJob job;
//   job.SetNumberSet(&set);                // caller's set: verify six / generate 0..5 picks
//   job.SetMode(mode);                     // 1 = generate, anything else = verify
//   if (!job.LoadHistory()) ...            // the job never starts without a history record
//   job.ReadFilterSwitches();              // reads "00".."08", logs a failed read
//   job.Start(&sink);  ...  job.Join();    // or job.RunFor(&sink, kVerifyTimeLimit)
//   then Results(), the set and TimedOut()
//
// Rules callers can rely on:
// - Exactly one end per job (Done, Failed or Stopped): whichever of "worker finished",
//   "worker failed", RequestStop comes first wins, and only it is reported.
// - The job writes the end's log line itself ("번호검증처리가 정상 종료되었습니다.\n",
//   "번호검증처리가 비정상 종료되었습니다.\n", "사용자에 의해 번호검증처리가
//   종료되었습니다.\n").
// - RequestStop(true) (the time limit, OnTimeLimit) marks the job timed out only when it
//   actually ended it; it returns false when the job had already ended.
// - The caller's set is written only when the job ends Done in generate mode. A stopped or
//   timed-out job leaves it exactly as it was (the picks).
// - The worker sees the stop flag between candidates, so it ends within one candidate
//   (microseconds, or a few log writes when progress logging is on) after a stop.
// - Text line 0 (kVerifyStatusLine) is "검증번호 :   %02d %02d %02d %02d %02d %02d" of the
//   set tested, line 1 (kVerifyOptionLine) the name of the filter being applied. A verify
//   names every switched-on filter in order. The generation loop asks WantsJobText(0) once
//   per candidate and sends the candidate's texts only when it answers true, and the
//   option line only when its text changes.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "LottoTypes.h"
#include "base/Job.h"
#include "platform/WinTypes.h"

class VerifySearch;

// The time limit of one job.
constexpr std::chrono::milliseconds kVerifyTimeLimit{60000};

// The job's text lines.
constexpr int kVerifyStatusLine = 0;
constexpr int kVerifyOptionLine = 1;

// Mode values as the callers store them.
constexpr DWORD kVerifyModeVerify = 0;
constexpr DWORD kVerifyModeGenerate = 1;

// Sets one generate job finds at most.
constexpr int kMaxGameCount = 5;

// The nine on/off switches, in filter order; a filter runs only when its switch is 1.
using FilterSwitches = std::array<DWORD, kVerifyFilterCount>;

// Reads the switches "00".."08" below "\SOFTWARE\Kestrun\Orvek\Options\Filter". A value
// that cannot be read turns all nine off (logged with its name); the values after it are
// still read normally.
void ReadFilterSwitches(FilterSwitches* switches);

class VerifyJob : public Job {
public:
    VerifyJob();
    // Stops a job that still runs (as a user stop) and waits for its worker.
    ~VerifyJob() override { StopAndJoin(); }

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
    // Start, Run, RunFor, Join as every job. Start and Run refuse without a history record
    // or without a set. RequestStop() is a user stop: it ends the job at once.
    using Job::RequestStop;
    // Ends a running job as stopped (the cancel button: timedOut false; the time limit:
    // true) and sets the stop flag. True when this call ended the job.
    bool RequestStop(bool timedOut);
    void OnTimeLimit() override { RequestStop(true); }

    // ---- after Join -------------------------------------------------------------------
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
    bool CanStart() const override { return !history_.empty() && set_; }
    void Prepare() override;
    JobEnd Work() override;
    void LogEnd(JobEnd end) override;
    JobEnd RunVerify(VerifySearch& search);
    JobEnd RunGenerate(VerifySearch& search);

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
    std::atomic<bool> timedOut_{false};
};
