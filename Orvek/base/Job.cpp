/*
 * Runs one unit of work on its own or the caller's thread and gives it a single end. Begin resets
 * the state, Body runs Work, and whoever moves the state from Running to Finishing through
 * ClaimEnd publishes the end; that one atomic step settles the race between a finishing worker and
 * a stop.
 */
#include "base/Job.h"

#include <cassert>
#include <system_error>

Job::~Job() {
    // A kind's destructor has joined already; this only guards against a kind that forgot.
    assert(!thread_.joinable());
    if (thread_.joinable()) thread_.join();
}

bool Job::Begin(JobSink* sink) {
    const State s = state_.load();
    if (s == State::Running || s == State::Finishing) return false;
    if (!CanStart()) return false;
    Join();  // a previous run's thread has published its end but may still be returning
    Prepare();
    sink_ = sink;
    end_ = JobEnd::None;
    stop_.Clear();
    state_ = State::Running;
    return true;
}

bool Job::Start(JobSink* sink) {
    if (thread_.joinable() && state_.load() != State::Ended) return false;
    if (!Begin(sink)) return false;
    try {
        thread_ = std::thread(&Job::Body, this);
    } catch (const std::system_error&) {
        // Without going back to Idle, the Running set by Begin would make later starts fail
        // although no thread exists.
        state_ = State::Idle;
        return false;
    }
    return true;
}

JobEnd Job::Run(JobSink* sink) {
    const State s = state_.load();
    if (s == State::Running || s == State::Finishing) return JobEnd::None;
    if (!Begin(sink)) return JobEnd::Failed;
    Body();
    return End();
}

JobEnd Job::RunFor(JobSink* sink, std::chrono::milliseconds limit) {
    if (!Start(sink)) return JobEnd::Failed;
    if (!WaitForEnd(limit)) OnTimeLimit();
    Join();
    return End();
}

void Job::Body() {
    const JobEnd end = Work();
    if (end != JobEnd::None && ClaimEnd()) PublishEnd(end);
    AfterEnd(End());
}

bool Job::ClaimEnd() {
    State expected = State::Running;
    return state_.compare_exchange_strong(expected, State::Finishing);
}

void Job::PublishEnd(JobEnd end) {
    LogEnd(end);
    end_ = end;
    // A worker still busy gives up at its next step.
    stop_.Set();
    // Copied before Ended becomes visible: from then on another thread may begin a new run and
    // replace sink_.
    JobSink* sink = sink_;
    {
        // Holding the mutex keeps the change from falling between a waiter's check of the state
        // and its sleep, which would lose the wake-up.
        std::lock_guard<std::mutex> lock(endMutex_);
        state_ = State::Ended;
    }
    endSignal_.notify_all();
    if (sink) sink->OnJobEnd(end);
}

bool Job::EndAsStopped() {
    if (!ClaimEnd()) return false;
    PublishEnd(JobEnd::Stopped);
    return true;
}

void Job::RequestStop() {
    stop_.Set();
    if (endsOnStop_) EndAsStopped();
}

void Job::Join() {
    // A thread cannot join itself, so a call from the worker returns without waiting.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool Job::WaitForEnd(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(endMutex_);
    return endSignal_.wait_for(lock, limit, [this] { return state_.load() == State::Ended; });
}
