// The draw details' logic: loading a round, its rows, stepping and the round search rules,
// and orvek-cli draw over them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "KRCBL.h"
#include "base/Settings.h"
#include "support/TempInstall.h"
#include "update/DrawDetails.h"

namespace {

TEST(DrawDetails, ShippedRoundsWithAndWithoutStores) {
    TempInstall install;
    install.installShippedHistory();
    DrawDetails d;
    // The same `d` is loaded again and again in this test, so each load has to replace what the
    // one before it left.
    ASSERT_TRUE(LoadDrawDetails(359, &d));
    EXPECT_EQ(DrawTitleText(d.record), u"359회 당첨결과 2009년 10월 17일");
    EXPECT_EQ(DrawNumbersText(d.record), u"01 10 19 20 24 40 + 23");
    const std::vector<TierRow> tiers = DrawTierRows(d.record);
    ASSERT_EQ(tiers.size(), 5u);
    EXPECT_EQ(tiers[0].rank, u"1등");
    EXPECT_EQ(tiers[0].winners, u"8명");
    EXPECT_EQ(tiers[0].amount, u"1,286,712,600원");
    EXPECT_EQ(tiers[4].winners, u"1,097,592명");
    const std::vector<StoreRow> stores = DrawStoreRows(d.detail);
    ASSERT_EQ(stores.size(), 8u);
    EXPECT_EQ(stores[0].name, u"삼성복권");
    EXPECT_EQ(stores[0].kind, u"자동");

    ASSERT_TRUE(LoadDrawDetails(100, &d));
    EXPECT_TRUE(DrawStoreRows(d.detail).empty());
    EXPECT_EQ(DrawTierRows(d.record).size(), 5u);

    // A round the history does not hold: cleared values, logged.
    install.clearLog();
    // `d` still holds round 100 at this point. Title round 0 and first number 0 therefore prove
    // that a failed load clears the record and does not leave the old round in it.
    EXPECT_FALSE(LoadDrawDetails(400, &d));
    EXPECT_EQ(DrawTitleText(d.record), u"0회 당첨결과 ");
    EXPECT_EQ(d.record.numbers.numbers[0], 0);
    EXPECT_NE(install.readLog().find("Lotto정보 취득처리가 비정상적으로 종료되었습니다."), std::string::npos);
}

// Rows are taken from the front until an entry has neither name nor address. With entries 0, 1 and
// 3 filled, entry 2 ends the list, so two rows come back and the fourth entry is never reached. An
// address alone is enough to make an entry count, as entry 0 shows.
TEST(DrawDetails, StoreRowsStopAtTheFirstEmptyEntry) {
    // The braces zero the record, so every entry starts out empty.
    DrawDetailRecord d{};
    SetFixedText(d.entries[1].name, u"둘째");
    EXPECT_TRUE(DrawStoreRows(d).empty());  // the first is empty: none, whatever follows
    SetFixedText(d.entries[0].address, u"주소만");
    SetFixedText(d.entries[3].name, u"넷째");
    const std::vector<StoreRow> rows = DrawStoreRows(d);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].address, u"주소만");
    EXPECT_EQ(rows[1].name, u"둘째");
}

TEST(DrawDetails, StepsStayWithinOneAndTheNewestRound) {
    struct Case {
        // A step past either end returns the round already shown. With a newest round of 0 the
        // result stays 0 in both directions, so the lower limit of 1 must not lift it to 1.
        int shown, delta, newest, expected;
    } cases[] = {
        {1, -1, 359, 1},    {359, 1, 359, 359},  {100, -1, 359, 99},
        {100, 1, 359, 101}, {0, -1, 0, 0},       {0, 1, 0, 0},  // "CurRound" 0: nowhere to go
        {262, 1, 262, 262}, {262, -1, 262, 261},                // "CurRound" missing: 262 is the newest
        {1, 1, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepDetailsRound(c.shown, c.delta, c.newest), c.expected) << c.shown << " " << c.delta;
}

TEST(DrawDetails, NewestRoundIsCurRoundOr262) {
    TempInstall install;
    // A missing value and a stored 0 are different cases: the first falls back to 262, the second
    // is returned as it is. Treating 0 as missing would break the cleared screen.
    EXPECT_EQ(ReadNewestDetailsRound(), 262);
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kLottoInfoKey, u"CurRound", 1238));
    EXPECT_EQ(ReadNewestDetailsRound(), 1238);
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kLottoInfoKey, u"CurRound", 0));
    EXPECT_EQ(ReadNewestDetailsRound(), 0);
}

