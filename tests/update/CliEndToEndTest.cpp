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

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Puts the command-line program and its libraries into the test's install folder, so it
// works on that folder and nothing of the build's own install changes.
void CopyCliInto(const std::string& root) {
    for (const char* name : {"orvek-cli", "libKRCBL.so", "libOVVFFilter.so", "liborvek_platform.so"})
        fs::copy_file(std::string(ORVEK_INSTALL_DIR) + "/" + name, root + "/" + name, fs::copy_options::overwrite_existing);
}

class CliUpdateTest : public UpdateTest {
protected:
    // Starts orvek-update-server on a free port; its base address, or empty.
    std::string StartServerProcess(const std::vector<std::string>& extra) {
        serverLog = install.nativeRoot() + "/../server.log";
        std::vector<std::string> args{"--data", std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv", "--port", "0",
                                      "--bind", "127.0.0.1"};
        args.insert(args.end(), extra.begin(), extra.end());
        serverPid = SpawnProcess(std::string(ORVEK_TOOLS_DIR) + "/orvek-update-server", args, {{}, serverLog, {}});
        if (serverPid <= 0) return {};
        const std::regex serving(R"(serving rounds 1 to \d+ on (http://127\.0\.0\.1:\d+))");
        for (int i = 0; i < 200; ++i) {
            std::smatch m;
            const std::string log = TempInstall::readFile(serverLog);
            if (std::regex_search(log, m, serving)) return m[1].str();
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return {};
    }
    int RunCli(const std::string& base, const std::vector<std::string>& args, std::string* out) {
        CopyCliInto(install.nativeRoot());
        const std::string outPath = install.nativeRoot() + "/../cli.out";
        pid_t pid = SpawnProcess(install.nativeRoot() + "/orvek-cli", args,
                                 {{{"ORVEK_UPDATE_SERVER", base},
                                   {"ORVEK_RESULTS_SITE", base},
                                   {"ORVEK_REGISTRY", install.nativeRoot() + "/registry.db"}},
                                  outPath,
                                  {}});
        EXPECT_GT(pid, 0);
        const int rc = WaitProcess(pid);
        *out = TempInstall::readFile(outPath);
        return rc;
    }
    void TearDown() override {
        if (serverPid > 0) {
            kill(serverPid, SIGTERM);
            EXPECT_EQ(WaitProcess(serverPid), 0);
        }
        UpdateTest::TearDown();
    }

    pid_t serverPid = -1;
    std::string serverLog;
};

TEST_F(CliUpdateTest, BringsAFreshInstallToTheNewestRoundOfTheRecord) {
    const std::string base = StartServerProcess({});
    ASSERT_FALSE(base.empty()) << TempInstall::readFile(serverLog);
    const int newest = static_cast<int>(AllFacts().size());
    const HistorySnapshot before = Snapshot();

    std::string out;
    ASSERT_EQ(RunCli(base, {"update", "--server", "1"}, &out), 0) << out;
    const std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(1 + (newest - 359) + 2)) << out;
    EXPECT_EQ(lines.front(), "360 ~ " + std::to_string(newest) + "회차의 정보를 업데이트 할 수 있습니다.");
    EXPECT_EQ(lines[1], "제 360 회차의 정보를 업데이트 중...");
    EXPECT_EQ(lines[newest - 359], "제 " + std::to_string(newest) + " 회차의 정보를 업데이트 중...");
    EXPECT_EQ(lines[lines.size() - 2], "이미 최신정보로 업데이트되어 있습니다.");
    const DrawFacts& last = AllFacts().back();
    EXPECT_EQ(lines.back(), platform::ToUtf8(FormatDrawDate(last.year, last.month, last.day)) + " " +
                                std::to_string(newest) + "회차");

    // The history tool's files for the whole record, byte for byte; the detail file holds
    // the shipped rounds and then what the server served.
    const HistorySnapshot after = Snapshot();
    const HistoryFileBytes whole = Built(1, newest);
    EXPECT_TRUE(after.stcs == Bytes(whole.statistics));
    EXPECT_TRUE(after.info == Bytes(whole.info));
    std::string detail = before.infod;
    for (int round = 360; round <= newest; ++round) detail += ServedDetailRecord(round);
    EXPECT_EQ(after.infod.size(), static_cast<std::size_t>(newest - 261) * kDrawDetailRecordSize);
    EXPECT_TRUE(after.infod == detail);
    EXPECT_EQ(after.curRound, static_cast<DWORD>(newest));
    DWORD server = 9, previous = 0;
    KB_GetRegDW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrun\\Orvek\\Update", u"UpdateServer", &server);
    KB_GetRegDW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo", u"LstRndLN", &previous);
    EXPECT_EQ(server, 1u);
    EXPECT_EQ(previous, 359u);
    EXPECT_TRUE(TempFolderEmpty());
    EXPECT_TRUE(TempInfoFilesGone());

    const std::string log = TempInstall::readFile(serverLog);
    EXPECT_NE(log.find("\"GET /Orvek/Update/last.htm HTTP/1.1\" 200"), std::string::npos);
    EXPECT_NE(log.find("\"GET /Orvek/Update/" + std::to_string(newest) + "/" + std::to_string(newest) + "s.htm HTTP/1.1\" 200"),
              std::string::npos);
    EXPECT_NE(log.find("\"GET /Orvek/update.php?oem="), std::string::npos);

    // Up to date now: a second run changes nothing and says so.
    ASSERT_EQ(RunCli(base, {"update"}, &out), 0);
    EXPECT_EQ(Lines(out).front(), "이미 최신정보로 업데이트되어 있습니다.");
    EXPECT_TRUE(Snapshot() == after);
}

TEST_F(CliUpdateTest, ReportsWhatWentWrongWithExitStatusOne) {
    std::string out;
    EXPECT_EQ(RunCli("http://127.0.0.1:" + std::to_string(UnusedLocalPort()), {"update", "--server", "0"}, &out), 1);
    EXPECT_EQ(Lines(out), std::vector<std::string>{"인터넷에 접속할 수 없습니다. 네트워크 상태를 확인해 주세요."});
    EXPECT_EQ(RunCli("http://127.0.0.1:1", {"update", "--server", "7"}, &out), 1);

    // A newest round below the device's: the check cannot complete.
    const std::string base = StartServerProcess({"--last", "300"});
    ASSERT_FALSE(base.empty());
    EXPECT_EQ(RunCli(base, {"update"}, &out), 1);
    EXPECT_EQ(Lines(out), std::vector<std::string>{"업데이트정보를 확인할 수 없습니다."});
    EXPECT_EQ(Snapshot().curRound, 359u);
}

}  // namespace
