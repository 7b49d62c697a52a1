// What the combination screens keep in the settings and the day files: the option ticks,
// "NoPrtCNG", the verify-filter range table with its load and save rules, and saving a
// verified set under its day.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "KRCBL.h"
#include "base/Settings.h"
#include "combination/CombinationSettings.h"
#include "combination/FilterRangeTable.h"
#include "combination/OptionGuide.h"
#include "combination/VerifiedSetSaver.h"
#include "platform/CodePage.h"
#include "support/HiveFaults.h"
#include "support/SkinFixture.h"
#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

// Checks the settings code without a dialog, by calling its functions and then reading the hive,
// the log or the day files directly. The fixture starts from first-start settings with an empty
// log, and Range and SetRange reach the stored values past FilterRangeTable, which separates its
// working copy from what is saved. Failures are forced from outside: RefuseHiveWrites blocks one
// named value, and a folder in a file's place blocks a day file write. Tests that retry lift the
// obstacle and call the same object again.
class CombinationSettingsTest : public InstallTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteFirstStartSettings());
        install.clearLog();
    }
    static DWORD Range(const char16_t* name) {
        // Starts at a number that no test expects, so a failed read cannot look like a stored
        // value.
        DWORD v = 12345;
        EXPECT_TRUE(KB_GetRegDW(HKEY_LOCAL_MACHINE, setting::kFilterRangeKey, name, &v)) << "missing value";
        return v;
    }
    static void SetRange(const char16_t* name, DWORD v) {
        ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kFilterRangeKey, name, v));
    }
};

}  // namespace

