// The verification job on its worker thread: verify and generate, the notices it sends,
// the switches it reads, and how a stop, the time limit or a failure ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "combination/VerifyJob.h"
#include "platform/Clock.h"
#include "platform/Rand.h"
#include "support/FilterTestSupport.h"
#include "support/TempInstall.h"

namespace {

using namespace std::chrono_literals;

// Records what the job reports. The notices come from the worker while the test thread polls, so
// the counters are atomic and the string and the vector are written under the mutex. The tests
// read those two without the lock, which is sound because they do so after the job has ended.
struct RecordingSink : JobSink {
    std::atomic<int> candidates{0};
    std::atomic<int> ends{0};
    std::atomic<JobEnd> end{JobEnd::None};
    std::mutex mutex;
    std::u16string lastStatus;
    std::vector<int> filters;  // the first few option-line notices

    void OnJobText(int line, std::u16string_view text) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (line == kVerifyStatusLine) {
            lastStatus.assign(text);
            ++candidates;
            return;
        }
        // A fatal assertion in a callback leaves just this callback: the test is marked as failed,
        // but the job runs on.
        ASSERT_EQ(line, kVerifyOptionLine);
        // The option line names the filter: its index is where the name stands.
        const auto* name = std::find_if(std::begin(kVerifyFilterNames), std::end(kVerifyFilterNames),
                                        [&](const char16_t* n) { return text == n; });
        ASSERT_NE(name, std::end(kVerifyFilterNames)) << "not a filter name";
        // The cap keeps the list from growing without end during an endless search. A single
        // verify run sends at most nine filter notices, so nothing is lost there.
        if (filters.size() < 64) filters.push_back(static_cast<int>(name - std::begin(kVerifyFilterNames)));
    }
    void OnJobEnd(JobEnd e) override {
        // Stored before the counter goes up, so whoever sees the count change also sees how the
        // job ended.
        end = e;
        ++ends;
    }
};

// Slots that are not listed stay 0. The list must not be longer than the array, because std::copy
// does not check the target.
FilterSwitches Switches(std::initializer_list<DWORD> nine) {
    FilterSwitches s{};
    std::copy(nine.begin(), nine.end(), s.begin());
    return s;
}
const FilterSwitches kAllOn = Switches({1, 1, 1, 1, 1, 1, 1, 1, 1});
const FilterSwitches kAllOff = Switches({0, 0, 0, 0, 0, 0, 0, 0, 0});
// Spread must lie within 32 +- 5 on the real history; picks 1 and 45 make it 44.
const FilterSwitches kOnlySpread = Switches({0, 0, 0, 0, 0, 0, 0, 1, 0});

class VerifyJobTest : public InstallTest {
protected:
    void SetUp() override { history = RealHistory(); }

    // Sets all that a run needs apart from the seed. The job keeps working on the caller's array
    // through the pointer, so that array has to outlive the run; the tests therefore declare it
    // before the job.
    void Prepare(VerifyJob& job, NumberArray* set, DWORD mode, const FilterSwitches& switches) {
        job.SetHistory(history);
        job.SetNumberSet(set);
        job.SetMode(mode);
        job.SetFilterSwitches(switches);
    }

    // Starts a search that never finds a set (picks 1 and 45 fail the spread filter) on the
    // worker thread and returns once the sink has seen `candidates` candidates.
    bool StartEndlessSearch(VerifyJob& job, NumberArray* set, RecordingSink& sink, int candidates) {
        // Picks 1 and 45 give a spread of 44, above the upper bound of 37, and a further number
        // between them cannot make it smaller. Waiting for some candidates makes sure that the
        // worker is inside its loop before the caller stops it.
        Prepare(job, set, kVerifyModeGenerate, kOnlySpread);
        if (!job.Start(&sink)) return false;
        while (sink.candidates < candidates) std::this_thread::sleep_for(1ms);
        return true;
    }

