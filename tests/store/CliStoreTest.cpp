// orvek-cli history, day and save, run from a test's own install folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

class StoreCli : public InstallTest {
protected:
    void SetUp() override {
        // The copy uses the folder it lives in and that folder's hive.
        install.installCli();
        install.installShippedHistory();
    }
    TempInstall::CliResult Cli(const std::string& args) { return install.runCli(args); }
};

}  // namespace

TEST_F(StoreCli, HistoryPrintsOneLinePerRound) {
    TempInstall::CliResult r = Cli("history 358 359");
    ASSERT_EQ(r.exitCode, 0);
    const std::string last =
        "359\t2009년 10월 17일\t01\t10\t19\t20\t24\t40\t23\t1등 8 1,286,712,600원\t"
        "2등 37 46,368,022원\t3등 1,656 1,036,001원\t4등 73,283 46,822원\t5등 1,097,592 5,000원\n";
    ASSERT_GT(r.out.size(), last.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - last.size()), last);
    EXPECT_EQ(r.out.rfind("358\t2009년 10월 10일\t", 0), 0u) << r.out;

    // Without arguments: every round; with FROM only: FROM to the newest.
    EXPECT_EQ(Cli("history").out.size() - Cli("history 2").out.size(), Cli("history 1 1").out.size());
    for (const char* bad : {"history 360", "history 0", "history x", "history 5 3", "history 1 2 3"})
        EXPECT_NE(Cli(bad).exitCode, 0) << bad;

    // Without a history the first round is read anyway: the open creates the empty file
    // and the read fails.
    const std::string info = install.nativePath(u"Data\\System\\info.lif");
    fs::remove(info);
    r = Cli("history");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(fs::exists(info));
}

TEST_F(StoreCli, SaveValidatesAndDayLists) {
    // The default draw date is 2009-10-17: a set saved on that day cannot take part.
    ASSERT_EQ(Cli("save 2009-10-18 45 3 11 19 27 35").exitCode, 0);
    ASSERT_EQ(Cli("save 2009-10-18 1 2 3 4 5 6").exitCode, 0);
    ASSERT_EQ(Cli("save 2009-10-17 7 8 9 10 11 12").exitCode, 0);
    const char* bad[] = {
        "save 2009-10-18 1 2 3 4 5",   "save 2009-10-18 1 2 3 4 5 6 7", "save 2009-10-18 1 2 3 4 5 5",
        "save 2009-10-18 0 2 3 4 5 6", "save 2009-10-18 1 2 3 4 5 46",  "save 2009-10-18 1 2 3 4 5 x",
        "save 2009-02-30 1 2 3 4 5 6", "save 20091018 1 2 3 4 5 6",     "day 2009-13-01",
    };
    for (const char* args : bad) EXPECT_NE(Cli(args).exitCode, 0) << args;

    TempInstall::CliResult r = Cli("day 2009-10-18");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "03 11 19 27 35 45\t미사용\n01 02 03 04 05 06\t미사용\n");
    EXPECT_EQ(Cli("day 2009-10-17").out, "07 08 09 10 11 12\t사용불가\n");
    r = Cli("day 2009-10-19");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");

    // The month summary counts both days.
    const std::string summary = TempInstall::readFile(install.nativePath(u"Data\\User\\2009\\10\\00.udf"));
    ASSERT_EQ(summary.size(), 496u);
    EXPECT_EQ(summary[17 * 16], 2);
    EXPECT_EQ(summary[16 * 16], 1);
}
