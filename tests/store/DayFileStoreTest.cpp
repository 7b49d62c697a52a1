// Saved-number day files and month summaries on real files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "KRCBL.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "store/DayFileStore.h"
#include "support/SavedFixture.h"
#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

// SetDrawDate writes the CurLotteryDate value under this key, and one test deletes it to reach the
// case without a draw date.
constexpr const char16_t* kLottoInfo = u"\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo";

// The string gets its full size first, because the serializer writes through a bare pointer and
// cannot grow it. Zero bytes stay inside, so records can be joined and compared whole.
std::string Bytes(const UserNumberRecord& r) {
    std::string b(kUserNumberRecordSize, '\0');
    SerializeUserNumberRecord(r, reinterpret_cast<std::uint8_t*>(b.data()));
    return b;
}

class DayFileStoreTest : public InstallTest {
protected:
    const CalendarDate day{2009, 10, 18};
    // The `true` selects the month's summary, so 2009-10-18 and 2009-10-31 lead to the same
    // 00.udf.
    std::string SummaryFile(const CalendarDate& d) {
        return platform::ToNativePath(DayFileStore::GetDayFilePath(d, true));
    }
    // Puts raw records on disk without going through the store, so a test can start from checked
    // or ranked records, which Saves does not ask for.
    void WriteDay(const CalendarDate& d, std::initializer_list<UserNumberRecord> records) {
        std::string b;
        for (const UserNumberRecord& r : records) b += Bytes(r);
        TempInstall::writeFile(DayFilePath(d), b);
    }
    // ASSERT_TRUE leaves only this helper when the write fails; the failure is recorded, but the
    // calling test runs on.
    void SetDrawDate(const char16_t* text) {
        ASSERT_TRUE(KB_SetRegSZ(HKEY_LOCAL_MACHINE, kLottoInfo, u"CurLotteryDate", text));
    }
    // Each call uses a new store, so nothing but files and registry carries over between saves.
    // The store is given pointers to `numbers` and `verify`, which therefore have to live until
    // AppendDayRecord returns.
    bool Saves(const CalendarDate& d, NumberArray numbers) {
        NumberArray verify{2, 1, 0, 2, 2, 2, 2, 2, 1};
        DayFileStore store;
        store.SetNumberSource(&numbers);
        store.SetVerifySource(&verify);
        return store.AppendDayRecord(d);
    }
};

}  // namespace

TEST(DrawStateTest, TextsFollowTheFlagsInOrder) {
    struct Case {
        int awaiting, unusable, checked, rank;
        const char16_t* text;
        int filterMatches;  // bit per StateFilter 0..5
    } cases[] = {
        {0, 0, 0, 0, u"미사용", 0b000011},      {1, 0, 0, 0, u"추첨대기", 0b000101},
        {1, 1, 0, 0, u"사용불가", 0b100001},  // awaiting but unusable: not awaiting a draw
        {0, 1, 0, 0, u"사용불가", 0b100001},    {1, 0, 1, 3, u"3등 당첨", 0b001001},
        {1, 0, 1, 1, u"1등 당첨", 0b001001},    {1, 0, 1, NoRank, u"미당첨", 0b010001},
        {0, 1, 1, NoRank, u"미당첨", 0b100001},  // the result wins over unusable
    };
    // Text and filter are separate decisions. The last row reads as a lost set, yet it is expected
    // under filter 5 with the unusable ones, not under filter 4 like the row before it.
    for (const Case& c : cases) {
        UserNumberRecord r = SavedSet(1, c.awaiting, c.unusable, c.checked, c.rank);
        EXPECT_EQ(DrawStateText(r), std::u16string(c.text))
            << c.awaiting << c.unusable << c.checked << " rank " << c.rank;
        // Bit f is the expected answer for filter f: 0b100001 wants a match for 0 and 5 and a
        // refusal for 1 to 4.
        for (int f = 0; f <= 5; ++f)
            EXPECT_EQ(RecordMatchesStateFilter(r, f), ((c.filterMatches >> f) & 1) != 0)
                << "filter " << f << " on " << platform::ToUtf8(c.text);
        // Every row matches filter 0, so these two refusals can only come from the filter number
        // being out of range.
        EXPECT_FALSE(RecordMatchesStateFilter(r, 6));
        EXPECT_FALSE(RecordMatchesStateFilter(r, -1));
    }
}