TEST_F(CombinationSettingsTest, TicksAreReadOnePerValueAndStoredUntilTheFirstFailure) {
    ASSERT_TRUE(StoreFilterTicks(FilterSwitches{}));
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kFilterKey, u"02", 1));
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kFilterKey, u"05", 7));  // only 1 ticks
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kFilterKey, u"08", 1));
    ASSERT_TRUE(KB_DeleteRegValue(HKEY_LOCAL_MACHINE, setting::kFilterKey, u"04"));
    // 02 and 08 hold 1. 05 holds 7, which does not count as a tick, and the deleted 04 reads as
    // unticked and leaves a line in the log.
    EXPECT_EQ(ReadFilterTicks(), (FilterSwitches{0, 0, 1, 0, 0, 0, 0, 0, 1}));
    EXPECT_NE(install.readLog().find("레지스트리 값을 가져오는 중 에러가 발생했습니다.[취득항목:04]"),
              std::string::npos);

    RefuseHiveWrites("03");
    install.clearLog();
    // The values are written in the order of their names: 00 to 02 go through, 03 is refused and
    // the rest are not tried. Nothing is rolled back.
    EXPECT_FALSE(StoreFilterTicks(FilterSwitches{1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_NE(install.readLog().find("레지스트리 설정 중 에러가 발생했습니다.[설정항목:03]"), std::string::npos);
    DWORD v = 9;
    ASSERT_TRUE(KB_GetRegDW(HKEY_LOCAL_MACHINE, setting::kFilterKey, u"02", &v));
    EXPECT_EQ(v, 1u);
    ASSERT_TRUE(KB_GetRegDW(HKEY_LOCAL_MACHINE, setting::kFilterKey, u"05", &v));
    EXPECT_EQ(v, 7u);  // the writing ended at "03"
}

TEST_F(CombinationSettingsTest, RangeValuesTypedIntoAnEdit) {
    // Accepted are up to two plain digits, 0 to 99, with an empty edit read as 0. Signs, spaces
    // and digits of other scripts, such as U+0661, are refused.
    const struct {
        const char16_t* text;
        bool ok;
        int value;
    } cases[] = {
        {u"", true, 0},     {u"0", true, 0},   {u"7", true, 7},       {u"07", true, 7},  {u"99", true, 99},
        {u"100", false, 0}, {u"-1", false, 0}, {u"+1", false, 0},     {u"1a", false, 0}, {u" 1", false, 0},
        {u"x", false, 0},   {u"1.", false, 0}, {u"\u0661", false, 0},
    };
    for (const auto& c : cases) {
        // No accepted text gives -5, so the value check also proves that the function wrote its
        // result.
        std::int32_t v = -5;
        EXPECT_EQ(ParseRangeValue(c.text, &v), c.ok) << platform::ToUtf8(c.text);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST_F(CombinationSettingsTest, LoadTakesStoredValuesExceptZeroAndUnreadable) {
    SetRange(u"04_Min", 0);  // 0 means the default
    SetRange(u"00_Min", 25);
    SetRange(u"01_Max", 4);
    ASSERT_TRUE(KB_DeleteRegValue(HKEY_LOCAL_MACHINE, setting::kFilterRangeKey, u"07_Max"));
    FilterRangeTable table;
    table.Load();
    // The stored 0 is passed over for the default 6, and the deleted 07_Max below likewise gives
    // its default 5.
    EXPECT_EQ(table.At(4).min, 6);
    EXPECT_EQ(table.At(0).min, 25);
    EXPECT_EQ(table.At(1).max, 4);
    EXPECT_EQ(table.At(7).max, 5);
    EXPECT_EQ(table.Current(), 0);
}

TEST_F(CombinationSettingsTest, SwitchingFiltersKeepsTheShownValuesInTheWorkingCopyOnly) {
    FilterRangeTable table;
    table.Load();
    // The two texts belong to the filter shown until now, and the first argument names the one to
    // show next. Empty texts read as 0 and change nothing.
    table.Show(0, u"", u"");
    // Filter 0 has one value: it is both minimum and maximum.
    EXPECT_EQ(table.Show(1, u"25", u"99").min, 1);
    // The 25 became both ends of filter 0's pair; the second text, 99, was ignored.
    EXPECT_EQ(table.At(0).min, 25);
    EXPECT_EQ(table.At(0).max, 25);
    // Zero or a bad text while switching leaves the pair alone.
    table.Show(5, u"0", u"3");
    EXPECT_EQ(table.At(1).min, 1);
    // Filter 5 is the shown one by now, so the bad text "4x" is meant for it and not for filter 1.
    table.Show(1, u"4x", u"3");
    EXPECT_EQ(table.At(5).min, 1);
    // Returns the pair of filter 0, now shown, while 9 and 3 go to filter 1. A minimum above the
    // maximum is accepted.
    EXPECT_EQ(table.Show(0, u"9", u"3").min, 25);
    EXPECT_EQ(table.At(1).min, 9);
    EXPECT_EQ(Range(u"00_Min"), 30u);  // nothing written until saved
}

TEST_F(CombinationSettingsTest, SaveWritesAllEighteenAsShownIncludingMinimumAboveMaximum) {
    FilterRangeTable table;
    table.Load();
    table.Show(5, u"", u"");
    table.Set(5, {9, 9});
    EXPECT_EQ(table.Reset(5).min, 1);  // "초기값" shows the default 1 and 2
    EXPECT_EQ(table.At(5).max, 2);
    // Puts 1 and 2 into filter 5 and moves on to filter 1, so the texts given to Save below land
    // in filter 1.
    table.Show(1, u"1", u"2");
    EXPECT_EQ(table.Save(u"5", u"3"), FilterRangeTable::SaveResult::Saved);
    EXPECT_EQ(Range(u"01_Min"), 5u);
    EXPECT_EQ(Range(u"01_Max"), 3u);
    EXPECT_EQ(Range(u"05_Min"), 1u);
    EXPECT_EQ(Range(u"05_Max"), 2u);
    EXPECT_EQ(Range(u"08_Max"), 1u);

    // A saved 0 is stored as 0 and read back as the default.
    table.Show(3, u"5", u"3");
    // Save keeps a 0 that Show would have passed over; the empty second text is stored as 0 as
    // well.
    EXPECT_EQ(table.Save(u"0", u""), FilterRangeTable::SaveResult::Saved);
    EXPECT_EQ(Range(u"03_Min"), 0u);
    // A new table has to be loaded to see the default 2, since the replacement of 0 happens in
    // Load.
    FilterRangeTable again;
    again.Load();
    EXPECT_EQ(again.At(3).min, 2);
    EXPECT_EQ(platform::ToUtf8(FilterRangeTable::SaveMessage(FilterRangeTable::SaveResult::Saved)), "저장되었습니다.");
}

TEST_F(CombinationSettingsTest, BadValueOrRefusedWriteChangesNothing) {
    // A stored value of its own, so that an unwanted write of the bad text would be noticed.
    SetRange(u"02_Min", 4);
    FilterRangeTable table;
    table.Load();
    table.Show(2, u"", u"");
    EXPECT_EQ(table.Save(u"-3", u""), FilterRangeTable::SaveResult::BadValue);
    EXPECT_EQ(table.At(2).min, 4);
    EXPECT_EQ(Range(u"02_Min"), 4u);
    EXPECT_EQ(platform::ToUtf8(FilterRangeTable::SaveMessage(FilterRangeTable::SaveResult::BadValue)),
              "설정에 실패했습니다.");

    // The eleventh write is refused: none of the eighteen is changed.
    table.Set(0, {40, 40});
    table.Set(8, {2, 2});
    // The refusal falls in the middle of the run: filter 0 comes before it and filter 8 after it.
    // 00_Min must therefore read 30 again, not the 40 waiting in the table.
    RefuseHiveWrites("05_Max");
    EXPECT_EQ(table.Save(u"7", u""), FilterRangeTable::SaveResult::WriteFailed);
    EXPECT_EQ(Range(u"00_Min"), 30u);
    EXPECT_EQ(Range(u"02_Min"), 4u);
    EXPECT_EQ(Range(u"08_Max"), 1u);
    EXPECT_NE(install.readLog().find("레지스트리 설정 중 에러가 발생했습니다.[설정항목:05_Max]"), std::string::npos);
    AllowHiveWrites("05_Max");
    // The failed save left the working copy alone, so the retry still carries the 40 set for
    // filter 0.
    EXPECT_EQ(table.Save(u"7", u""), FilterRangeTable::SaveResult::Saved);
    EXPECT_EQ(Range(u"00_Min"), 40u);
    EXPECT_EQ(Range(u"02_Min"), 7u);
}

TEST_F(CombinationSettingsTest, GuideTextsAndNoPrtCng) {
    EXPECT_EQ(OptionGuideTexts().size(), 9u);
    EXPECT_EQ(OptionGuideText(3).back(), u' ');  // the explanation ends with a space
    // There are nine texts, 0 to 8; an index past the end gives an empty text.
    EXPECT_TRUE(OptionGuideText(9).empty());
    EXPECT_TRUE(OptionGuideEnabled());
    ASSERT_TRUE(WriteNoPrtCng(1));
    EXPECT_FALSE(OptionGuideEnabled());
    RefuseHiveWrites("NoPrtCNG");
    install.clearLog();
    EXPECT_FALSE(WriteNoPrtCng(0));
    EXPECT_NE(install.readLog().find("[설정항목:NoPrtCNG]"), std::string::npos);
    install.clearLog();
    // With false as second argument the refused write still returns false but leaves no line in
    // the log.
    EXPECT_FALSE(WriteNoPrtCng(0, false));
    EXPECT_TRUE(install.readLog().empty());
    // Both refused writes left the stored 1 in place, so the guide stays off.
    EXPECT_FALSE(OptionGuideEnabled());
}

TEST_F(CombinationSettingsTest, ASaveThatCannotRecountSavesNothingAndARetrySavesOnce) {
    ASSERT_TRUE(KB_SetRegSZ(HKEY_LOCAL_MACHINE, kLottoInfoKey, u"CurLotteryDate", u"2009년 10월 17일"));
    const CalendarDate day{2009, 10, 18};
    const NumberArray set{5, 11, 23, 30, 41, 44};
    // Mixed verdicts, so that a record written in another order would not compare equal.
    const NumberArray results{2, 1, 0, 2, 2, 1, 0, 2, 2};
    // The month summary cannot be written while a folder stands in its place.
    const std::string summary = install.nativePath(u"Data\\User\\2009\\10\\00.udf");
    fs::create_directories(summary);

    VerifiedSetSaver saver(&set, &results, day);
    EXPECT_FALSE(saver.Save());
    {
        DayFileStore before;
        // The day still loads after the failed save, with no records: the set must not stay in the
        // day file when the month cannot be counted.
        ASSERT_TRUE(before.LoadDay(day));
        EXPECT_EQ(before.RecordCount(), 0);
    }
    fs::remove(summary);
    // The same saver is used again, so a failed attempt must not mark it as done.
    EXPECT_TRUE(saver.Save());
    // 18 October lies after the last draw of the 17th, so the set counts as unused; the set for
    // the 17th at the end comes out as unusable.
    EXPECT_EQ(saver.StateText(), u"미사용");

    DayFileStore store;
    ASSERT_TRUE(store.LoadDay(day));
    ASSERT_EQ(store.RecordCount(), 1);
    const UserNumberRecord& r = store.Records()[0];
    EXPECT_EQ(NumberArray(r.numbers, r.numbers + 6), set);
    EXPECT_EQ(NumberArray(r.verify, r.verify + 9), results);
    EXPECT_EQ(r.unusable, 0);
    EXPECT_EQ(r.day, 18);
    EXPECT_EQ(fs::file_size(install.nativePath(u"Data\\User\\2009\\10\\18.udf")), 540u);
    ASSERT_TRUE(store.LoadMonthSummary(day));
    EXPECT_EQ(store.Summary().days[17].all, 1);

    // A day not after the last draw cannot take part any more.
    VerifiedSetSaver old(&set, &results, CalendarDate{2009, 10, 17});
    ASSERT_TRUE(old.Save());
    EXPECT_EQ(old.StateText(), u"사용불가");
}
