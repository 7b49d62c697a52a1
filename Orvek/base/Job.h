#pragma once
// One background job: a worker thread with its own stop flag, texts and steps for a
// progress pop-up, exactly one end, and a join. The update fetch, the winning check, the
// verification, the filter count and the saved-set search are kinds of it.
//
//     SomeJob job;  ...set it up...
//     job.Start(&sink);        // a worker thread; or job.Run(&sink) on this one
//     job.RequestStop();       // any thread: the worker ends at its next step as stopped
//     ... sink.OnJobEnd(end) arrives exactly once, as the worker's last notice ...
//     job.Join();  job.End();  // then the kind's results
//
// Rules callers rely on:
// - The stop flag is cleared by Start and Run (a stop asked for before a run is dropped)
//   and set by RequestStop and by every end.
// - Exactly one end per started job. A kind's worker returns its end; a kind that must
//   decide its end before it writes a result claims it first (ClaimEnd), so whichever of
//   "worker finished" and "stopped" comes first wins.
// - A kind made with EndsOnStop ends at the moment it is stopped: RequestStop publishes
//   the stop end from the calling thread and the worker gives up at its next step. Every
//   other kind's RequestStop only sets the flag (lock-free, so a signal handler may call
//   it) and the worker ends at its next step, finishing the step under way.
// - The sink's calls come from the worker thread (for an EndsOnStop kind OnJobEnd may come
//   from the stopping thread); they must not block. The sink and the job stay alive until
//   Join has returned; a kind's destructor stops and joins (StopAndJoin), so its worker
//   never runs on a half-destroyed object.
// - Results may be read only after Join (or Run).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>

#include "base/StopFlag.h"

enum class JobEnd {
    None,     // not started, or still running
    Done,     // the job finished: its results are valid
    Failed,   // the job could not complete
    Stopped,  // stopped by the user, a time limit or the stop flag
};

// What a job reports to whoever shows it.
class JobSink {
public:
    virtual ~JobSink() = default;
    // Line `line` of the job's texts has changed (line 0 is the status line).
    virtual void OnJobText(int line, std::u16string_view text) {}
    // One step of the job's bar.
    virtual void OnJobStep() {}
    // How far a job that counts is: `done` of `total`. A job that counts on several
    // threads may call it from any of them.
    virtual void OnJobProgress(std::uint64_t done, std::uint64_t total) {}
    // Asked before the job formats a text it may leave out (a job that tries many
    // candidates); false leaves it out. The default takes every text.
    virtual bool WantsJobText(int line) { return true; }
    // Exactly once per started job, as its last notice.
    virtual void OnJobEnd(JobEnd end) {}
};

class Job {
public:
    virtual ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Starts the worker with a cleared stop flag; false, and nothing started, while a run
    // is under way or when the kind cannot start (see CanStart).
    bool Start(JobSink* sink);
    // The same run on the calling thread. None when a run is under way, Failed when the
    // kind cannot start.
    JobEnd Run(JobSink* sink = nullptr);
    // Start, wait for the end at most `limit`, then the time limit's stop (OnTimeLimit),
    // Join. Failed without starting when Start refuses.
    JobEnd RunFor(JobSink* sink, std::chrono::milliseconds limit);

    // Any thread: the worker ends at its next step as stopped (a kind made with EndsOnStop
    // ends at once).
    void RequestStop();
    // Sets only the stop flag (lock-free, so a signal handler may call it): the worker ends
    // at its next step, also in a kind made with EndsOnStop.
    void RaiseStopFlag() { stop_.Set(); }
    // True once a stop was asked for or the run has ended.
    bool StopRequested() const { return stop_.IsSet(); }
    // What a time limit does; by default the same as RequestStop.
    virtual void OnTimeLimit() { RequestStop(); }
    // Blocks until the worker thread has ended; returns at once when none runs.
    void Join();
    // True while a worker thread exists that was not joined yet.
    bool Running() const { return thread_.joinable(); }
    // Waits at most `limit` for the end to be published; true when it was.
    bool WaitForEnd(std::chrono::milliseconds limit);

    // How the last run ended (None while it runs).
    JobEnd End() const { return end_.load(); }
    // For a front end that shows a refused start as a failed job: the kind's log line of
    // a failed end, without a run.
    void ReportRefusedStart() { LogEnd(JobEnd::Failed); }

protected:
    explicit Job(bool endsOnStop = false) : endsOnStop_(endsOnStop) {}

    // Checked by Start and Run before anything changes.
    virtual bool CanStart() const { return true; }
    // Before each run, on the starting thread: clear the results of the last one.
    virtual void Prepare() {}
    // The work, on the worker (or the Run caller's thread). Returns the end; None when it
    // has published its end itself (after ClaimEnd).
    virtual JobEnd Work() = 0;
    // The end's log line, written once as the end is published.
    virtual void LogEnd(JobEnd end) {}
    // After the end has been published, still on the worker, before it ends: the clean-up
    // that follows the end notice (Join waits for it).
    virtual void AfterEnd(JobEnd end) {}

    void Text(int line, std::u16string_view text) {
        if (sink_) sink_->OnJobText(line, text);
    }
    void Step() {
        if (sink_) sink_->OnJobStep();
    }
    bool WantsText(int line) { return !sink_ || sink_->WantsJobText(line); }
    // The stop flag itself, for helpers the worker calls that look at one.
    const StopFlag& StopFlagOf() const { return stop_; }
    // The sink of the run under way (may be null), for helpers the worker calls.
    JobSink* Sink() const { return sink_; }

    // Claims the end of the run under way; false when another end came first.
    bool ClaimEnd();
    // After a successful ClaimEnd: logs, sets the stop flag, notifies the sink.
    void PublishEnd(JobEnd end);
    // Claims and publishes the stop end; true when this call ended the run.
    bool EndAsStopped();
    // For the kind's destructor: stop a run under way and wait for its worker.
    void StopAndJoin() {
        RequestStop();
        Join();
    }

private:
    enum class State { Idle, Running, Finishing, Ended };
    bool Begin(JobSink* sink);
    void Body();

    const bool endsOnStop_;
    JobSink* sink_ = nullptr;
    StopFlag stop_;
    std::atomic<State> state_{State::Idle};
    std::atomic<JobEnd> end_{JobEnd::None};
    std::mutex endMutex_;
    std::condition_variable endSignal_;
    std::thread thread_;
};