TEST(LotteryDateTest, ParsesTheDrawDateText) {
    // `ok` is about the shape of the text and `valid` about the calendar: month 13 parses and
    // fails only in IsValid. The year -4294967295 would wrap to 1 in 32 bits, so the row expects
    // the lowest int, spelled as a subtraction because 2147483648 does not fit an int.
    struct Case {
        const char16_t* text;
        bool ok;
        CalendarDate date;
        bool valid;
    } cases[] = {
        {u"2009년 10월 17일", true, {2009, 10, 17}, true},
        {u"  2009년10월 7일  ", true, {2009, 10, 7}, true},
        {u"2009년 13월 01일", true, {2009, 13, 1}, false},
        {u"\r\n2009년\r\n10월\t17일\r\n", true, {2009, 10, 17}, true},
        // Digits beyond the number range stay out of range (no wrap-around to day 1).
        {u"2009년 10월 4294967297일", true, {2009, 10, 2147483647}, false},
        {u"-4294967295년 10월 17일", true, {-2147483647 - 1, 10, 17}, false},
        {u"2009년 10월", false, {}, false},
        {u"2009 10월 17일", false, {}, false},
        {u"", false, {}, false},
    };
    for (const Case& c : cases) {
        // No row expects 1/1/1, so a parse that reports success without storing a date fails the
        // comparison below.
        CalendarDate d{1, 1, 1};
        EXPECT_EQ(ParseLotteryDate(c.text, &d), c.ok) << platform::ToUtf8(c.text);
        if (!c.ok) continue;
        EXPECT_EQ(d, c.date) << platform::ToUtf8(c.text);
        EXPECT_EQ(d.IsValid(), c.valid) << platform::ToUtf8(c.text);
    }
}

// The result has the sense of the record's `unusable` field: 0 for a day after the last draw, 1
// for everything else, including each case where one of the dates is missing or invalid.
TEST_F(DayFileStoreTest, RegistrationAfterTheLastDrawIsUsable) {
    SetDrawDate(u"2009년 10월 17일");
    install.clearLog();
    EXPECT_EQ(IsRegistrationUsable({2009, 10, 17}), 1) << "the draw day itself";
    EXPECT_EQ(IsRegistrationUsable({2009, 10, 16}), 1);
    EXPECT_EQ(IsRegistrationUsable({2009, 10, 18}), 0);
    EXPECT_EQ(IsRegistrationUsable({2010, 1, 1}), 0);
    EXPECT_EQ(IsRegistrationUsable({2009, 2, 30}), 1) << "not a date";
    const std::string log = install.readLog();
    EXPECT_NE(log.find("번호등록 일자:2009년10월18일 / 마지막 추첨일자:2009년10월17일"), std::string::npos) << log;
    // 30 February is logged with -1 in each field instead of the numbers passed in; the padded
    // year turns -1 into -001.
    EXPECT_NE(log.find("번호등록 일자:-001년-1월-1일 / 마지막 추첨일자:2009년10월17일"), std::string::npos) << log;

    // 2010-01-01 gave 0 against the valid draw date above, so the 1 expected from here on comes
    // from the draw date alone.
    SetDrawDate(u"2009년 13월 17일");
    EXPECT_EQ(IsRegistrationUsable({2010, 1, 1}), 1) << "an invalid draw date";
    SetDrawDate(u"어제");
    EXPECT_EQ(IsRegistrationUsable({2010, 1, 1}), 1);

    ASSERT_TRUE(KB_DeleteRegValue(HKEY_LOCAL_MACHINE, kLottoInfo, u"CurLotteryDate"));
    install.clearLog();
    EXPECT_EQ(IsRegistrationUsable({2010, 1, 1}), 1) << "no draw date";
    EXPECT_NE(install.readLog().find("레지스트리 값을 가져오는 중 에러가 발생했습니다.[취득항목:CurLotteryDate]"),
              std::string::npos);
}

