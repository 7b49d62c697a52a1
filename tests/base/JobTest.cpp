// The one background job type: one end per run whatever races it, texts and steps in
// order before it, the stop flag's life, refused starts and the time limit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Job.h"

using namespace std::chrono_literals;

namespace {

// Counts to `steps`, one text and one step each, looking at the stop flag before each;
// with `waitForStop` it then waits for a stop (a job that never finishes by itself).
class CountingJob : public Job {
public:
    explicit CountingJob(bool endsOnStop = false) : Job(endsOnStop) {}
    ~CountingJob() override { StopAndJoin(); }

    int steps = 3;
    bool waitForStop = false;
    bool startable = true;
    std::atomic<int> logged{0};
    std::atomic<int> timeLimits{0};
    std::atomic<bool> afterEndSawEnd{false};
    std::vector<JobEnd> afterEnds;

    void OnTimeLimit() override {
        ++timeLimits;
        RequestStop();
    }

private:
    bool CanStart() const override { return startable; }
    JobEnd Work() override {
        for (int i = 1; i <= steps; ++i) {
            if (StopRequested()) return JobEnd::Stopped;
            Text(0, std::u16string(1, static_cast<char16_t>(u'0' + i)));
            Step();
        }
        while (waitForStop && !StopRequested()) std::this_thread::yield();
        return StopRequested() ? JobEnd::Stopped : JobEnd::Done;
    }
    void LogEnd(JobEnd) override { ++logged; }
    void AfterEnd(JobEnd end) override {
        afterEndSawEnd = End() == end;
        afterEnds.push_back(end);
    }
};

struct Recorder : JobSink {
    std::mutex mutex;
    std::vector<std::string> notices;
    std::atomic<int> ends{0};
    std::thread::id endThread;
    Job* stopOnText = nullptr;
    void OnJobText(int line, std::u16string_view text) override {
        std::lock_guard<std::mutex> lock(mutex);
        notices.push_back("text" + std::to_string(line) + ":" + std::string(text.begin(), text.end()));
        if (stopOnText && text == u"2") stopOnText->RequestStop();
    }
    void OnJobStep() override {
        std::lock_guard<std::mutex> lock(mutex);
        notices.push_back("step");
    }
    void OnJobEnd(JobEnd end) override {
        std::lock_guard<std::mutex> lock(mutex);
        notices.push_back(end == JobEnd::Done ? "done" : end == JobEnd::Stopped ? "stopped" : "failed");
        endThread = std::this_thread::get_id();
        ++ends;
    }
};

TEST(Job, RunsItsNoticesInOrderAndEndsOnceOnEitherThread) {
    for (const bool worker : {false, true}) {
        SCOPED_TRACE(worker ? "worker" : "this thread");
        CountingJob job;
        Recorder sink;
        job.RequestStop();  // a stop before the run is dropped
        if (worker) {
            ASSERT_TRUE(job.Start(&sink));
            job.Join();
        } else {
            EXPECT_EQ(job.Run(&sink), JobEnd::Done);
        }
        EXPECT_EQ(job.End(), JobEnd::Done);
        EXPECT_EQ(sink.notices, (std::vector<std::string>{"text0:1", "step", "text0:2", "step", "text0:3", "step",
                                                          "done"}));
        EXPECT_EQ(job.logged, 1);
        EXPECT_TRUE(job.StopRequested());  // every end sets the flag
        EXPECT_EQ(job.afterEnds, std::vector<JobEnd>{JobEnd::Done});
        EXPECT_TRUE(job.afterEndSawEnd);
        EXPECT_FALSE(job.Running());
    }
}

TEST(Job, AStopEndsTheWorkerAtItsNextStepAndTheJobRunsAgainAfterwards) {
    CountingJob job;
    Recorder sink;
    sink.stopOnText = &job;
    ASSERT_TRUE(job.Start(&sink));
    job.Join();
    EXPECT_EQ(job.End(), JobEnd::Stopped);
    // The step under way is finished, nothing after it starts.
    EXPECT_EQ(sink.notices, (std::vector<std::string>{"text0:1", "step", "text0:2", "step", "stopped"}));

    Recorder second;
    ASSERT_TRUE(job.Start(&second));
    job.Join();
    EXPECT_EQ(job.End(), JobEnd::Done);
    EXPECT_EQ(second.ends, 1);
    EXPECT_EQ(job.logged, 2);
}

TEST(Job, AJobThatEndsOnStopEndsAtOnceFromTheStoppingThreadAndOnlyOnce) {
    // Stop and finish race: whichever comes first is the one end, in every run.
    for (int run = 0; run < 200; ++run) {
        CountingJob job(/*endsOnStop=*/true);
        job.steps = run % 4;
        Recorder sink;
        ASSERT_TRUE(job.Start(&sink));
        job.RequestStop();
        job.Join();
        ASSERT_EQ(sink.ends, 1) << run;
        ASSERT_EQ(job.logged, 1) << run;
        ASSERT_EQ(job.afterEnds.size(), 1u);
    }
    CountingJob endless(/*endsOnStop=*/true);
    endless.waitForStop = true;
    Recorder sink;
    ASSERT_TRUE(endless.Start(&sink));
    EXPECT_FALSE(endless.Start(&sink));  // one run at a time
    endless.RequestStop();
    // Published by this call, before the worker has noticed.
    EXPECT_EQ(endless.End(), JobEnd::Stopped);
    EXPECT_EQ(sink.endThread, std::this_thread::get_id());
    endless.Join();
    EXPECT_EQ(sink.ends, 1);
}

TEST(Job, ARefusedStartSendsNothingAndTheTimeLimitStopsTheRun) {
    CountingJob refused;
    refused.startable = false;
    Recorder sink;
    EXPECT_FALSE(refused.Start(&sink));
    EXPECT_EQ(refused.Run(&sink), JobEnd::Failed);
    EXPECT_EQ(refused.RunFor(&sink, 10ms), JobEnd::Failed);
    EXPECT_TRUE(sink.notices.empty());
    EXPECT_EQ(refused.logged, 0);
    refused.ReportRefusedStart();
    EXPECT_EQ(refused.logged, 1);

    CountingJob endless;
    endless.waitForStop = true;
    EXPECT_EQ(endless.RunFor(&sink, 20ms), JobEnd::Stopped);
    EXPECT_EQ(endless.timeLimits, 1);
    CountingJob quick;
    EXPECT_EQ(quick.RunFor(nullptr, 10s), JobEnd::Done);
    EXPECT_EQ(quick.timeLimits, 0);
}

}  // namespace
