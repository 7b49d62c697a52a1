// orvek-cli update against orvek-update-server, both as the programs a user runs.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "KRCBL.h"
#include "Spawn.h"
#include "UpdateFixture.h"
#include "platform/CodePage.h"
#include "store/DayFileStore.h"
#include "store/DrawFiles.h"

namespace fs = std::filesystem;

namespace {

// Puts the command-line program and its libraries into the test's install folder, so it
// works on that folder and nothing of the build's own install changes.
// Copied beside and renamed into place: a program still running from the old copy (a
// child ending in the background) keeps its file, where writing over it would fail with
// "text file busy".
void CopyCliInto(const std::string& root) {
    for (const char* name : {"orvek-cli", "libKRCBL.so", "libOVVFFilter.so", "liborvek_platform.so"}) {
        const std::string to = root + "/" + name;
        // The copy is made in the same folder as its target, so the rename stays on one file
        // system and swaps the name in a single step. overwrite_existing also replaces a ".copy"
        // left by a run that was cut short.
        fs::copy_file(std::string(ORVEK_INSTALL_DIR) + "/" + name, to + ".copy", fs::copy_options::overwrite_existing);
        fs::rename(to + ".copy", to);
    }
}

// Runs server and client as separate processes around one temporary install. StartServerProcess
// returns the address a test hands to RunCli, RunCli works on the install folder and its registry
// file, and the test then compares files and settings through Snapshot. TearDown ends the server
// if one was started.
class CliUpdateTest : public UpdateTest {
protected:
    // Starts orvek-update-server on a free port; its base address, or empty.
    std::string StartServerProcess(const std::vector<std::string>& extra) {
        serverLog = install.nativeRoot() + "/../server.log";
        // Port 0 lets the system pick a free port, so the real number is known only from the line
        // the server writes to its log.
        std::vector<std::string> args{
            "--data", std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv", "--port", "0", "--bind", "127.0.0.1"};
        // Options of a single test follow the defaults; {"--last", "361"}, for example, limits the
        // rounds served.
        args.insert(args.end(), extra.begin(), extra.end());
        serverPid = SpawnProcess(std::string(ORVEK_TOOLS_DIR) + "/orvek-update-server", args, {{}, serverLog, {}});
        if (serverPid <= 0) return {};
        const std::regex serving(R"(serving rounds 1 to \d+ on (http://127\.0\.0\.1:\d+))");
        // Polls the log up to 200 times, 25 ms apart, so a server that never reports costs about
        // five seconds.
        for (int i = 0; i < 200; ++i) {
            std::smatch m;
            const std::string log = TempInstall::readFile(serverLog);
            if (std::regex_search(log, m, serving)) return m[1].str();
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        // serverPid stays set after a timeout, so TearDown still stops the process; callers must
        // check for the empty address.
        return {};
    }
    // Runs orvek-cli to its end and returns its exit status, replacing *out with what it printed.
    // Both server addresses point at base, and ORVEK_REGISTRY names the install's own registry
    // file, so settings the program writes can be read back by the test.
    int RunCli(const std::string& base, const std::vector<std::string>& args, std::string* out) {
        CopyCliInto(install.nativeRoot());
        const std::string outPath = install.nativeRoot() + "/../cli.out";
        pid_t pid = SpawnProcess(install.nativeRoot() + "/orvek-cli", args,
                                 {{{"ORVEK_UPDATE_SERVER", base},
                                   {"ORVEK_RESULTS_SITE", base},
                                   {"ORVEK_REGISTRY", install.nativeRoot() + "/registry.db"}},
                                  outPath,
                                  {}});
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so do
        // not compile in a function returning int.
        EXPECT_GT(pid, 0);
        const int rc = WaitProcess(pid);
        *out = TempInstall::readFile(outPath);
        return rc;
    }
    void TearDown() override {
        if (serverPid > 0) {
            kill(serverPid, SIGTERM);
            // Ending on SIGTERM must be an orderly exit with status 0, so a server that crashes
            // while stopping fails the test too.
            EXPECT_EQ(WaitProcess(serverPid), 0);
        }
        UpdateTest::TearDown();
    }

    // -1 means no server was started. The check for a positive value in TearDown matters: kill()
    // with 0 or -1 would signal a whole group of processes instead of one.
    pid_t serverPid = -1;
    std::string serverLog;
};

TEST_F(CliUpdateTest, BringsAFreshInstallToTheNewestRoundOfTheRecord) {
    const std::string base = StartServerProcess({});
    ASSERT_FALSE(base.empty()) << TempInstall::readFile(serverLog);
    // The facts hold one entry per round starting at round 1, so their count is also the newest
    // round's number.
    const int newest = static_cast<int>(AllFacts().size());
    const HistorySnapshot before = Snapshot();

    std::string out;
    ASSERT_EQ(RunCli(base, {"update", "--server", "1"}, &out), 0) << out;
    const std::vector<std::string> lines = TextLines(out);
    // One line offers the range, one follows for each round after 359, and two close the run. With
    // 1238 as the newest round that is 1 + 879 + 2 = 882 lines.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(1 + (newest - 359) + 2)) << out;
    EXPECT_EQ(lines.front(), "360 ~ " + std::to_string(newest) + "회차의 정보를 업데이트 할 수 있습니다.");
    EXPECT_EQ(lines[1], "제 360 회차의 정보를 업데이트 중...");
    // Round r is reported at index r - 359, so 360 is at 1 and the newest at newest - 359.
    EXPECT_EQ(lines[newest - 359], "제 " + std::to_string(newest) + " 회차의 정보를 업데이트 중...");
    EXPECT_EQ(lines[lines.size() - 2], "이미 최신정보로 업데이트되어 있습니다.");
    const DrawFacts& last = AllFacts().back();
    EXPECT_EQ(lines.back(), platform::ToUtf8(FormatDrawDate(last.year, last.month, last.day)) + " " +
                                std::to_string(newest) + "회차");

    // The history tool's files for the whole record, byte for byte: every round passed,
    // also those whose store list is shorter than the winners (578, 634) or empty (1198),
    // and the detail file holds the real stores of every round.
    const HistorySnapshot after = Snapshot();
    const HistoryFileBytes whole = Built(1, newest);
    EXPECT_TRUE(after.stcs == Bytes(whole.statistics));
    EXPECT_TRUE(after.info == Bytes(whole.info));
    // The detail file holds fewer records than there are rounds: 1238 rounds give 1238 - 261 = 977
    // records.
    EXPECT_EQ(after.infod.size(), static_cast<std::size_t>(newest - 261) * kDrawDetailRecordSize);
    EXPECT_TRUE(after.infod == Bytes(whole.detail));
    // The old detail file must be an exact prefix of the new one, which shows that the update only
    // appended.
    EXPECT_TRUE(before.infod == Bytes(whole.detail).substr(0, before.infod.size()));
    EXPECT_EQ(after.curRound, static_cast<DWORD>(newest));
    // The starting values differ from the expected 1 and 359, so a value missing from the registry
    // cannot pass unnoticed.
    DWORD server = 9, previous = 0;
    KB_GetRegDW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrun\\Orvek\\Update", u"UpdateServer", &server);
    KB_GetRegDW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo", u"LstRndLN", &previous);
    EXPECT_EQ(server, 1u);
    // LstRndLN keeps the round the install held before this update, not the one it reached.
    EXPECT_EQ(previous, 359u);
    EXPECT_TRUE(TempFolderEmpty());
    EXPECT_TRUE(TempInfoFilesGone());

    const std::string log = TempInstall::readFile(serverLog);
    EXPECT_NE(log.find("\"GET /Orvek/Update/last.htm HTTP/1.1\" 200"), std::string::npos);
    EXPECT_NE(log.find("\"GET /Orvek/Update/" + std::to_string(newest) + "/" + std::to_string(newest) +
                       "s.htm HTTP/1.1\" 200"),
              std::string::npos);
    EXPECT_NE(log.find("\"GET /Orvek/update.php?oem="), std::string::npos);

    // Up to date now: a second run changes nothing and says so.
    ASSERT_EQ(RunCli(base, {"update"}, &out), 0);
    EXPECT_EQ(TextLines(out).front(), "이미 최신정보로 업데이트되어 있습니다.");
    EXPECT_TRUE(Snapshot() == after);
}

TEST_F(CliUpdateTest, ReportsWhatWentWrongWithExitStatusOne) {
    std::string out;
    EXPECT_EQ(RunCli("http://127.0.0.1:" + std::to_string(UnusedLocalPort()), {"update", "--server", "0"}, &out), 1);
    EXPECT_EQ(TextLines(out), std::vector<std::string>{"인터넷에 접속할 수 없습니다. 네트워크 상태를 확인해 주세요."});
    EXPECT_EQ(RunCli("http://127.0.0.1:1", {"update", "--server", "7"}, &out), 1);

    // A newest round below the device's: the check cannot complete.
    const std::string base = StartServerProcess({"--last", "300"});
    ASSERT_FALSE(base.empty());
    EXPECT_EQ(RunCli(base, {"update"}, &out), 1);
    EXPECT_EQ(TextLines(out), std::vector<std::string>{"업데이트정보를 확인할 수 없습니다."});
    EXPECT_EQ(Snapshot().curRound, 359u);
}

// A torn info.lif: the update refuses with the damage text before it asks the server, and
// appends nothing; after "repair" the same update brings the rounds.
TEST_F(CliUpdateTest, ADamagedHistoryIsRefusedUntilRepaired) {
    const std::string base = StartServerProcess({"--last", "361"});
    ASSERT_FALSE(base.empty());
    install.installShippedCopy();
    fs::resize_file(install.nativePath(u"Data\\System\\info.lif"), 1000);
    // Taken after the file is cut, so the later comparison proves that the refused update left
    // even the torn file untouched.
    const HistorySnapshot damaged = Snapshot();

    std::string out;
    EXPECT_EQ(RunCli(base, {"update"}, &out), 1);
    const std::vector<std::string> lines = TextLines(out);
    ASSERT_GE(lines.size(), 2u) << out;
    EXPECT_EQ(lines[0], "당첨정보 파일이 손상되었습니다.");
    EXPECT_TRUE(Snapshot() == damaged);
    // The server logs each request line, so a log without "GET /" shows the refusal came before
    // any request.
    EXPECT_EQ(TempInstall::readFile(serverLog).find("GET /"), std::string::npos) << "nothing is fetched";

    EXPECT_EQ(RunCli(base, {"repair"}, &out), 0) << out;
    ASSERT_EQ(RunCli(base, {"update"}, &out), 0) << out;
    // The offer starts at 360, so the repaired history ends at round 359 again.
    EXPECT_EQ(TextLines(out).front(), "360 ~ 361회차의 정보를 업데이트 할 수 있습니다.");
    EXPECT_EQ(Snapshot().curRound, 361u);
}

TEST_F(CliUpdateTest, RankAndWinCheckPrintTheScreensRows) {
    // The expected prize amounts are read from the install's own history instead of being written
    // out here.
    DrawRecord draw;
    ASSERT_TRUE(ReadDrawRecord(359, &draw));
    std::string out;
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::string out;
    } cases[] = {
        {{"rank", "359", "1", "10", "19", "20", "24", "40"},
         0,
         "1\t" + platform::ToUtf8(FixedText(draw.tiers[0].amount))},
        {{"rank", "359", "45", "10", "19", "20", "24", "1"},
         0,
         "3\t" + platform::ToUtf8(FixedText(draw.tiers[2].amount))},
        {{"rank", "359", "1", "10", "2", "3", "4", "5"}, 0, "99\t"},
        {{"rank", "360", "1", "2", "3", "4", "5", "6"}, 1, ""},
        {{"rank", "359", "1", "2", "3"}, 1, ""},
        {{"rank", "359", "1", "2", "3", "4", "5", "46"}, 1, ""},
        {{"wincheck", "x"}, 1, ""},
    };
    // Round 359 drew 1 10 19 20 24 40. Five of these with 45 rank third in any order, and two
    // matches give 99 with an empty amount. Refused are round 360, which the history does not
    // hold, a set of three numbers, and 46, which is above 45.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(RunCli("", c.args, &out), c.exit);
        // For refused input only the exit status is checked, not the message.
        if (c.exit == 0) {
            EXPECT_EQ(TextLines(out), std::vector<std::string>{c.out});
        }
    }

