// The winning check on real day files: ranks, the week of each round, what is written,
// failures in the middle of a week, the stop flag, and the check as part of the update.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "KRCBL.h"
#include "UpdateFixture.h"
#include "platform/FileSystem.h"
#include "store/DayFileStore.h"
#include "store/DrawFiles.h"
#include "update/HistoryCommit.h"
#include "update/WinningCheck.h"

namespace fs = std::filesystem;

namespace {

struct SavedSet {
    std::uint16_t numbers[6];
    // The tests fill these by position: a 1 after the numbers is a set awaiting its draw, a 0 one
    // that is not. Changing the order here would silently change the test data.
    int awaiting = 0, unusable = 0, checked = 0, round = 0, rank = 0;
    const char16_t* amount = u"";
};

UserNumberRecord MakeRecord(const SavedSet& s, const CalendarDate& day) {
    DayFileStore store;
    // The store serves only as a builder for one record. It takes the unusable flag before the
    // awaiting one, the reverse of the order in the struct. The temporary array lives until the
    // end of this statement.
    store.FillCurrentRecord(s.numbers, std::array<std::uint16_t, kVerifySlots>{2, 2, 1, 2, 0, 2, 2, 2, 2}.data(),
                            s.unusable, s.awaiting, s.checked, s.round, s.rank, s.amount, day.year, day.month, day.day);
    return store.CurrentRecord();
}

// Writes the day's sets and its month summary entry, as saving them would.
void SaveDay(const CalendarDate& day, const std::vector<SavedSet>& sets) {
    std::vector<UserNumberRecord> records;
    for (const SavedSet& s : sets) records.push_back(MakeRecord(s, day));
    DayFileStore store;
    // The recount works from the day file, so it has to follow the write. A failed assertion
    // leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(store.WriteDay(day, records));
    ASSERT_TRUE(store.RecountDay(day));
}

std::vector<UserNumberRecord> LoadDay(const CalendarDate& day) {
    DayFileStore store;
    EXPECT_TRUE(store.LoadDay(day));
    return store.Records();
}

DayCounts Counts(const CalendarDate& day) {
    DayFileStore store;
    EXPECT_TRUE(store.LoadMonthSummary(day));
    // Days are stored from index 0, so the 11th is entry 10.
    return store.Summary().days[day.day - 1];
}

std::string DayBytes(const TempInstall& install, const CalendarDate& day, bool summary = false) {
    const std::string path = platform::ToNativePath(DayFileStore::GetDayFilePath(day, summary));
    // The marker keeps a file that does not exist apart from one that is empty, so a comparison
    // also notices a file being created or removed.
    return fs::exists(path) ? TempInstall::readFile(path) : std::string("<none>");
}

constexpr CalendarDate D(int y, int m, int d) { return CalendarDate{y, m, d}; }

// Day texts and ends as the job reports them.
struct Recorder : JobSink {
    std::vector<std::u16string> days;
    std::vector<JobEnd> ends;
    // Called on the thread that runs the job, after the text has been stored, so a test can act at
    // an exact day. It may be left unset.
    std::function<void(std::u16string_view)> onDay;
    void OnJobText(int, std::u16string_view text) override {
        days.emplace_back(text);
        if (onDay) onDay(text);
    }
    void OnJobEnd(JobEnd end) override { ends.push_back(end); }
};

// The set with 45 as its sixth number matches five. With 45 as the bonus that is the second prize,
// with 23 only the third. Four matches give rank 4 and three give rank 5. Two matches give none,
// and neither does the bonus alone.
TEST(RankFromMatches, CountsMatchesAndTheBonusForTheSecondPrize) {
    DrawRecord draw{};
    const std::uint16_t winning[6] = {1, 10, 19, 20, 24, 40};
    std::copy_n(winning, 6, draw.numbers.numbers);
    draw.numbers.bonus = 45;
    const char16_t* amounts[5] = {u"1,286,712,600원", u"46,368,022원", u"1,036,001원", u"46,822원", u"5,000원"};
    for (int i = 0; i < 5; ++i) SetFixedText(draw.tiers[i].amount, amounts[i]);

    struct Case {
        std::uint16_t set[6];
        std::uint16_t bonus;
        int rank;
        std::u16string amount;
    } cases[] = {
        {{1, 10, 19, 20, 24, 40}, 45, 1, amounts[0]}, {{1, 10, 19, 20, 24, 45}, 45, 2, amounts[1]},
        {{1, 10, 19, 20, 24, 45}, 23, 3, amounts[2]}, {{1, 10, 19, 20, 2, 3}, 45, 4, amounts[3]},
        {{1, 10, 19, 44, 2, 3}, 45, 5, amounts[4]},   {{1, 10, 41, 44, 2, 3}, 45, NoRank, u""},
        {{2, 3, 4, 5, 6, 45}, 45, NoRank, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.set));
        // The draw is shared by the cases, so the bonus is set anew for each one.
        draw.numbers.bonus = c.bonus;
        int rank = 0;
        // The text put in beforehand shows that the amount is cleared when a set wins nothing.
        std::u16string amount = u"x";
        RankAgainstDraw(c.set, draw, &rank, &amount);
        EXPECT_EQ(rank, c.rank);
        EXPECT_EQ(amount, c.amount);
    }
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class WinningCheckTest : public UpdateTest {};

TEST_F(WinningCheckTest, RanksTheAwaitingSetsOfTheWeekAndRetiresTheOthers) {
    // Round 359: 2009-10-17, 1 10 19 20 24 40 + 23.
    SaveDay(D(2009, 10, 10), {{{1, 10, 19, 20, 24, 40}, 1}});  // the week before: untouched
    // The first set matches 1, 10, 19, 20 and 24, but 45 is not the bonus 23, so it takes the
    // third prize. The second is not awaiting a draw, so it is retired without being compared.
    SaveDay(D(2009, 10, 11), {{{1, 10, 19, 20, 24, 45}, 1}, {{1, 2, 3, 4, 5, 6}, 0}});
    SaveDay(D(2009, 10, 14), {{{1, 10, 30, 31, 32, 33}, 1}});
    // Compared in an earlier check: only retired, and listed again.
    SaveDay(D(2009, 10, 17), {{{1, 10, 19, 20, 2, 3}, 1, 0, 1, 358, 4, u"50,000원"}});
    SaveDay(D(2009, 10, 18), {{{1, 10, 19, 20, 24, 40}, 1}});  // for the next draw: untouched
    const std::string before10 = DayBytes(install, D(2009, 10, 10));
    const std::string before18 = DayBytes(install, D(2009, 10, 18));

    DrawRecord draw;
    // The expected amount is read from the stored draw, so the test follows the history data and
    // repeats no figure.
    ASSERT_TRUE(ReadDrawRecord(359, &draw));
    WinningCheckJob job;
    job.SetRounds(359, 359);
    Recorder rec;
    ASSERT_TRUE(job.Start(&rec));
    job.Join();
    ASSERT_EQ(rec.ends, std::vector<JobEnd>{JobEnd::Done});

    std::vector<std::u16string> days;
    // The week runs from the day after the previous draw up to the draw day itself. All seven days
    // are reported, including those without a day file.
    for (int d = 11; d <= 17; ++d) days.push_back(SearchDateText(D(2009, 10, d)));
    EXPECT_EQ(rec.days, days);
    EXPECT_EQ(rec.days.front(), u"검색일자 : 2009년 10월 11일");

    const auto day11 = LoadDay(D(2009, 10, 11));
    ASSERT_EQ(day11.size(), 2u);
    EXPECT_EQ(DrawStateText(day11[0]), u"3등 당첨");
    EXPECT_EQ(day11[0].round, 359);
    EXPECT_EQ(FixedText(day11[0].amount), FixedText(draw.tiers[2].amount));
    EXPECT_EQ(day11[0].unusable, 0);
    EXPECT_EQ(DrawStateText(day11[1]), u"사용불가");
    // Unusable, yet not marked as checked: such a set was retired without a comparison.
    EXPECT_EQ(day11[1].checked, 0);
    const auto day14 = LoadDay(D(2009, 10, 14));
    EXPECT_EQ(DrawStateText(day14[0]), u"미당첨");
    EXPECT_EQ(day14[0].rank, NoRank);
    EXPECT_EQ(FixedText(day14[0].amount), u"");
    const auto day17 = LoadDay(D(2009, 10, 17));
    EXPECT_EQ(day17[0].unusable, 1);
    // The record in the file keeps the round and rank of the earlier check, although the job's
    // list shows the same set under 359.
    EXPECT_EQ(day17[0].round, 358);
    EXPECT_EQ(day17[0].rank, 4);
    EXPECT_EQ(before10, DayBytes(install, D(2009, 10, 10)));
    EXPECT_EQ(before18, DayBytes(install, D(2009, 10, 18)));

    // The summaries count what the files now hold; days without sets get zero counts.
    EXPECT_EQ(Counts(D(2009, 10, 11)).all, 2);
    EXPECT_EQ(Counts(D(2009, 10, 11)).awaiting, 0);
    EXPECT_EQ(Counts(D(2009, 10, 11)).won, 1);
    // Ranks are counted from index 0, so entry 2 is the third prize.
    EXPECT_EQ(Counts(D(2009, 10, 11)).ranks[2], 1);
    EXPECT_EQ(Counts(D(2009, 10, 18)).awaiting, 1);
    EXPECT_NE(DayBytes(install, D(2009, 10, 12), true), "<none>");
    // Day 12 gets its zero counts in the month summary, but no day file is made for it.
    EXPECT_EQ(DayBytes(install, D(2009, 10, 12)), "<none>");

    // The list: the checked sets in day order, with this check's round, nothing unused.
    const auto& list = job.Results();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(FormatSetNumbers(list[0]), u"01 10 19 20 24 45");
    EXPECT_EQ(FormatSetNumbers(list[1]), u"01 10 30 31 32 33");
    EXPECT_EQ(FormatSetNumbers(list[2]), u"01 10 19 20 02 03");
    for (const auto& r : list) EXPECT_EQ(r.round, 359);
    // The last of the verify values written by the helper must come through to the list unchanged.
    EXPECT_EQ(list[0].verify[8], 2);
    EXPECT_EQ((std::array<int, 3>{list[0].year, list[0].month, list[0].day}), (std::array<int, 3>{2009, 10, 11}));

    // Round 355 (2009-09-19): a week of a month nobody saved a set for has nothing to
    // count, and no file or folder is made for it.
    WinningCheckJob quiet;
    quiet.SetRounds(355, 355);
    Recorder quietRec;
    ASSERT_TRUE(quiet.Start(&quietRec));
    quiet.Join();
    EXPECT_EQ(quietRec.ends, std::vector<JobEnd>{JobEnd::Done});
    // The days are still announced one by one, although there is nothing to read for them.
    EXPECT_EQ(quietRec.days.size(), 7u);
    EXPECT_TRUE(quiet.Results().empty());
    EXPECT_FALSE(fs::exists(install.nativeRoot() + "/Data/User/2009/09"));
}

TEST_F(WinningCheckTest, DrawDateThatNamesNoDayFailsWithoutTouchingAFile) {
    // Round 359's record with the month 13.
    const std::string info = install.nativePath(u"Data\\System\\info.lif");
    std::string bytes = TempInstall::readFile(info);
    // Records lie one after another by round, so round 359 starts at 358 record sizes. Only that
    // record is replaced, and the others keep their bytes.
    DrawRecord r = ParseDrawRecord(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 358 * kDrawRecordSize);
    SetFixedText(r.date, u"2009년 13월 17일");
    SerializeDrawRecord(r, reinterpret_cast<std::uint8_t*>(bytes.data()) + 358 * kDrawRecordSize);
    TempInstall::writeFile(info, bytes);

    WinningCheckJob job;
    job.SetRounds(359, 359);
    Recorder rec;
    // Run works on the calling thread, so no join is needed before looking at the recorder.
    EXPECT_EQ(job.Run(&rec), JobEnd::Failed);
    EXPECT_EQ(rec.ends, std::vector<JobEnd>{JobEnd::Failed});
    // No day was announced, so the date is judged before the week is begun.
    EXPECT_TRUE(rec.days.empty());
    EXPECT_FALSE(fs::exists(install.nativePath(u"Data\\User")));
    EXPECT_NE(Log().find("당첨번호 확인처리가 비정상 종료되었습니다."), std::string::npos);

    // A round the history does not hold fails the same way.
    job.SetRounds(400, 400);
    // The history ends at 359. The call also shows that the job can run without a sink.
    EXPECT_EQ(job.Run(nullptr), JobEnd::Failed);
}

TEST_F(WinningCheckTest, WriteFailureOnTheThirdDayLeavesEveryDayAndSummaryAsBefore) {
    for (int d = 11; d <= 17; ++d) SaveDay(D(2009, 10, d), {{{1, 10, 19, 20, 24, 45}, 1}, {{2, 3, 4, 5, 6, 7}, 0}});
    std::map<int, std::string> before;
    for (int d = 11; d <= 17; ++d) before[d] = DayBytes(install, D(2009, 10, d));
    // The day file is replaced through a new file beside it; a folder in its place makes
    // that write fail, even for root.
    const std::string blocker = platform::ToNativePath(DayFileStore::GetDayFilePath(D(2009, 10, 13), false)) + "." +
                                std::to_string(getpid()) + ".new";
    // The inner folder keeps the blocker from being empty, so it cannot simply be replaced by a
    // file. The name has to match the one the file writer uses, process id included, or nothing is
    // blocked and the test loses its point.
    fs::create_directories(blocker + "/x");

    WinningCheckJob job;
    job.SetRounds(359, 359);
    Recorder rec;
    EXPECT_EQ(job.Run(&rec), JobEnd::Failed);
    EXPECT_EQ(rec.ends.size(), 1u);
    // The 11th and 12th come before the failing day, but no winners may be listed from a check
    // that did not take effect.
    EXPECT_TRUE(job.Results().empty());
    // The check is one change: not even the days before the failure carry new values.
    for (int d = 11; d <= 17; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(DayBytes(install, D(2009, 10, d)), before[d]);
        // One set still awaiting and none won is the count from before the check, so the summaries
        // agree with the unchanged day files.
        EXPECT_EQ(Counts(D(2009, 10, d)).awaiting, 1);
        EXPECT_EQ(Counts(D(2009, 10, d)).won, 0);
    }
    EXPECT_NE(Log().find("사용자정보파일 열기에 실패했습니다."), std::string::npos);
}

// The stop is requested while the 12th is being announced. That day is still finished and saved,
// and the 13th is not begun. Unlike a failure, which leaves every day as it was, a stop keeps the
// days already done.
TEST_F(WinningCheckTest, StopEndsBeforeTheNextDayWithOneStopEnd) {
    for (int d = 11; d <= 17; ++d) SaveDay(D(2009, 10, d), {{{1, 10, 19, 20, 24, 45}, 1}});
    std::map<int, std::string> before;
    for (int d = 11; d <= 17; ++d) before[d] = DayBytes(install, D(2009, 10, d));
    WinningCheckJob job;
    job.SetRounds(359, 359);
    Recorder rec;
    rec.onDay = [&](std::u16string_view text) {
        if (text == SearchDateText(D(2009, 10, 12))) job.RequestStop();
    };
    ASSERT_TRUE(job.Start(&rec));
    job.Join();
    EXPECT_EQ(rec.ends, std::vector<JobEnd>{JobEnd::Stopped});
    EXPECT_EQ(rec.days.size(), 2u);
    EXPECT_EQ(DrawStateText(LoadDay(D(2009, 10, 12))[0]), u"3등 당첨");
    for (int d = 13; d <= 17; ++d) EXPECT_EQ(DayBytes(install, D(2009, 10, d)), before[d]);
    EXPECT_NE(Log().find("사용자에 의해 당첨번호 확인처리가 종료되었습니다."), std::string::npos);
}

// Keeps what the winning check of the sequence found.
struct CapturingFollowUp : UpdateFrontEnd {
    // The starting values differ from what a successful run leaves, so a callback that was never
    // made can be told apart. An end of None means that the check did not run.
    CheckResult check = CheckFailed;
    std::vector<UserNumberRecord> results;
    JobEnd end = JobEnd::None;
    int rounds[3] = {};
    bool offered = false;
    void RunWinningCheck(WinningCheckJob& job, int newest) override {
        end = job.Run(nullptr);
        // Copied, because the job belongs to the caller and the test looks at the list after the
        // update has returned.
        results = job.Results();
        rounds[0] = job.FirstRound();
        rounds[1] = job.LastRound();
        rounds[2] = newest;
    }
    void OfferLuckyNumber() override { offered = true; }
    void OnCheck(const UpdateCheck& c) override { check = c.result; }
};

TEST_F(WinningCheckTest, UpdateOfTwoRoundsChecksEachWeekAgainstItsOwnDraw) {
    // 360: 2009-10-24, 4 16 23 25 35 40 + 27;  361: 2009-10-31, 5 10 16 24 27 35 + 33.
    SaveDay(D(2009, 10, 20), {{{4, 16, 23, 25, 35, 27}, 1}});  // 360: five + bonus
    SaveDay(D(2009, 10, 27), {{{5, 10, 16, 24, 27, 35}, 1}});  // 361: six
    SaveDay(D(2009, 11, 1), {{{5, 10, 16, 24, 27, 35}, 1}});   // for 362: untouched
    StartServer(361);
    SelectSource(1);

    CapturingFollowUp followUp;
    // The leading colons select the program's own function and not the fixture's helper of the
    // same name.
    EXPECT_EQ(::RunUpdate(StoredSourceChoice(), followUp), UpdateOutcome::Completed);
    EXPECT_EQ(followUp.check, CheckNewRounds);
    EXPECT_EQ(followUp.end, JobEnd::Done);
    // The check covers 360 to 361, exactly the rounds this update added, and 361 is also passed on
    // as the newest.
    EXPECT_EQ((std::vector<int>(followUp.rounds, followUp.rounds + 3)), (std::vector<int>{360, 361, 361}));
    EXPECT_TRUE(followUp.offered);

    ASSERT_EQ(followUp.results.size(), 2u);
    // Each set is held against the draw that ends its own week. The one of the 20th has five
    // numbers of round 360 plus its bonus 27, and the one of the 27th has all six of round 361.
    EXPECT_EQ(followUp.results[0].round, 360);
    EXPECT_EQ(DrawStateText(followUp.results[0]), u"2등 당첨");
    EXPECT_EQ(followUp.results[1].round, 361);
    EXPECT_EQ(DrawStateText(followUp.results[1]), u"1등 당첨");
    EXPECT_EQ(DrawStateText(LoadDay(D(2009, 10, 20))[0]), u"2등 당첨");
    // November 1 is the day after the draw of round 361, so this set belongs to the next week and
    // keeps waiting.
    EXPECT_EQ(DrawStateText(LoadDay(D(2009, 11, 1))[0]), u"추첨대기");
    EXPECT_EQ(Snapshot().curRound, 361u);
    DWORD previous = 0;
    KB_GetRegDW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo", u"LstRndLN", &previous);
    // After the update this value holds the round that was newest before it.
    EXPECT_EQ(previous, 359u);
}

TEST_F(WinningCheckTest, FailedFileUpdateStopsTheSequenceBeforeTheCheck) {
    SaveDay(D(2009, 10, 20), {{{4, 16, 23, 25, 35, 27}, 1}});
    const std::string day = DayBytes(install, D(2009, 10, 20));
    StartServer(361);
    SelectSource(1);
    // A value that fits none of the rounds involved, so any write to it during the failed update
    // would show.
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo", u"LstRndLN", 7));
    // Returning false makes the commit fail at this one point, while the other points are let
    // through.
    SetHistoryCommitHook([](HistoryCommitPoint p) { return p != HistoryCommitPoint::StagedInfo; });
    const HistorySnapshot before = Snapshot();

    CapturingFollowUp followUp;
    // The fetch has ended well: the file update is what fails.
    EXPECT_EQ(::RunUpdate(StoredSourceChoice(), followUp), UpdateOutcome::FileUpdateFailed);
    // The check had already reported new rounds when the file update failed. Everything after that
    // point must be left out: the winning check, the offer and the change to the stored previous
    // round.
    EXPECT_EQ(followUp.check, CheckNewRounds);
    EXPECT_EQ(followUp.end, JobEnd::None);
    EXPECT_FALSE(followUp.offered);
    EXPECT_EQ(DayBytes(install, D(2009, 10, 20)), day);
    EXPECT_EQ(Snapshot(), before);
    DWORD previous = 0;
    KB_GetRegDW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo", u"LstRndLN", &previous);
    EXPECT_EQ(previous, 7u);
    EXPECT_NE(Log().find("파일업데이트 처리에 실패했습니다."), std::string::npos);
}

}  // namespace