TEST(RoundSearch, EntriesAndMessages) {
    struct Case {
        const char16_t* text;
        // -1 means that the text is no round number at all. "0" does parse, and is refused later
        // by the range check with another message. Leading zeros are dropped, so "0042" gives 42,
        // and the limit lies between nine digits, which parse, and ten, which do not.
        int round;
        RoundSearchOutcome outcome;
        const char16_t* message;
    } cases[] = {
        {u"359", 359, RoundSearchOutcome::Show, u""},
        {u"1", 1, RoundSearchOutcome::Show, u""},
        {u"0042", 42, RoundSearchOutcome::Show, u""},
        {u"1000", 1000, RoundSearchOutcome::Show, u""},  // four digits: past round 999
        {u"", -1, RoundSearchOutcome::NoEntry, u"당첨회차가 입력되지 않았습니다."},
        {u"회차를 입력해주세요...", -1, RoundSearchOutcome::NoEntry, u"당첨회차가 입력되지 않았습니다."},
        {u"12a", -1, RoundSearchOutcome::NoEntry, u"당첨회차가 입력되지 않았습니다."},
        {u"-5", -1, RoundSearchOutcome::NoEntry, u"당첨회차가 입력되지 않았습니다."},
        {u"1234567890", -1, RoundSearchOutcome::NoEntry, u"당첨회차가 입력되지 않았습니다."},
        {u"0", 0, RoundSearchOutcome::NoSuchRound, u"0회차 당첨정보는 존재하지 않습니다.\r\n(최신회차:1200)"},
        {u"1201", 1201, RoundSearchOutcome::NoSuchRound, u"1201회차 당첨정보는 존재하지 않습니다.\r\n(최신회차:1200)"},
        {u"999999999", 999999999, RoundSearchOutcome::NoSuchRound,
         u"999999999회차 당첨정보는 존재하지 않습니다.\r\n(최신회차:1200)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::u16string(c.text).size());
        const int round = ParseRoundEntry(c.text);
        EXPECT_EQ(round, c.round);
        std::u16string message;
        // The newest round is passed in as 1200, so 1000 is shown and 1201 is the first one
        // refused. `message` is new in each pass, so an accepted round is seen to leave it empty.
        EXPECT_EQ(CheckRoundSearch(round, 1200, &message), c.outcome);
        EXPECT_EQ(message, c.message);
    }
}

class CliDraw : public ::testing::Test {
protected:
    void SetUp() override {
        install.installCli();
        install.installShippedHistory();
    }
    TempInstall install;
};

TEST_F(CliDraw, PrintsWhatTheDetailsScreenShows) {
    TempInstall::CliResult r = install.runCli("draw 359");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines = TextLines(r.out);
    // Title and numbers, five tiers, then eight stores make 15 lines. The last tier is thus line
    // index 6 and the first store index 7.
    ASSERT_EQ(lines.size(), 2u + 5u + 8u) << r.out;
    EXPECT_EQ(lines[0], "359회 당첨결과 2009년 10월 17일");
    EXPECT_EQ(lines[1], "01 10 19 20 24 40 + 23");
    EXPECT_EQ(lines[2], "1등\t8명\t1,286,712,600원");
    EXPECT_EQ(lines[6], "5등\t1,097,592명\t5,000원");
    EXPECT_EQ(lines[7], "삼성복권\t자동\t서울 강남구 대치동  957-3 1층");

    r = install.runCli("draw 100");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    lines = TextLines(r.out);
    // Round 100 has 2 + 5 lines and a single text in place of the stores.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines.back(), "판매점정보가 존재하지 않습니다.");
}

TEST_F(CliDraw, BadRoundsGiveTheSearchMessageAndExitOne) {
    // The quoted empty argument still counts as an argument and gets the no-entry message, while a
    // missing or an extra one gets the usage line. The line break inside a message is a plain
    // newline here, not the pair the message box uses.
    struct Case {
        const char* args;
        std::string err;
    } cases[] = {
        {"draw 0", "0회차 당첨정보는 존재하지 않습니다.\n(최신회차:359)\n"},
        {"draw 360", "360회차 당첨정보는 존재하지 않습니다.\n(최신회차:359)\n"},
        {"draw 12a", "당첨회차가 입력되지 않았습니다.\n"},
        {"draw ''", "당첨회차가 입력되지 않았습니다.\n"},
        {"draw", "usage: orvek-cli draw ROUND\n"},
        {"draw 1 2", "usage: orvek-cli draw ROUND\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const TempInstall::CliResult r = install.runCli(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(HistoryTool, RejectsABadStoreFileNamingTheLine) {
    TempInstall install;
    const std::string bad = install.nativeRoot() + "/stores.csv";
    TempInstall::writeFile(bad,
                           "round,seq,name,kind,address,lat,lng\n262,1,가게,자동,서울,,\n262,1,가게,자동,서울,,\n");
    const std::string cmd = std::string(ORVEK_TOOLS_DIR) + "/orvek-mkhistory --csv " + ORVEK_SOURCE_DIR +
                            "/data/draws.csv --stores " + bad + " --out " + install.nativeRoot() + "/out 2>" +
                            install.nativeRoot() + "/err.txt";
    // The status from std::system is only compared with zero, since its other values depend on the
    // platform. The tool's error output was sent to a file by the command, which is how the
    // message can be read below.
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_NE(TempInstall::readFile(install.nativeRoot() + "/err.txt").find("stores.csv: line 3: seq 1 where 2"),
              std::string::npos);
}

}  // namespace