    // A set entered for round 359's draw, saved on 2009-10-12.
    DayFileStore store;
    // Five of the six drawn numbers, with 45 in place of 40, so the row must show third prize and
    // tiers[2].
    const std::uint16_t numbers[6] = {1, 10, 19, 20, 24, 45};
    const std::uint16_t verify[kVerifySlots] = {};
    store.FillCurrentRecord(numbers, verify, 0, 1, 0, 0, 0, u"", 2009, 10, 12);
    // Written to the install's day files, where the separate wincheck process finds it.
    ASSERT_TRUE(store.WriteDay(CalendarDate{2009, 10, 12}, {store.CurrentRecord()}));
    ASSERT_EQ(RunCli("", {"wincheck", "359"}, &out), 0);
    EXPECT_EQ(TextLines(out), std::vector<std::string>{"2009-10-12\t01 10 19 20 24 45\t3등 당첨\t" +
                                                       platform::ToUtf8(FixedText(draw.tiers[2].amount))});
    // Checked now: a second run lists it again, marked unusable.
    ASSERT_EQ(RunCli("", {"wincheck", "359"}, &out), 0);
    EXPECT_EQ(TextLines(out).size(), 1u);
    EXPECT_EQ(RunCli("", {"wincheck", "400"}, &out), 1);
    EXPECT_EQ(TextLines(out), std::vector<std::string>{"당첨결과 확인처리중 에러가 발생했습니다."});
}

TEST_F(CliUpdateTest, UpdateChecksTheNewWeekAndRefreshesTheLuckyNumberOnRequest) {
    const std::string base = StartServerProcess({"--last", "360"});
    ASSERT_FALSE(base.empty());
    // Entered for round 360 (2009-10-24: 4 16 23 25 35 40 + 27): four matches.
    DayFileStore store;
    // 4, 16, 23 and 25 match; 30 and 31 are neither drawn numbers nor the bonus 27. That makes
    // fourth prize, whose amount is in tiers[3].
    const std::uint16_t numbers[6] = {4, 16, 23, 25, 30, 31};
    const std::uint16_t verify[kVerifySlots] = {};
    store.FillCurrentRecord(numbers, verify, 0, 1, 0, 0, 0, u"", 2009, 10, 19);
    ASSERT_TRUE(store.WriteDay(CalendarDate{2009, 10, 19}, {store.CurrentRecord()}));

    std::string out;
    ASSERT_EQ(RunCli(base, {"update", "--server", "1", "--lucky"}, &out), 0) << out;
    const std::vector<std::string> lines = TextLines(out);
    // Offer, one round, up-to-date notice, newest draw, the checked set, and two lines for the
    // lucky number. With a single new round the offer names no range.
    ASSERT_EQ(lines.size(), 7u) << out;
    EXPECT_EQ(lines[0], "360회차의 정보를 업데이트 할 수 있습니다.");
    EXPECT_EQ(lines[1], "제 360 회차의 정보를 업데이트 중...");
    EXPECT_EQ(lines[2], "이미 최신정보로 업데이트되어 있습니다.");
    EXPECT_EQ(lines[3], "2009년 10월 24일 360회차");
    DrawRecord draw;
    // Round 360 can be read only now, because the update has just added it to the history.
    ASSERT_TRUE(ReadDrawRecord(360, &draw));
    EXPECT_EQ(lines[4],
              "2009-10-19\t04 16 23 25 30 31\t4등 당첨\t" + platform::ToUtf8(FixedText(draw.tiers[3].amount)));
    EXPECT_EQ(lines[5], "금주의 행운번호를 갱신하였습니다. 메인화면의 금주의 행운번호를 확인해 주세요.");
    WCHAR lucky[512] = {};
    ASSERT_TRUE(KB_GetRegSZ(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo", u"LuckyNumber", lucky));
    EXPECT_EQ(lines[6], platform::ToUtf8(lucky));
    // Six two-digit numbers separated by commas, in the form 04,16,23,25,30,31.
    EXPECT_TRUE(std::regex_match(lines[6], std::regex(R"(\d\d(,\d\d){5})")));
}

}  // namespace
