// Batch delete and state change on real day files: one replace of the file, all or
// nothing, and the day recounted whatever happened.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "saved/SavedDay.h"
#include "support/SavedFixture.h"

namespace fs = std::filesystem;

namespace {

// Runs deletes and state changes against a day file on disk and checks both the records and the
// month summary's counts afterwards. Each test writes a day, lists it, and passes that list with
// the ticked positions to the edit, which compares the list with the file before changing it.
// Listing also brings a stale summary back in line with the file, so counts read after a listing
// are the repaired ones.
class SavedDayTest : public InstallTest {
protected:
    const CalendarDate day{2009, 10, 18};
    std::vector<UserNumberRecord> Listed() {
        std::vector<UserNumberRecord> records;
        EXPECT_TRUE(LoadSavedDay(day, &records));
        return records;
    }
    // The first number stands in for a set's identity, so sets within a test need different first
    // numbers. File order is kept, which lets one comparison check both survivors and their order.
    std::vector<int> Firsts() {
        std::vector<int> firsts;
        for (const UserNumberRecord& r : Listed()) firsts.push_back(r.numbers[0]);
        return firsts;
    }
};

}  // namespace

TEST_F(SavedDayTest, DeletesExactlyTheTickedSetsAndRecounts) {
    WriteSavedDay(day, {SavedSet(1, 0), SavedSet(2, 1), SavedSet(3, 0), SavedSet(4, 1)});
    // Positions count from zero: {1, 3} removes the sets starting with 2 and 4. Those are the two
    // awaiting ones, so the awaiting count falls from 2 to 0.
    EXPECT_EQ(DeleteSavedSets(day, Listed(), {1, 3}), DayEditResult::Done);
    EXPECT_EQ(Firsts(), (std::vector<int>{1, 3}));
    EXPECT_EQ(CountsOf(day).all, 2);
    EXPECT_EQ(CountsOf(day).awaiting, 0);
    // deleting every set leaves an empty day
    EXPECT_EQ(DeleteSavedSets(day, Listed(), {0, 1}), DayEditResult::Done);
    EXPECT_TRUE(Firsts().empty());
    EXPECT_EQ(CountsOf(day).all, 0);
}

TEST_F(SavedDayTest, StateChangeSkipsUnusableAndCheckedSets) {
    WriteSavedDay(day, {SavedSet(1, 0, 1), SavedSet(2, 1), SavedSet(3, 1, 0, 1, NoRank), SavedSet(4, 0)});
    // Only position 1 can change here. The unusable set at 0 and the checked set at 2 are passed
    // over without turning the result into an error.
    EXPECT_EQ(ChangeSavedSetStates(day, Listed(), {0, 1, 2}, 0), DayEditResult::Done);
    std::vector<UserNumberRecord> now = Listed();
    EXPECT_EQ(DrawStateText(now[0]), u"사용불가");
    EXPECT_EQ(DrawStateText(now[1]), u"미사용");
    EXPECT_EQ(DrawStateText(now[2]), u"미당첨");
    EXPECT_EQ(now[2].awaiting, 1);  // a checked set keeps its flag
    EXPECT_EQ(ChangeSavedSetStates(day, now, {3}, 1), DayEditResult::Done);
    EXPECT_EQ(DrawStateText(Listed()[3]), u"추첨대기");
    // Position 2 still carries its awaiting flag but is checked, so it is not counted; only
    // position 3 is.
    EXPECT_EQ(CountsOf(day).awaiting, 1);
}

TEST_F(SavedDayTest, NothingChangesWhenTheFileNoLongerHoldsTheListedSets) {
    WriteSavedDay(day, {SavedSet(1, 0), SavedSet(2, 0)});
    // Kept in a variable so that it goes stale when the file is rewritten below.
    const std::vector<UserNumberRecord> listed = Listed();
    // meanwhile another set is saved under the day and an old one changed in place
    WriteSavedDay(day, {SavedSet(1, 0), SavedSet(5, 0), SavedSet(2, 0)}, false);
    const std::string before = TempInstall::readFile(DayFilePath(day));
    // Position 1 was set 2 when listed but is set 5 in the file now, so deleting by position alone
    // would remove the wrong set.
    EXPECT_EQ(DeleteSavedSets(day, listed, {1}), DayEditResult::Changed);
    EXPECT_EQ(ChangeSavedSetStates(day, listed, {1}, 1), DayEditResult::Changed);
    EXPECT_EQ(TempInstall::readFile(DayFilePath(day)), before);
    WriteSavedDay(day, {SavedSet(1, 0), SavedSet(9, 0)}, false);
    const std::string changed = TempInstall::readFile(DayFilePath(day));
    // The ticked set is unchanged and the file again holds two sets, but the unticked one differs
    // (2 against 9). The whole list has to match, not just the ticked part.
    EXPECT_EQ(DeleteSavedSets(day, listed, {0}), DayEditResult::Changed);
    EXPECT_EQ(TempInstall::readFile(DayFilePath(day)), changed);
    // the summary follows the file even though nothing was deleted
    EXPECT_EQ(CountsOf(day).all, 2);
}

