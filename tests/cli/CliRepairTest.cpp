// A damaged draw history is found before it is trusted and put right with as little loss
// as possible: the settings from the files when the files agree, else the shipped copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/InstallLock.h"
#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

// Spoils the draw files or the stored round of a temporary install and checks what the repair
// command reports and changes. SetUp provides a sound history, a shipped copy to fall back on and
// a hive. The tests then damage one thing and run the command; its check form must report without
// changing anything. Results are judged by exit status, by text, and by comparing files with the
// shipped ones or with their state before the command.
class CliRepair : public InstallTest {
protected:
    void SetUp() override {
        install.installShippedHistory();
        install.installShippedCopy();
        install.installCli();
        ASSERT_EQ(install.runCli("status").exitCode, 0);  // lays out the hive
    }
    std::string sys(const char* name) const { return install.nativeRoot() + "/Data/System/" + name; }
    std::string shipped(const char* name) const { return install.nativeRoot() + "/Data/Shipped/" + name; }
    // A history of rounds 1..to written by the build's tool, as an updated install holds it.
    void writeHistoryTo(int to) const {
        const ShellRun made = RunShellJoined(std::string(ORVEK_TOOLS_DIR) + "/orvek-mkhistory --csv " +
                                             ORVEK_SOURCE_DIR "/data/draws.csv --stores " ORVEK_SOURCE_DIR
                                             "/data/stores.csv --out " + install.nativeRoot() + "/Data/System --from 1 --to " +
                                             std::to_string(to));
        // A fatal assertion in a helper leaves only the helper; the calling test goes on and fails
        // at its own checks.
        ASSERT_EQ(made.exitCode, 0) << made.out;
    }
    std::string curRound() const {
        return install.runCli("reg query '\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo' CurRound").out;
    }
};

TEST_F(CliRepair, SoundHistoryIsSaidSo) {
    const auto r = install.runCli("repair --check");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "당첨정보 파일이 정상입니다.\t359\n");
    // An unknown option gives the same status 1 as damage does, so only the text tells the two
    // apart.
    EXPECT_EQ(install.runCli("repair --bogus").exitCode, 1);
}

TEST_F(CliRepair, EachDamageIsNamedAndRepaired) {
    // One kind of damage, the exact line that must name it, and the round the install has to stand
    // at after the repair.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string problem;
        bool fromShipped;  // else only the settings are put right
        int roundAfter;
    };
    const std::string regSet = "reg add '\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo' CurRound dword ";
    // The sizes cause the texts: 1000 bytes are two records of 464 and 72 left over; 358 * 14
    // leaves stcs.lif one round behind info.lif; 97 * 2560 leaves infod.lif with 97 rounds where
    // 98 are due.
    const std::vector<Case> cases = {
        {"info.lif torn", [&] { fs::resize_file(sys("info.lif"), 1000); },
         "info.lif 파일의 크기(1000바이트)가 레코드 크기(464바이트)의 배수가 아닙니다.", true, 359},
        {"stcs.lif a round short", [&] { fs::resize_file(sys("stcs.lif"), 358 * 14); },
         "stcs.lif(358회)와 info.lif(359회)의 회차 수가 다릅니다.", true, 359},
        {"infod.lif a round short", [&] { fs::resize_file(sys("infod.lif"), 97 * 2560); },
         "infod.lif의 회차 수(97)가 359회차 기록과 맞지 않습니다(98이어야 합니다).", true, 359},
        {"CurRound past the files", [&] { install.runCli(regSet + "2000"); },
         "CurRound(2000)가 당첨정보 파일의 회차 수(359)와 다릅니다.", false, 359},
        {"an emptied hive on an updated install",
         [&] {
             // The next command lays out a new hive with the default round 359, while the files
             // hold 400. They agree with one another, so the round follows them and the newer
             // draws are kept.
             writeHistoryTo(400);
             fs::remove(install.nativeRoot() + "/registry.db");
         },
         "CurRound(359)가 당첨정보 파일의 회차 수(400)와 다릅니다.", false, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sound files and round 359 come back before each case, so the damage of one does not
        // reach the next.
        install.installShippedHistory();
        install.runCli(regSet + "359");
        TempInstall::writeFile(install.nativeRoot() + "/Data/User/2026/08/00.udf", "month");  // a stand-in saved file
        c.spoil();
        // Taken after the damage, so it holds the spoilt bytes: the check must leave exactly
        // these, and so must a repair that only sets the round.
        const std::string infoBefore = TempInstall::readFile(sys("info.lif"));

        const auto check = install.runCli("repair --check");
        EXPECT_EQ(check.exitCode, 1);
        EXPECT_EQ(check.out, "당첨정보 파일이 손상되었습니다.\n" + c.problem + "\n");
        EXPECT_EQ(TempInstall::readFile(sys("info.lif")), infoBefore);  // a check changes nothing

        const auto fixed = install.runCli("repair");
        EXPECT_EQ(fixed.exitCode, 0) << fixed.err;
        EXPECT_EQ(fixed.out, "당첨정보 파일이 손상되었습니다.\n" + c.problem + "\n당첨정보를 " +
                                 std::to_string(c.roundAfter) + "회차까지 복구했습니다. 업데이트하면 이후 회차를 받습니다.\n");
        if (c.fromShipped) {
            // All three files are replaced though only one was damaged, because their round counts
            // have to fit together.
            for (const char* name : {"stcs.lif", "info.lif", "infod.lif"})
                EXPECT_EQ(TempInstall::readFile(sys(name)), TempInstall::readFile(shipped(name))) << name;
        } else {
            EXPECT_EQ(TempInstall::readFile(sys("info.lif")), infoBefore);
        }
        EXPECT_NE(curRound().find(std::to_string(c.roundAfter)), std::string::npos) << curRound();
        EXPECT_EQ(install.runCli("repair --check").exitCode, 0);
        // The repair works on the draw history; a file saved by the user must come through it
        // unchanged.
        EXPECT_EQ(TempInstall::readFile(install.nativeRoot() + "/Data/User/2026/08/00.udf"), "month");
    }
}

// Another writer holds the install: the repair waits its time, then refuses, untouched.
TEST_F(CliRepair, AnotherWriterKeepsTheRepairOut) {
    fs::resize_file(sys("info.lif"), 1000);
    {
        // The test process itself is the other writer. The lock lasts until the block closes, so
        // the braces decide when the repair below may run.
        platform::InstallLock held;
        ASSERT_TRUE(held);
        // Cuts the wait to 100 ms so that the refusal comes quickly.
        const auto r = install.runCli("repair", "ORVEK_LOCK_WAIT_MS=100");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.out.find("다른 작업이 진행중입니다"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\n잠금: "), std::string::npos) << r.out;
        EXPECT_EQ(fs::file_size(sys("info.lif")), 1000u);
    }
    // The same command succeeds once the lock is gone, so the lock alone had kept it out.
    EXPECT_EQ(install.runCli("repair").exitCode, 0);
    EXPECT_EQ(install.runCli("repair --check").exitCode, 0);
}

TEST_F(CliRepair, NoShippedCopyIsARefusalThatChangesNothing) {
    fs::remove_all(install.nativeRoot() + "/Data/Shipped");
    // A torn info.lif cannot be put right through the settings, and the copy to replace it from is
    // gone, so no way of repairing is left.
    fs::resize_file(sys("info.lif"), 1000);
    const auto r = install.runCli("repair");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("설치본의 당첨정보를 사용할 수 없습니다: " + install.nativeRoot() + "/Data/Shipped\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(fs::file_size(sys("info.lif")), 1000u);
}

}  // namespace
