// The search job over real day files: the state filter, whole days, the three ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/CodePage.h"
#include "saved/SavedSearch.h"
#include "support/FailOpen.h"
#include "support/SavedFixture.h"

namespace fs = std::filesystem;

namespace {

// Runs SavedSearchJob over real day files and checks which sets it returns, in what order and how
// a run ends. SetUp() writes days from 1 October 2009 on; a test then gives a job a range, and
// where needed a filter, and calls Run(). A sink passed to Run() is told of a day as it is
// searched and of the end at last, and StopAfterDays uses that call to stop a job from inside its
// own run. The three ends differ in what is left in Results().
class SavedSearchTest : public InstallTest {
protected:
    const CalendarDate first{2009, 10, 1};
    void SetUp() override {
        // ten days; day k (0-based) holds sets of every state on days 1, 4 and 7
        for (int k = 0; k < 10; ++k) {
            const CalendarDate d = first.AddDays(k);
            // Tested before the even case, because k = 4 is even too and has to get the five sets.
            // k = 1 is 2 October with first numbers 2 to 6. Nothing is written for k = 3, 5 and 9,
            // so a search also crosses days without sets.
            if (k == 1 || k == 4 || k == 7)
                WriteSavedDay(d, {SavedSet(k + 1, 0), SavedSet(k + 2, 1), SavedSet(k + 3, 0, 1),
                                  SavedSet(k + 4, 1, 0, 1, 3), SavedSet(k + 5, 1, 0, 1, NoRank)});
            else if (k % 2 == 0) WriteSavedDay(d, {SavedSet(k + 10, 1)});
        }
    }
    static std::vector<std::string> Lines(const SavedSearchJob& job) {
        std::vector<std::string> lines;
        for (const SavedSearchHit& h : job.Results()) {
            char text[32];
            // Day of the month, then the set's first number: "02-05 3등 당첨" is the set starting at
            // 5 on 2 October.
            std::snprintf(text, sizeof text, "%02d-%02d ", h.day.day, h.Record().numbers[0]);
            lines.push_back(std::string(text) + platform::ToUtf8(DrawStateText(h.Record())));
        }
        return lines;
    }
};

// Records the days and ends; stops `job` (when given) while its days_-th day is searched.
class StopAfterDays : public JobSink {
public:
    explicit StopAfterDays(int days, SavedSearchJob* job = nullptr) : days_(days), job_(job) {}
    void OnJobText(int, std::u16string_view text) override {
        texts.emplace_back(text);
        if (onDay) onDay(static_cast<int>(texts.size()));
        // The stop is asked for while the day's text is being delivered, so that day is still
        // searched and its sets count. Without a job the number of days has no effect.
        if (job_ && static_cast<int>(texts.size()) == days_) job_->RequestStop();
    }
    void OnJobEnd(JobEnd end) override { ends.push_back(end); }
    std::vector<std::u16string> texts;
    std::vector<JobEnd> ends;
    std::function<void(int)> onDay;

private:
    int days_;
    SavedSearchJob* job_;
};

}  // namespace

