// orvek-cli status and reg, run from a copy in a temporary install folder so that the
// hive is the one beside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "support/TempInstall.h"

namespace fs = std::filesystem;

// Runs the reg and status commands as separate processes and checks the printed lines and the exit
// status. SetUp only copies the tool into the temporary install; the first command of a test lays
// out the default hive, and later commands see what earlier ones wrote, so the order of calls
// within a test matters. run() joins both output streams, which lets one comparison cover results
// and error texts. A call given ORVEK_REGISTRY works on another hive, for that call alone.
class CliRegTest : public InstallTest {
protected:
    void SetUp() override {
        // A tool that has not been built stops the test here, with a clear cause, before any
        // command can fail for that reason.
        ASSERT_TRUE(fs::exists(std::string(ORVEK_INSTALL_DIR) + "/orvek-cli"));
        install.installCli();
    }
    // Output (stdout, then stderr) and exit status.
    std::pair<std::string, int> run(const std::string& args, const std::string& env = "") {
        TempInstall::CliResult r = install.runCli(args, env);
        return {r.out + r.err, r.exitCode};
    }
};

TEST_F(CliRegTest, FreshInstallListsTheRangeDefaults) {
    auto [out, rc] = run("reg query '\\SOFTWARE\\Kestrun\\Orvek\\Options\\Filter\\Range'");
    EXPECT_EQ(rc, 0);
    // The rows come in the order they were written, not sorted: by name, 00_Max would stand before
    // 00_Min.
    EXPECT_EQ(out,
              "00_Min\tREG_DWORD\t30\n00_Max\tREG_DWORD\t30\n01_Min\tREG_DWORD\t1\n01_Max\tREG_DWORD\t2\n"
              "02_Min\tREG_DWORD\t3\n02_Max\tREG_DWORD\t3\n03_Min\tREG_DWORD\t2\n03_Max\tREG_DWORD\t2\n"
              "04_Min\tREG_DWORD\t6\n04_Max\tREG_DWORD\t6\n05_Min\tREG_DWORD\t1\n05_Max\tREG_DWORD\t2\n"
              "06_Min\tREG_DWORD\t1\n06_Max\tREG_DWORD\t1\n07_Min\tREG_DWORD\t5\n07_Max\tREG_DWORD\t5\n"
              "08_Min\tREG_DWORD\t1\n08_Max\tREG_DWORD\t1\n");
    EXPECT_TRUE(fs::exists(install.nativeRoot() + "/registry.db"));
}

TEST_F(CliRegTest, QueryAddDelete) {
    const std::string key = "'\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo'";
    EXPECT_EQ(run("reg query " + key + " CurLotteryDate"),
              std::make_pair(std::string("CurLotteryDate\tREG_SZ\t2009년 10월 17일\n"), 0));
    EXPECT_EQ(run("reg add " + key + " CurRound dword 360").second, 0);
    // The name is found whatever its case, and printed the way it is stored.
    EXPECT_EQ(run("reg query " + key + " curround"), std::make_pair(std::string("CurRound\tREG_DWORD\t360\n"), 0));
    EXPECT_EQ(run("reg add " + key + " LstRndLN dword 0100").second, 0);  // decimal, not octal
    EXPECT_EQ(run("reg query " + key + " LstRndLN").first, "LstRndLN\tREG_DWORD\t100\n");
    EXPECT_EQ(run("reg add " + key + " LstRndLN dword 0x1F").second, 0);
    EXPECT_EQ(run("reg query " + key + " LstRndLN").first, "LstRndLN\tREG_DWORD\t31\n");
    EXPECT_EQ(run("reg add " + key + " Note sz '한글 text'").second, 0);
    EXPECT_EQ(run("reg query " + key + " Note").first, "Note\tREG_SZ\t한글 text\n");
    EXPECT_EQ(run("reg delete " + key + " Note").second, 0);

    // Each of these must end with status 1 and say something. Note was deleted just above, so
    // querying or deleting it again fails. For dword, -1 must not wrap round, 4294967296 is one
    // more than 32 bits hold, and 12abc must not be read as 12.
    struct Case {
        std::string args;
    } failures[] = {
        {"reg query " + key + " Note"},
        {"reg query '\\SOFTWARE\\Nope'"},
        {"reg delete " + key + " Note"},
        {"reg delete '\\SOFTWARE\\Nope'"},
        {"reg add " + key + " X dword -1"},
        {"reg add " + key + " X dword 4294967296"},
        {"reg add " + key + " X dword 12abc"},
        {"reg add " + key + " X qword 1"},
        {"reg query"},
        {"reg frobnicate"},
        {"reg delete '\\'"},
    };
    for (const Case& c : failures) {
        auto [out, rc] = run(c.args);
        EXPECT_EQ(rc, 1) << c.args;
        EXPECT_FALSE(out.empty()) << c.args;
    }
    EXPECT_EQ(run("reg query " + key + " X").second, 1);  // nothing was written by the bad adds

    // SetupMode is already 1, so the query that follows does not lay the deleted key out again.
    EXPECT_EQ(run("reg delete '\\SOFTWARE\\Kestrun\\Orvek\\Update'").second, 0);
    EXPECT_EQ(run("reg query '\\SOFTWARE\\Kestrun\\Orvek\\Update'").second, 1);
}

TEST_F(CliRegTest, StatusAndTheRegistryVariable) {
    auto [out, rc] = run("status");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out, "install folder\t" + install.nativeRoot() + "/\nhive file\t" + install.nativeRoot() +
                       "/registry.db\nSetupMode\t1\nCurRound\t359\nLogLvl\t0\n");

    std::string other = install.nativeRoot() + "/other.db";
    EXPECT_EQ(
        run("reg add '\\SOFTWARE\\Kestrun\\Orvek\\Options\\Log' LogLvl dword 3", "ORVEK_REGISTRY=" + other).second, 0);
    // The level written to the other hive is still there for a second process, while the next line
    // shows the install's own hive at its default 0.
    EXPECT_NE(run("status", "ORVEK_REGISTRY=" + other).first.find("LogLvl\t3\n"), std::string::npos);
    EXPECT_NE(run("status").first.find("LogLvl\t0\n"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(install.nativeRoot() + "/Log"));  // the LogLvl 3 start made it

    // A hive that is not a database: the start-up message and status 1.
    TempInstall::writeFile(install.nativeRoot() + "/junk.db", std::string(4096, 'j'));
    auto [bad, badRc] = run("status", "ORVEK_REGISTRY=" + install.nativeRoot() + "/junk.db");
    EXPECT_EQ(badRc, 1);
    EXPECT_EQ(bad, "레지스트리 초기화 작업에 실패했습니다.\n설정 파일이 손상되었습니다: " + install.nativeRoot() +
                       "/junk.db\n이 파일을 지우거나 다른 이름으로 옮긴 뒤 다시 실행하면 기본 설정으로 새로 만듭니다.\n");
}
