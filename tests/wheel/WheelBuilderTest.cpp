// The builder: the published sizes of the small table, every result proven by the checker,
// the same wheel for a seed on any number of threads, keys and filters as constraints, the
// stop flag, refusals, the job a stop ends with a wheel; and the pool, guarantee and file
// texts.
#include <gtest/gtest.h>

#include <vector>

#include "LottoNumberVerifyFilter.h"
#include "combination/WheelBuilder.h"
#include "combination/WheelCheck.h"
#include "combination/WheelJob.h"
#include "support/FilterTestSupport.h"

namespace {

// Sends requests through the wheel builder and tests what comes back with a separate proof. Number
// sets travel as bit masks in which bit n stands for number n. Range and Request put pool,
// guarantee and seed into a request, BuildWheel turns it into sets, and ProveWheel goes over those
// sets again. The last part runs the same build through WheelJob, whose sink asks for the stop
// from inside a text callback.
NumberMask Range(int first, int last) {
    NumberMask mask = 0;
    for (int n = first; n <= last; ++n) mask |= NumberMask(1) << n;
    return mask;
}

// The guarantee reads: for every m numbers of the pool, some set holds at least t of them. Keys,
// filters and thread count keep their defaults, so a test that needs others sets them on the
// returned request.
WheelBuildRequest Request(NumberMask pool, int t, int m, std::uint64_t seed = 1) {
    WheelBuildRequest request;
    request.spec.pool = pool;
    request.spec.guarantee = WheelGuarantee{t, m};
    request.seed = seed;
    request.effort = 0.005;  // settles soon after the sizes below are reached
    return request;
}

TEST(WheelBuilder, ReachesThePublishedSizesOfTheSmallTableAndEveryResultIsProven) {
    // size is the exact count expected, not an upper limit. For v=11 and t=m=3 fewer is
    // impossible: a pair needs 3 sets to meet the 9 other numbers (4 per set), so a number needs
    // 10*3/5 = 6 sets, and the wheel 11*6/6 = 11.
    struct Case {
        int v, t, m;
        std::size_t size;
    };
    // The rest of the table, and the larger one, is bench/wheel_table.cpp.
    for (const Case& c : {Case{11, 3, 3, 11}, Case{10, 2, 2, 4}, Case{14, 2, 2, 7}, Case{9, 4, 4, 12},
                          Case{11, 5, 6, 22}}) {
        SCOPED_TRACE(testing::Message() << "C(" << c.v << ",6," << c.t << " if " << c.m << ")");
        const WheelBuildRequest request = Request(Range(1, c.v), c.t, c.m);
        const WheelBuildResult r = BuildWheel(request);
        EXPECT_EQ(r.end, WheelBuildEnd::Done);
        EXPECT_EQ(r.sets.size(), c.size);
        ASSERT_FALSE(r.sizes.empty());
        EXPECT_EQ(r.sizes.front().size, r.greedySize);
        EXPECT_EQ(r.sizes.back().size, r.sets.size());
        for (NumberMask set : r.sets) {
            EXPECT_EQ(NumberCount(set), 6);
            EXPECT_EQ(set & ~request.spec.pool, 0u);
        }
        EXPECT_TRUE(ProveWheel(request.spec.pool, request.spec.guarantee, r.sets).Holds());
    }
}

TEST(WheelBuilder, TheSameSeedGivesTheSameWheelOnAnyNumberOfThreads) {
    WheelBuildRequest request = Request(Range(20, 28), 3, 4, 99);
    request.threads = 1;
    const WheelBuildResult one = BuildWheel(request);
    request.threads = 4;
    const WheelBuildResult four = BuildWheel(request);
    // The sets are compared as vectors, so their order must match as well. Seed 100 below may lead
    // to another wheel, so that one is proven and not compared.
    EXPECT_EQ(one.sets, four.sets);
    EXPECT_EQ(one.greedySize, four.greedySize);
    request.seed = 100;
    EXPECT_TRUE(ProveWheel(request.spec.pool, request.spec.guarantee, BuildWheel(request).sets).Holds());
}

TEST(WheelBuilder, KeysAreInEverySetAndTheGuaranteeStillHolds) {
    WheelBuildRequest request = Request(Range(1, 14), 3, 4);
    request.spec.keys = (NumberMask(1) << 3) | (NumberMask(1) << 9);
    const WheelBuildResult r = BuildWheel(request);
    ASSERT_FALSE(r.sets.empty());
    for (NumberMask set : r.sets) EXPECT_EQ(set & request.spec.keys, request.spec.keys);
    // ProveWheel is not given the keys. It goes through all C(14,4) = 1001 fours of the pool,
    // those without 3 and 9 included, so keys must not weaken the guarantee.
    EXPECT_TRUE(ProveWheel(request.spec.pool, request.spec.guarantee, r.sets).Holds());
}

TEST(WheelBuilder, FilteredSetsPassTheFiltersAndTheOpenCasesAreTheProofsMisses) {
    std::vector<StatisticsInfo> history = RealHistory();
    ASSERT_FALSE(history.empty());
    // 1-6 and 36-41 under "최고최저차" (a spread within 5 of the history's 32): no passing
    // set holds 1 and 39, so those triples stay open; the others are met.
    WheelBuildRequest request = Request(Range(1, 6) | Range(36, 41), 3, 3);
    request.filters.history = &history;
    std::copy(std::begin(kVerifyFilterRangeDefaults), std::end(kVerifyFilterRangeDefaults), request.filters.ranges);
    // wanted has one bit per filter. Bit 7 lets spreads of 27 to 37 pass, so 1 may stand with 38
    // but not with 39.
    request.filters.wanted = 1u << 7;
    const WheelBuildResult r = BuildWheel(request);
    ASSERT_FALSE(r.sets.empty());
    // A filter set up here from the same history and ranges judges the sets again, so the
    // builder's own selection is not taken as given.
    CLottoNumberVerifyFilter filter;
    filter.SetStatisticsInfo(history.data());
    filter.SetMaxRound(static_cast<int>(history.size()));
    filter.SetIncludeBonusNumber(0);
    filter.InitVerifyFilterCommonData(request.filters.ranges);
    for (NumberMask set : r.sets)
        EXPECT_EQ(filter.VerifyFilterMask(set, request.filters.wanted), request.filters.wanted);
    const WheelProof proof = ProveWheel(request.spec.pool, request.spec.guarantee, r.sets);
    EXPECT_EQ(proof.cases - proof.covered, r.openCases);
    EXPECT_GT(r.openCases, 0u);
    EXPECT_FALSE(proof.Holds());
    EXPECT_GT(proof.covered, 0u);
    // Cases run in ascending order, and {1,2,3} up to {1,2,38} fit into passing sets because 38 -
    // 1 = 37. That makes {1,2,39} the first miss.
    EXPECT_EQ(proof.counterexample, Range(1, 2) | (NumberMask(1) << 39));

    // No set of 1-13 comes near the history's average sum: nothing passes, nothing is met,
    // and the builder ends with an empty wheel instead of searching one.
    request.spec.pool = Range(1, 13);
    // The largest sum six numbers of 1-13 reach is 8+9+10+11+12+13 = 63. All C(13,3) = 286 triples
    // stay open, yet the end is Done and not Refused, because the request itself is valid.
    request.filters.wanted = 1u << 0;
    const WheelBuildResult none = BuildWheel(request);
    EXPECT_EQ(none.end, WheelBuildEnd::Done);
    EXPECT_TRUE(none.sets.empty());
    EXPECT_EQ(none.openCases, Binomial(13, 3));
}

TEST(WheelBuilder, StopsOnTheFlagWithTheSmallestWheelAndReportsProgress) {
    WheelBuildRequest request = Request(Range(1, 16), 3, 3);
    // More effort than in the other tests, so that the search is still running when the callback
    // sets the flag; a finished search would end as Done.
    request.effort = 1;
    StopFlag stop;
    int reports = 0;
    std::size_t greedy = 0;
    const WheelBuildResult r = BuildWheel(request, &stop, [&](const WheelBuildStatus& s) {
        ++reports;
        if (s.greedySize) greedy = s.greedySize;
        // A bestSize of 0 is below any greedy size, so without the first condition the stop could
        // come before there is a wheel to return.
        if (s.bestSize && s.bestSize < s.greedySize) stop.Set();
    });
    EXPECT_EQ(r.end, WheelBuildEnd::Stopped);
    EXPECT_GE(reports, 2);
    EXPECT_EQ(greedy, r.greedySize);
    EXPECT_LT(r.sets.size(), r.greedySize);
    EXPECT_TRUE(ProveWheel(request.spec.pool, request.spec.guarantee, r.sets).Holds());
}

TEST(WheelBuilder, RefusesWhatCannotBeBuiltWithTheReason) {
    struct Case {
        NumberMask pool, keys;
        int t, m;
        const char16_t* error;
    };
    // Four keys leave a set two free places, so four drawn numbers without a key meet it in two at
    // most and 3/4 cannot hold. Three keys leave the three places needed.
    for (const Case& c : {
             Case{Range(1, 6), 0, 3, 3, u"번호풀은 7개에서 30개까지, 또는 45개 전부로 고르십시오."},
             Case{Range(1, 31), 0, 3, 3, u"번호풀은 7개에서 30개까지, 또는 45개 전부로 고르십시오."},
             Case{Range(1, 12), Range(1, 4), 3, 4, u"이 보장에는 고정수를 3개까지 둘 수 있습니다."},
             Case{Range(1, 12), NumberMask(1) << 20, 3, 4, u"고정수는 번호풀 안의 번호여야 합니다."},
             Case{Range(1, 12), 0, 4, 3, u"보장 조건이 올바르지 않습니다."},
         }) {
        WheelBuildRequest request = Request(c.pool, c.t, c.m);
        request.spec.keys = c.keys;
        const WheelBuildResult r = BuildWheel(request);
        EXPECT_EQ(r.end, WheelBuildEnd::Refused);
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(r.sets.empty());
    }
    EXPECT_EQ(WheelSpecError(WheelSpec{kAllNumbersMask, WheelGuarantee{3, 6}, 0}), u"");
}

TEST(WheelTexts, PoolsGuaranteesAndFiles) {
    NumberMask mask = 0;
    EXPECT_TRUE(ParseNumberList("3,7,11-20", &mask));
    EXPECT_EQ(mask, (NumberMask(1) << 3) | (NumberMask(1) << 7) | Range(11, 20));
    EXPECT_TRUE(ParseNumberList("1-45", &mask));
    EXPECT_EQ(mask, kAllNumbersMask);
    // A number named twice is refused even when a range already holds it, as in "1-5,3". Spaces,
    // empty items and falling ranges are refused too.
    for (const char* bad : {"", "0", "46", "1-", "5-3", "1,,2", "1,1", "1-5,3", "a", " 1", "1-2-3"})
        EXPECT_FALSE(ParseNumberList(bad, &mask)) << bad;
    WheelGuarantee g;
    EXPECT_TRUE(ParseGuarantee("3/4", &g));
    EXPECT_EQ(g, (WheelGuarantee{3, 4}));
    for (const char* bad : {"4/3", "0/2", "3/7", "3", "3/", "/4", "3-4"}) EXPECT_FALSE(ParseGuarantee(bad, &g)) << bad;
    EXPECT_EQ(GuaranteeText(WheelGuarantee{3, 4}), u"6개 중 4개 맞으면 최소 3개 맞는 게임 보장");
    EXPECT_EQ(WheelGuaranteeChoices().size(), 14u);
    EXPECT_EQ(WheelPriceText(15), u"15,000원 (15게임)");

    // The CSV reads back: sets, guarantee, pool and keys; a broken set line is named.
    const WheelSpec spec{Range(1, 10), WheelGuarantee{3, 4}, NumberMask(1) << 2};
    const std::vector<NumberMask> sets{Range(1, 6), Range(2, 7), Range(5, 10)};
    const std::string csv = WheelCsv(spec, sets);
    EXPECT_EQ(csv.substr(0, 36), "n1,n2,n3,n4,n5,n6\n01,02,03,04,05,06\n");
    const WheelFile file = ParseWheelFile(csv + "1 2 3 4 5\n01 02 03 04 05 46\n");
    EXPECT_EQ(file.sets, sets);
    EXPECT_TRUE(file.hasGuarantee);
    EXPECT_EQ(file.guarantee, spec.guarantee);
    EXPECT_TRUE(file.hasPool);
    EXPECT_EQ(file.pool, spec.pool);
    EXPECT_EQ(file.keys, spec.keys);
    // Lines count from 1, header included. Header, three sets and three more lines make 7, so the
    // appended lines, one with five numbers and one with 46, are 8 and 9.
    EXPECT_EQ(file.badLines, (std::vector<int>{8, 9}));
}

}  // namespace