TEST_F(SavedDayTest, AFailedReplaceLeavesTheFileWholeAndTheSummaryRight) {
    WriteSavedDay(day, {SavedSet(1, 0), SavedSet(2, 1), SavedSet(3, 0)});
    const std::string before = TempInstall::readFile(DayFilePath(day));
    // the sibling the new content is written to cannot be created
    fs::create_directories(DayFilePath(day) + "." + std::to_string(getpid()) + ".new");
    // and the summary is stale, as after an interrupted change
    MonthSummary stale{};
    // Day slots count from zero, so day 18 is slot 17. A count of 7 cannot come from three sets,
    // so reading 3 later shows a recount.
    stale.days[day.day - 1].all = 7;
    std::string summary(kMonthSummarySize, '\0');
    SerializeMonthSummary(stale, reinterpret_cast<std::uint8_t*>(summary.data()));
    TempInstall::writeFile(platform::ToNativePath(DayFileStore::GetDayFilePath(day, true)), summary);
    // The edit runs in this process, so the directory named with its process ID blocks the write.
    EXPECT_EQ(DeleteSavedSets(day, Listed(), {0, 2}), DayEditResult::WriteFailed);
    EXPECT_EQ(ChangeSavedSetStates(day, Listed(), {0, 2}, 1), DayEditResult::WriteFailed);
    EXPECT_EQ(TempInstall::readFile(DayFilePath(day)), before);
    EXPECT_EQ(CountsOf(day).all, 3);
    EXPECT_EQ(CountsOf(day).awaiting, 1);
    EXPECT_NE(install.readLog().find("사용자정보파일 쓰기에 실패했습니다."), std::string::npos);
    EXPECT_EQ(DayEditMessage(DayEditResult::WriteFailed, true), u"번호삭제처리에 실패했습니다.");
    EXPECT_EQ(DayEditMessage(DayEditResult::WriteFailed, false), u"상태변경처리에 실패했습니다.");
}

TEST_F(SavedDayTest, BadOrRepeatedIndexesChangeNothing) {
    WriteSavedDay(day, {SavedSet(1, 0), SavedSet(2, 0)});
    const std::string before = TempInstall::readFile(DayFilePath(day));
    EXPECT_EQ(DeleteSavedSets(day, Listed(), {}), DayEditResult::NothingSelected);
    // Position 1 exists, so it is the repetition alone that is refused; the next call uses the
    // position just past the end.
    EXPECT_EQ(DeleteSavedSets(day, Listed(), {1, 1}), DayEditResult::BadIndex);
    EXPECT_EQ(DeleteSavedSets(day, Listed(), {2}), DayEditResult::BadIndex);
    EXPECT_EQ(ChangeSavedSetStates(day, Listed(), {-1}, 1), DayEditResult::BadIndex);
    EXPECT_EQ(TempInstall::readFile(DayFilePath(day)), before);
}

TEST_F(SavedDayTest, ListingADayRepairsAStaleSummary) {
    WriteSavedDay(day, {SavedSet(1, 1), SavedSet(2, 0)}, false);  // no summary yet
    // The counts come from the summary, so without one the day reads as 0 although its file holds
    // two sets.
    EXPECT_EQ(CountsOf(day).all, 0);
    EXPECT_EQ(Listed().size(), 2u);
    EXPECT_EQ(CountsOf(day).all, 2);
    EXPECT_EQ(CountsOf(day).awaiting, 1);
    // a day without a file lists nothing and creates no summary
    const CalendarDate empty{2009, 11, 3};
    std::vector<UserNumberRecord> none;
    // A missing day file is a successful load of no sets, not a failure.
    EXPECT_TRUE(LoadSavedDay(empty, &none));
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(fs::exists(platform::ToNativePath(DayFileStore::GetDayFilePath(empty, true))));
}