// Checks fixed byte offsets instead of reading the record back, so a layout change made equally in
// writing and reading still fails here.
TEST_F(DayFileStoreTest, AppendWritesTheRecordLayout) {
    SetDrawDate(u"2009년 10월 17일");
    ASSERT_TRUE(Saves(day, {3, 11, 19, 27, 35, 43}));
    ASSERT_TRUE(Saves({2009, 10, 17}, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(DayFilePath(day), install.nativeRoot() + "/Data/User/2009/10/18.udf");

    const std::string b = TempInstall::readFile(DayFilePath(day));
    ASSERT_EQ(b.size(), 540u);
    // Values are 16 bits, low byte first. 2009 is 0x07D9 and is stored as D9 07; without the
    // unsigned cast, D9 could be sign-extended and spoil the result.
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8);
    };
    EXPECT_EQ(u16(0), 3);
    EXPECT_EQ(u16(10), 43);
    // The nine results take two bytes each from offset 14, so the ninth is at 14 + 8 * 2 = 30.
    // Their values differ at both ends, which exposes a shifted or reversed array.
    EXPECT_EQ(u16(14), 2);  // first verify result
    EXPECT_EQ(u16(30), 1);  // ninth
    EXPECT_EQ(u16(32), 0);
    EXPECT_EQ(u16(76), 0) << "usable: saved after the last draw";
    EXPECT_EQ(u16(132), 2009);
    EXPECT_EQ(u16(134), 10);
    EXPECT_EQ(u16(136), 18);
    // Bytes 138 to 539 have to be zero in a record that has just been saved.
    EXPECT_EQ(b.find_first_not_of('\0', 138), std::string::npos);

    DayFileStore store;
    ASSERT_TRUE(store.LoadDay({2009, 10, 17}));
    ASSERT_EQ(store.RecordCount(), 1);
    EXPECT_EQ(store.Records()[0].unusable, 1) << "saved on the draw day";
    EXPECT_EQ(DrawStateText(store.Records()[0]), u"사용불가");
}

TEST_F(DayFileStoreTest, AppendNeedsSixNumbersAndKeepsEarlierRecords) {
    SetDrawDate(u"2009년 10월 17일");
    ASSERT_TRUE(Saves(day, {1, 2, 3, 4, 5, 6}));
    const std::string before = TempInstall::readFile(DayFilePath(day));
    install.clearLog();
    // Five numbers are refused, and the comparison below shows that the existing file keeps its
    // bytes.
    EXPECT_FALSE(Saves(day, {1, 2, 3, 4, 5}));
    EXPECT_NE(install.readLog().find("사용자정보 설정처리에 실패했습니다."), std::string::npos);
    EXPECT_EQ(TempInstall::readFile(DayFilePath(day)), before);

    // A torn tail (from a foreign writer) does not shift the next record.
    TempInstall::writeFile(DayFilePath(day), before + "xyz");
    ASSERT_TRUE(Saves(day, {7, 8, 9, 10, 11, 12}));
    DayFileStore store;
    ASSERT_TRUE(store.LoadDay(day));
    ASSERT_EQ(store.RecordCount(), 2);
    EXPECT_EQ(store.Records()[0].numbers[0], 1);
    EXPECT_EQ(store.Records()[1].numbers[0], 7);
    // The file had 540 + 3 bytes before the save. Two whole records make 1080, so the three stray
    // bytes were dropped and not kept between the records.
    EXPECT_EQ(fs::file_size(DayFilePath(day)), 1080u);
}