TEST_F(SavedSearchTest, TheTargetSelectsByState) {
    struct Case {
        int filter;
        std::vector<std::string> lines;
    } cases[] = {
        {StateFilterNotEntered, {"02-02 미사용", "05-05 미사용", "08-08 미사용"}},
        {StateFilterAwaiting,
         {"01-10 추첨대기", "02-03 추첨대기", "03-12 추첨대기", "05-06 추첨대기", "07-16 추첨대기", "08-09 추첨대기",
          "09-18 추첨대기"}},
        {StateFilterWon, {"02-05 3등 당첨", "05-08 3등 당첨", "08-11 3등 당첨"}},
        {StateFilterNotWon, {"02-06 미당첨", "05-09 미당첨", "08-12 미당첨"}},
        {StateFilterUnusable, {"02-04 사용불가", "05-07 사용불가", "08-10 사용불가"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        SavedSearchJob job;
        job.SetRange(first, first.AddDays(9));
        job.SetFilter(c.filter);
        EXPECT_EQ(job.Run(), JobEnd::Done);
        EXPECT_EQ(Lines(job), c.lines);
    }
    SavedSearchJob all;
    // No SetFilter() here: a new job takes every state. Three days of five sets and four days of
    // one make 19.
    all.SetRange(first, first.AddDays(9));
    EXPECT_EQ(all.Run(), JobEnd::Done);
    ASSERT_EQ(all.Results().size(), 19u);  // every set of every state, days ascending, file order
    EXPECT_EQ(Lines(all)[1], "02-02 미사용");
    EXPECT_EQ(Lines(all)[2], "02-03 추첨대기");
}

TEST_F(SavedSearchTest, RangesAreWholeDaysBothIncluded) {
    EXPECT_EQ(SearchDayCount(first, first), 1);
    // 2008 is a leap year, so 28 and 29 February and 1 March make three days.
    EXPECT_EQ(SearchDayCount({2008, 2, 28}, {2008, 3, 1}), 3);
    EXPECT_EQ(SearchDayCount({2009, 1, 1}, {2009, 12, 31}), 365);
    EXPECT_EQ(SearchDayCount(first.AddDays(1), first), 0);

    StopAfterDays sink(100);
    SavedSearchJob one;
    one.SetRange(first.AddDays(4), first.AddDays(4));
    EXPECT_EQ(one.Run(&sink), JobEnd::Done);
    EXPECT_EQ(one.Results().size(), 5u);
    EXPECT_EQ(sink.texts, std::vector<std::u16string>{u"검색일자 : 2009년 10월 05일"});

    SavedSearchJob backwards;
    backwards.SetRange(first.AddDays(4), first);
    // A reversed range holds no day, which is a normal end with no results and not a failure.
    EXPECT_EQ(backwards.Run(), JobEnd::Done);
    EXPECT_TRUE(backwards.Results().empty());
}

TEST_F(SavedSearchTest, StoppingKeepsWhatWasFound) {
    SavedSearchJob job;
    StopAfterDays sink(3, &job);  // stopped while the third day is searched
    job.SetRange(first, first.AddDays(9));
    install.clearLog();
    EXPECT_EQ(job.Run(&sink), JobEnd::Stopped);
    EXPECT_EQ(sink.texts.size(), 3u);
    EXPECT_EQ(sink.ends, std::vector<JobEnd>{JobEnd::Stopped});
    EXPECT_EQ(job.Results().size(), 7u);  // days 1 to 3: 1 + 5 + 1
    EXPECT_NE(install.readLog().find("사용자에 의해 번호조회처리가 종료되었습니다.\n"), std::string::npos);
}

TEST_F(SavedSearchTest, StoppingOneJobLeavesAnotherRunning) {
    // A second search runs and is stopped while the first is on its first day; the
    // first still goes on to its own stop, and a stop asked for before a run is dropped.
    SavedSearchJob outer, inner;
    StopAfterDays outerSink(3, &outer), innerSink(1, &inner);
    // The inner job runs to its end inside the outer job's callback for day one. A stop request
    // shared between jobs would end the outer search there, with one text instead of three.
    outerSink.onDay = [&](int n) {
        if (n == 1) EXPECT_EQ(inner.Run(&innerSink), JobEnd::Stopped);
    };
    outer.SetRange(first, first.AddDays(9));
    inner.SetRange(first, first.AddDays(9));
    EXPECT_EQ(outer.Run(&outerSink), JobEnd::Stopped);
    EXPECT_EQ(innerSink.texts.size(), 1u);
    EXPECT_EQ(outerSink.texts.size(), 3u);
    EXPECT_EQ(outer.Results().size(), 7u);

    inner.RequestStop();
    EXPECT_EQ(inner.Run(), JobEnd::Done);
    // The inner job keeps its range from above, and its second run replaces the results of the
    // stopped one: 19 sets, not 1 + 19.
    EXPECT_EQ(inner.Results().size(), 19u);
}

TEST_F(SavedSearchTest, AnUnreadableDayEndsTheSearchNamingTheDay) {
    const CalendarDate bad = first.AddDays(4);
    ScopedUnreadable unreadable(DayFilePath(bad));
    StopAfterDays sink(100);
    SavedSearchJob job;
    job.SetRange(first, first.AddDays(9));
    install.clearLog();
    EXPECT_EQ(job.Run(&sink), JobEnd::Failed);
    // The four days before the bad one held 1 + 5 + 1 sets; a failed search drops them, where a
    // stopped one keeps them.
    EXPECT_TRUE(job.Results().empty());
    EXPECT_EQ(job.FailedDay(), bad);
    EXPECT_EQ(sink.ends, std::vector<JobEnd>{JobEnd::Failed});
    EXPECT_NE(install.readLog().find("번호조회처리가 비정상 종료되었습니다.\n"), std::string::npos);
    // The text is searched with its first word, since "정상 종료되었습니다." alone is also part of the
    // "비정상" line.
    EXPECT_EQ(install.readLog().find("번호조회처리가 정상 종료되었습니다."), std::string::npos);
}