namespace {

// The job's texts as the pop-up gets them; the first size after the start stops it.
class StopAtFirstSize : public JobSink {
public:
    explicit StopAtFirstSize(WheelJob* job) : job_(job) {}
    // The stop is requested inside the job's own callback, so RequestStop must return without
    // waiting for the job to end.
    void OnJobText(int line, std::u16string_view text) override {
        texts.emplace_back(text);
        if (line == 0 && text.find(u"(처음 ") != std::u16string_view::npos) job_->RequestStop();
    }
    void OnJobEnd(JobEnd end) override { ends.push_back(end); }
    // No lock guards these lists; the test reads them only after Join.
    std::vector<std::u16string> texts;
    std::vector<JobEnd> ends;

private:
    WheelJob* job_;
};

TEST(WheelJob, AStopEndsWithTheSmallestWheelSoFarAsDoneAndARefusalFails) {
    WheelJob job;
    WheelBuildRequest request;
    request.spec.pool = Range(1, 16);
    request.spec.guarantee = WheelGuarantee{3, 3};
    job.SetRequest(request);
    StopAtFirstSize sink(&job);
    ASSERT_TRUE(job.Start(&sink));
    job.Join();
    EXPECT_EQ(job.End(), JobEnd::Done);
    EXPECT_EQ(sink.ends, std::vector<JobEnd>{JobEnd::Done});
    ASSERT_FALSE(sink.texts.empty());
    EXPECT_EQ(sink.texts.front(), u"휠 조합중...");
    const WheelOutcome& outcome = job.Outcome();
    EXPECT_EQ(outcome.build.end, WheelBuildEnd::Stopped);
    EXPECT_FALSE(outcome.build.sets.empty());
    EXPECT_TRUE(outcome.Holds());

    request.spec.pool = Range(1, 6);
    job.SetRequest(request);
    // Run returns the end directly, so this second use of the same job needs neither a sink nor
    // Join.
    EXPECT_EQ(job.Run(), JobEnd::Failed);
    EXPECT_EQ(job.Outcome().build.error, u"번호풀은 7개에서 30개까지, 또는 45개 전부로 고르십시오.");
}

}  // namespace