TEST_F(DayFileStoreTest, RecountCountsTheDay) {
    WriteDay(day, {SavedSet(1, 1, 0, 1, 1), SavedSet(2, 1, 0, 0, 0), SavedSet(3, 0, 0, 0, 0)});
    WriteDay({2009, 10, 31}, {SavedSet(4, 1, 0, 1, 5), SavedSet(5, 1, 0, 1, NoRank), SavedSet(6, 1, 1, 0, 0)});
    DayFileStore store;
    ASSERT_TRUE(store.RecountDay(day));
    ASSERT_TRUE(store.RecountDay({2009, 10, 31}));

    ASSERT_TRUE(store.LoadMonthSummary({2009, 10, 1}));
    // Days are indexed from zero, so the 18th is entry 17.
    const DayCounts& c = store.Summary().days[17];
    // The first counter is the total. Rank 1 is counted at index 3 here, and rank 5 at index 7 for
    // the 31st.
    const std::uint16_t expect18[8] = {3, 1, 1, 1, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(&c, expect18, 16));
    // The other counters need not add up to the total: three records give only two further counts
    // here.
    const std::uint16_t expect31[8] = {3, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(0, std::memcmp(&store.Summary().days[30], expect31, 16));
    EXPECT_EQ(store.Summary().days[16].all, 0);

    // On disk: 496 bytes, day d at (d - 1) * 16.
    const std::string b = TempInstall::readFile(SummaryFile(day));
    // There are always 31 entries of 16 bytes, whatever the length of the month.
    ASSERT_EQ(b.size(), 496u);
    EXPECT_EQ(SummaryFile(day), install.nativeRoot() + "/Data/User/2009/10/00.udf");
    EXPECT_EQ(b[17 * 16], 3);
    // Counter 7 starts 7 * 2 = 14 bytes into the entry, and its low byte comes first.
    EXPECT_EQ(b[30 * 16 + 14], 1);

    // Deleting every record and recounting clears the day's entry, nothing else.
    ASSERT_TRUE(store.DeleteDayRecord(day, 0));
    // Later records move down after a deletion, so index 0 is right each time. The last deletion
    // leaves an empty file, not a missing one.
    ASSERT_TRUE(store.DeleteDayRecord(day, 0));
    ASSERT_TRUE(store.DeleteDayRecord(day, 0));
    EXPECT_EQ(fs::file_size(DayFilePath(day)), 0u);
    ASSERT_TRUE(store.RecountDay(day));
    ASSERT_TRUE(store.LoadMonthSummary(day));
    EXPECT_EQ(store.Summary().days[17].all, 0);
    EXPECT_EQ(store.Summary().days[30].all, 3);

    // The summary is written over the first 496 bytes; what a longer file holds behind
    // them stays.
    TempInstall::writeFile(SummaryFile(day), TempInstall::readFile(SummaryFile(day)) + "tail");
    // The 1st has no day file, so this recount changes no count but still rewrites the summary:
    // 496 + 4 bytes have to remain.
    ASSERT_TRUE(store.RecountDay({2009, 10, 1}));
    const std::string longer = TempInstall::readFile(SummaryFile(day));
    ASSERT_EQ(longer.size(), 500u);
    EXPECT_EQ(longer.substr(496), "tail");
    EXPECT_EQ(longer[30 * 16], 3);
}

// Missing files are an empty month or day, not an error, and reading them must not create folders.
// Only the recount writes.
TEST_F(DayFileStoreTest, MonthWithoutFilesReadsAsZero) {
    DayFileStore store;
    ASSERT_TRUE(store.LoadMonthSummary({2011, 3, 1}));
    for (const DayCounts& d : store.Summary().days) EXPECT_EQ(d.all, 0);
    EXPECT_FALSE(fs::exists(install.nativeRoot() + "/Data/User/2011"));
    ASSERT_TRUE(store.LoadDay({2011, 3, 5}));
    EXPECT_EQ(store.RecordCount(), 0);

    // Recounting a day without a file stores a zero entry and creates the summary.
    ASSERT_TRUE(store.RecountDay({2011, 3, 5}));
    const std::string b = TempInstall::readFile(SummaryFile({2011, 3, 5}));
    EXPECT_EQ(b, std::string(496, '\0'));
}

TEST_F(DayFileStoreTest, ChangingAndDeletingRecords) {
    WriteDay(day, {SavedSet(1, 0, 0, 0, 0), SavedSet(2, 0, 0, 0, 0), SavedSet(3, 0, 0, 0, 0)});
    DayFileStore store;
    ASSERT_TRUE(store.LoadDay(day));
    ASSERT_EQ(store.RecordCount(), 3);

    // Mark record 1 awaiting the way the day list does: every other field unchanged.
    const UserNumberRecord& r = store.Records()[1];
    const std::u16string amount = store.GetAmountText(1);
    // FillCurrentRecord takes the whole record, so each field that should survive is passed back
    // in; the literal 1 is the new awaiting flag.
    ASSERT_TRUE(store.FillCurrentRecord(r.numbers, r.verify, r.unusable, 1, r.checked, r.round, r.rank, amount.c_str(),
                                        r.year, r.month, r.day));
    ASSERT_TRUE(store.WriteDayRecord(day, 1));
    ASSERT_TRUE(store.LoadDay(day));
    EXPECT_EQ(DrawStateText(store.Records()[1]), u"추첨대기");
    EXPECT_TRUE(store.MatchesStateFilter(1, StateFilterAwaiting));
    EXPECT_FALSE(store.MatchesStateFilter(0, StateFilterAwaiting));
    // Three records end at index 2. Index 3 fails even the filter that accepts all states.
    EXPECT_FALSE(store.MatchesStateFilter(3, StateFilterAll)) << "no such record";

    // A won record keeps its amount text.
    UserNumberRecord won = SavedSet(9, 1, 0, 1, 2);
    SetFixedText(won.amount, u"46,368,022원");
    WriteDay({2009, 10, 19}, {won});
    ASSERT_TRUE(store.LoadDay({2009, 10, 19}));
    EXPECT_EQ(store.GetAmountText(0), u"46,368,022원");
    EXPECT_EQ(store.GetAmountText(5), u"");

    // The store last loaded the 19th, so the deletion has to go by the date passed in, not by the
    // loaded day.
    ASSERT_TRUE(store.DeleteDayRecord(day, 1));
    ASSERT_TRUE(store.LoadDay(day));
    ASSERT_EQ(store.RecordCount(), 2);
    EXPECT_EQ(store.Records()[0].numbers[0], 1);
    EXPECT_EQ(store.Records()[1].numbers[0], 3);
    EXPECT_EQ(TempInstall::readFile(DayFilePath(day)), Bytes(SavedSet(1, 0, 0, 0, 0)) + Bytes(SavedSet(3, 0, 0, 0, 0)));
}

TEST_F(DayFileStoreTest, FailuresLogAndLoseNothing) {
    WriteDay(day, {SavedSet(1, 0, 0, 0, 0), SavedSet(2, 0, 0, 0, 0)});
    DayFileStore store;
    ASSERT_TRUE(store.RecountDay(day));
    const std::string dayBefore = TempInstall::readFile(DayFilePath(day));
    const std::string summaryBefore = TempInstall::readFile(SummaryFile(day));
    // The log quotes the store's own path in UTF-8, not the native path that the file helpers use.
    const std::string dayPath = platform::ToUtf8(DayFileStore::GetDayFilePath(day, false));

    // The replacement files cannot be written: their sibling names are taken by folders.
    const std::string fresh = "." + std::to_string(getpid()) + ".new";
    fs::create_directories(DayFilePath(day) + fresh);
    fs::create_directories(SummaryFile(day) + fresh);
    install.clearLog();
    EXPECT_FALSE(store.DeleteDayRecord(day, 0));
    EXPECT_NE(install.readLog().find("사용자정보파일 쓰기에 실패했습니다.[파일경로:" + dayPath + "]"),
              std::string::npos)
        << install.readLog();
    // The record differs from the one on disk, so a write that got through would show in the
    // comparison below.
    store.CurrentRecord() = SavedSet(7, 1, 0, 0, 0);
    EXPECT_FALSE(store.WriteDayRecord(day, 0));
    EXPECT_FALSE(Saves(day, {1, 2, 3, 4, 5, 6}));
    WriteDay({2009, 10, 20}, {SavedSet(5, 0, 0, 0, 0)});
    // The day file of the 20th can be read; what fails is the October summary, which it shares
    // with the 18th.
    EXPECT_FALSE(store.RecountDay({2009, 10, 20}));
    EXPECT_EQ(TempInstall::readFile(DayFilePath(day)), dayBefore);
    EXPECT_EQ(TempInstall::readFile(SummaryFile(day)), summaryBefore);
    // The blocking folders go away here so that the failures below have their own causes.
    fs::remove(DayFilePath(day) + fresh);
    fs::remove(SummaryFile(day) + fresh);

    // Deleting from a missing day fails and leaves an empty file at most.
    install.clearLog();
    EXPECT_FALSE(store.DeleteDayRecord({2009, 11, 2}, 0));
    EXPECT_NE(install.readLog().find("사용자정보파일 쓰기에 실패했습니다."), std::string::npos);

    // A summary shorter than its 496 bytes is a failed read, and the recount stops there.
    TempInstall::writeFile(SummaryFile(day), std::string(100, '\1'));
    install.clearLog();
    EXPECT_FALSE(store.RecountDay(day));
    EXPECT_NE(install.readLog().find("사용자정보파일 읽기에 실패했습니다."), std::string::npos);
    EXPECT_EQ(TempInstall::readFile(SummaryFile(day)), std::string(100, '\1'));

    // A day file whose folder path is taken by a file cannot be opened.
    TempInstall::writeFile(install.nativeRoot() + "/Data/User/2012", "x");
    install.clearLog();
    EXPECT_FALSE(Saves({2012, 1, 1}, {1, 2, 3, 4, 5, 6}));
    EXPECT_NE(install.readLog().find("사용자정보파일 열기에 실패했습니다."), std::string::npos);
}

TEST(CalendarDateTest, ValidityDayArithmeticAndIsoText) {
    EXPECT_TRUE((CalendarDate{2008, 2, 29}).IsValid());
    EXPECT_FALSE((CalendarDate{2009, 2, 29}).IsValid());
    // Century years are leap years only when divisible by 400, so 1900 fails and 2000 passes.
    EXPECT_FALSE((CalendarDate{1900, 2, 29}).IsValid());
    EXPECT_TRUE((CalendarDate{2000, 2, 29}).IsValid());
    EXPECT_FALSE((CalendarDate{2009, 0, 1}).IsValid());
    struct Case {
        CalendarDate from;
        int days;
        CalendarDate to;
    } cases[] = {
        {{2009, 10, 17}, -6, {2009, 10, 11}}, {{2009, 10, 3}, -6, {2009, 9, 27}}, {{2010, 1, 2}, -6, {2009, 12, 27}},
        {{2008, 2, 28}, 1, {2008, 2, 29}},    {{2009, 2, 28}, 1, {2009, 3, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from.AddDays(c.days), c.to) << c.from.year << "-" << c.from.month << "-" << c.from.day;
    // wDayOfWeek counts from Sunday as 0, which makes Saturday 6.
    EXPECT_EQ((CalendarDate{2009, 10, 17}).ToSystemTime().wDayOfWeek, 6) << "a Saturday";

    CalendarDate d;
    EXPECT_TRUE(ParseIsoDate("2009-10-18", &d));
    EXPECT_EQ(d, (CalendarDate{2009, 10, 18}));
    // Unlike ParseLotteryDate, this parser also rejects dates that do not exist, besides short
    // fields, other separators and stray letters.
    for (const char* bad : {"2009-02-29", "2009-1-18", "2009/10/18", "2009-10-1x", ""})
        EXPECT_FALSE(ParseIsoDate(bad, &d)) << bad;
}