    std::vector<StatisticsInfo> history;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(VerifyJobTest, VerifyRunsEverySwitchedOnFilterAndLeavesTheSetAlone) {
    NumberArray set = Set({6, 1, 5, 2, 4, 3});
    VerifyJob job;
    RecordingSink sink;
    // The result codes are 0 for not verified, 1 for failed and 2 for passed. Index 4 is switched
    // off, so its result stays 0 and the list of filter notices jumps from 3 to 5.
    Prepare(job, &set, kVerifyModeVerify, Switches({1, 1, 1, 1, 0, 1, 1, 1, 1}));
    ASSERT_EQ(job.RunFor(&sink, kVerifyTimeLimit), JobEnd::Done);

    // Failures early on do not stop the later filters; filter 4 is off.
    EXPECT_EQ(job.Results(), Set({1, 1, 1, 2, 0, 2, 2, 1, 1}));
    // The status line shows the numbers in ascending order, but the caller's array keeps the order
    // in which it was filled.
    EXPECT_EQ(set, Set({6, 1, 5, 2, 4, 3}));
    EXPECT_EQ(sink.lastStatus, u"검증번호 :   01 02 03 04 05 06");
    EXPECT_EQ(sink.filters, std::vector<int>({0, 1, 2, 3, 5, 6, 7, 8}));
    EXPECT_EQ(sink.ends, 1);
    EXPECT_EQ(sink.end, JobEnd::Done);
    EXPECT_FALSE(job.TimedOut());
    const std::string log = install.readLog();
    EXPECT_TRUE(Contains(log, "6개의 사용자지정번호 검증이 정상적으로 종료되었습니다.(1, 2, 3, 4, 5, 6)\n")) << log;
    EXPECT_TRUE(Contains(log, "번호검증처리가 정상 종료되었습니다.\n")) << log;
}

TEST_F(VerifyJobTest, VerifyWithEveryFilterOffRecordsNineZeros) {
    NumberArray set = Set({1, 2, 3, 4, 5, 6});
    VerifyJob job;
    Prepare(job, &set, kVerifyModeVerify, kAllOff);
    // A job may run without a sink. With nothing to check it still ends as Done, and the results
    // are nine zeros, not an empty list.
    ASSERT_EQ(job.RunFor(nullptr, kVerifyTimeLimit), JobEnd::Done);
    EXPECT_EQ(job.Results(), NumberArray(9, VerifyNotVerified));
}

TEST_F(VerifyJobTest, GenerateKeepsFivePicksAndPassesEverySwitchedOnFilter) {
    // 02 23 24 26 27 33 passes all nine on this history, so a sixth number exists.
    NumberArray set = Set({27, 2, 24, 23, 26});
    VerifyJob job;
    Prepare(job, &set, kVerifyModeGenerate, kAllOn);
    job.SetSeed(5);
    // Five picks leave 45 - 5 = 40 possible sixth numbers, and 33 is known to pass, so the search
    // has an end. The time limit is there to stop the test if that ever ceases to hold.
    ASSERT_EQ(job.RunFor(nullptr, 10s), JobEnd::Done);
    ASSERT_EQ(set.size(), 6u);
    // The array is written back sorted, unlike the candidate lines in the log, which keep the
    // order of the picks and append the drawn number.
    EXPECT_TRUE(std::is_sorted(set.begin(), set.end()));
    for (int pick : {2, 23, 24, 26, 27}) EXPECT_NE(std::find(set.begin(), set.end(), pick), set.end()) << pick;
    EXPECT_EQ(job.Results(), NumberArray(9, VerifyPassed));
    const std::string log = install.readLog();
    EXPECT_TRUE(Contains(log, "검증된 6개의 번호를 검출했습니다.(")) << log;
    // Candidates are logged in draw order: the picks first.
    EXPECT_TRUE(Contains(log, "6개의 번호를 검출했습니다.(27, 2, 24, 23, 26, ")) << log;

    // A stop that comes after the end changes nothing.
    EXPECT_FALSE(job.RequestStop(true));
    EXPECT_FALSE(job.TimedOut());
    EXPECT_EQ(job.End(), JobEnd::Done);
}

// Repeats the job's draw by hand with the same generator and seed. This pins how random values
// turn into numbers: one more or one fewer call to Next per number would change the set that a
// given seed yields.
TEST_F(VerifyJobTest, GenerateWithEveryFilterOffTakesTheFirstCandidate) {
    platform::Rand rand(99);
    NumberArray expected;
    while (expected.size() < 6) {
        // The remainder lies in 0 to 44, so adding 1 gives 1 to 45; a raw value of 90 becomes 1. A
        // number that is already there is skipped and a new one is drawn.
        const auto r = static_cast<std::uint16_t>(rand.Next() % 45 + 1);
        if (std::find(expected.begin(), expected.end(), r) == expected.end()) expected.push_back(r);
    }
    std::sort(expected.begin(), expected.end());

    NumberArray set;
    VerifyJob job;
    Prepare(job, &set, kVerifyModeGenerate, kAllOff);
    job.SetSeed(99);
    ASSERT_EQ(job.RunFor(nullptr, kVerifyTimeLimit), JobEnd::Done);
    EXPECT_EQ(set, expected);
    // With no filter to fail, the first candidate is accepted, which is why the hand-made draw
    // above needs to produce just one set.
    EXPECT_EQ(job.CandidateCount(), 1u);
    EXPECT_EQ(job.Results(), NumberArray(9, VerifyNotVerified));
}

TEST_F(VerifyJobTest, JobsInTheSameSecondDrawTheSameCandidates) {
    // A job without a seed takes the current time in seconds as its seed. The clock is frozen
    // before the first run, as otherwise two jobs could fall into different seconds and draw
    // differently.
    platform::SetFixedNow(1600000000);
    NumberArray a, b, seeded;
    for (NumberArray* set : {&a, &b, &seeded}) {
        VerifyJob job;
        Prepare(job, set, kVerifyModeGenerate, kAllOn);
        // The third job gets the frozen time as an explicit seed, which shows that this value, and
        // not just some shared state, decides the draw.
        if (set == &seeded) job.SetSeed(1600000000u);
        ASSERT_EQ(job.RunFor(nullptr, kVerifyTimeLimit), JobEnd::Done);
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, seeded);
}

TEST_F(VerifyJobTest, StopFlagEndsTheSearchAfterTheCurrentCandidate) {
    install.clearLog();
    NumberArray set = Set({1, 45});
    VerifyJob job;
    RecordingSink sink;
    ASSERT_TRUE(StartEndlessSearch(job, &set, sink, 20));
    // This call raises the flag and does not wait. Join is what guarantees that the worker has
    // finished before the counters are read.
    job.RaiseStopFlag();
    job.Join();
    const int seen = sink.candidates;

    EXPECT_EQ(job.End(), JobEnd::Stopped);
    EXPECT_FALSE(job.TimedOut());
    EXPECT_EQ(set, Set({1, 45}));
    EXPECT_EQ(sink.ends, 1);
    // The results of the last rejected candidate remain after a stop: filter 7, the spread, failed
    // with 1 and the switched-off ones are 0.
    EXPECT_EQ(job.Results(), Set({0, 0, 0, 0, 0, 0, 0, 1, 0}));
    // Gives a late notice time to arrive. The count was taken after Join, so a higher one now
    // would mean that something still sends after the end.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(sink.candidates, seen);
    EXPECT_TRUE(Contains(install.readLog(), "사용자에 의해 번호검증처리가 종료되었습니다.\n"));
}

TEST_F(VerifyJobTest, CancelEndsTheJobOnceAndIsNotATimeOut) {
    NumberArray set = Set({1, 45});
    VerifyJob job;
    RecordingSink sink;
    ASSERT_TRUE(StartEndlessSearch(job, &set, sink, 5));
    // RequestStop returns true for the call that brings the job to its end and false once it has
    // ended. Its argument says whether the stop counts as a time-out, so the later call with true
    // must not set that mark on a job that was cancelled.
    EXPECT_TRUE(job.RequestStop(false));
    EXPECT_FALSE(job.RequestStop(true));  // already ended: no second end, no time-out
    job.Join();
    EXPECT_EQ(job.End(), JobEnd::Stopped);
    EXPECT_FALSE(job.TimedOut());
    EXPECT_EQ(sink.ends, 1);
    // The request stays visible after the end; the start of the next run is what clears it.
    EXPECT_TRUE(job.StopRequested());
    EXPECT_EQ(set, Set({1, 45}));
}

TEST_F(VerifyJobTest, TimeLimitStopsAndMarksTheJob) {
    NumberArray set = Set({1, 45});
    VerifyJob job;
    RecordingSink sink;
    Prepare(job, &set, kVerifyModeGenerate, kOnlySpread);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(job.RunFor(&sink, 300ms), JobEnd::Stopped);
    // Measured with the steady clock, which is not affected by changes to the system time. There
    // is a lower bound only, since a busy machine may take longer to end the job.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
    EXPECT_TRUE(job.TimedOut());
    EXPECT_EQ(sink.ends, 1);
    EXPECT_EQ(sink.end, JobEnd::Stopped);
    EXPECT_EQ(set, Set({1, 45}));
    EXPECT_TRUE(Contains(install.readLog(), "사용자에 의해 번호검증처리가 종료되었습니다.\n"));

    // The next job clears the flags again.
    set = Set({1, 2, 3, 4, 5, 6});
    // History, array pointer and the spread-only switches are kept from the first run, so just the
    // mode changes. The spread of 1 to 6 is 5 and fails, but a verify job with a failed filter
    // still ends as Done.
    job.SetMode(kVerifyModeVerify);
    EXPECT_EQ(job.RunFor(&sink, kVerifyTimeLimit), JobEnd::Done);
    EXPECT_FALSE(job.TimedOut());
}

TEST_F(VerifyJobTest, DestroyingARunningJobStopsAndWaitsForIt) {
    // The array and the sink stand outside the block because the worker uses both until the job's
    // destructor has waited for it.
    NumberArray set = Set({1, 45});
    RecordingSink sink;
    {
        VerifyJob job;
        ASSERT_TRUE(StartEndlessSearch(job, &set, sink, 5));
    }
    // Checked right after the block without any waiting: the destructor returns once the worker
    // has sent its end notice.
    EXPECT_EQ(sink.ends, 1);
    EXPECT_EQ(sink.end, JobEnd::Stopped);
    EXPECT_EQ(set, Set({1, 45}));
}

TEST_F(VerifyJobTest, NoHistoryNoJob) {
    NumberArray set = Set({1, 2, 3, 4, 5, 6});
    VerifyJob job;
    RecordingSink sink;
    job.SetNumberSet(&set);
    EXPECT_FALSE(job.Start(&sink));
    // Without history no worker begins, so the failure comes back as the return value and the sink
    // hears nothing. A job that fails after it has started, as with the seven picks in the next
    // test, does send an end notice.
    EXPECT_EQ(job.RunFor(&sink, kVerifyTimeLimit), JobEnd::Failed);
    EXPECT_EQ(sink.ends, 0);

    // Loading from an install folder that has no history file fails too.
    EXPECT_FALSE(job.LoadHistory() && !job.History().empty());
    EXPECT_FALSE(job.Start(&sink));
}

TEST_F(VerifyJobTest, PicksThatCannotFormSixNumbersFailTheJob) {
    NumberArray set = Set({1, 2, 3, 4, 5, 6, 7});
    VerifyJob job;
    RecordingSink sink;
    Prepare(job, &set, kVerifyModeGenerate, kAllOn);
    EXPECT_EQ(job.RunFor(&sink, kVerifyTimeLimit), JobEnd::Failed);
    EXPECT_EQ(sink.end, JobEnd::Failed);
    EXPECT_EQ(set, Set({1, 2, 3, 4, 5, 6, 7}));
    // The log gets two lines, one for the failed generation and one for the job as a whole. The
    // seven picks stay as they were.
    const std::string log = install.readLog();
    EXPECT_TRUE(Contains(log, "번호검출처리가 비정상 종료되었습니다.\n")) << log;
    EXPECT_TRUE(Contains(log, "번호검증처리가 비정상 종료되었습니다.\n")) << log;
}

// When a switch cannot be read, it and all switches before it become 0, while those after it keep
// their stored values. With 03 gone, 1 1 0 1 1 1 1 1 2 is read as 0 0 0 0 1 1 1 1 2; with 08 gone,
// nothing is left on.
TEST_F(VerifyJobTest, AnUnreadableSwitchTurnsAllOffBeforeItAndIsLogged) {
    struct Case {
        const char16_t* missing;
        FilterSwitches expected;
        const char* logged;
    };
    const Case cases[] = {
        {u"03", Switches({0, 0, 0, 0, 1, 1, 1, 1, 2}), "[취득항목:03]"},
        {u"08", kAllOff, "[취득항목:08]"},
        {nullptr, Switches({1, 1, 0, 1, 1, 1, 1, 1, 2}), nullptr},
    };
    for (const Case& c : cases) {
        install.clearLog();
        // Stores all nine switches anew for each case, so the value deleted in the case before is
        // back.
        StoreSwitches({1, 1, 0, 1, 1, 1, 1, 1, 2});
        if (c.missing) KB_DeleteRegValue(HKEY_LOCAL_MACHINE, kTestFilterKey, c.missing);
        FilterSwitches read;
        // 7 is not among the stored values, so a slot that the reader leaves untouched would show
        // up in the comparison.
        read.fill(7);
        ReadFilterSwitches(&read);
        EXPECT_EQ(read, c.expected);
        const std::string log = install.readLog();
        if (c.logged) {
            EXPECT_TRUE(Contains(log, std::string("레지스트리 값을 가져오는 중 에러가 발생했습니다.") + c.logged))
                << log;
        } else {
            EXPECT_EQ(log, "");
        }
    }

    // The job then runs with what was read: a 2 is not "on" either.
    NumberArray set = Set({1, 2, 3, 4, 5, 6});
    VerifyJob job;
    Prepare(job, &set, kVerifyModeVerify, kAllOn);
    // Has to come after Prepare, which switches everything on: the stored switches replace those.
    // They are complete here, because the last case deletes nothing.
    job.ReadFilterSwitches();
    ASSERT_EQ(job.RunFor(nullptr, kVerifyTimeLimit), JobEnd::Done);
    // Index 2 is stored as 0 and index 8 as 2, and neither is verified: a filter runs when its
    // switch is exactly 1.
    EXPECT_EQ(job.Results(), Set({1, 1, 0, 2, 2, 2, 2, 1, 0}));
}

}  // namespace
