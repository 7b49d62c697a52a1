// orvek-cli's command lines against the commands' declarations: the README lists every
// form "help" prints, a line that fits no form is refused with the usage before anything is
// started, and output that cannot be written fails the command.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

// Command name -> usage, as "orvek-cli help" lists them ("  USAGE   SUMMARY").
std::map<std::string, std::string> HelpUsages() {
    const ShellRun help = RunShellJoined("'" + std::string(ORVEK_INSTALL_DIR) + "/orvek-cli' help");
    EXPECT_EQ(help.exitCode, 0);
    std::map<std::string, std::string> usages;
    for (const std::string& line : TextLines(help.out)) {
        if (!line.starts_with("  ") || line.starts_with("  help ")) continue;
        const std::string usage = line.substr(2, line.find("   ") - 2);
        usages[usage.substr(0, usage.find(' '))] = usage;
    }
    return usages;
}

TEST(CliUsage, TheReadmeListsEveryFormOfEveryCommand) {
    const std::map<std::string, std::string> usages = HelpUsages();
    ASSERT_GE(usages.size(), 28u);
    const std::string readme = TempInstall::readFile(std::string(ORVEK_SOURCE_DIR) + "/README.md");
    const std::size_t from = readme.find("\n## orvek-cli\n");
    ASSERT_NE(from, std::string::npos);
    const std::string section = readme.substr(from, readme.find("\n## ", from + 1) - from);
    for (const auto& [name, usage] : usages) {
        // Each form on its own: "reg query KEY [NAME] | reg add ..." (a choice has no spaces).
        for (std::size_t at = 0, bar; at != std::string::npos; at = bar == std::string::npos ? bar : bar + 3) {
            bar = usage.find(" | ", at);
            const std::string form = usage.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
            EXPECT_NE(section.find("`" + form + "`"), std::string::npos) << "README.md does not list `" << form << "`";
        }
    }
    // And no entry for a command that is gone.
    for (const std::string& line : TextLines(section)) {
        if (!line.starts_with("- `")) continue;
        const std::string name = line.substr(3, line.find_first_of(" `", 3) - 3);
        EXPECT_TRUE(usages.count(name)) << "README.md lists `" << name << "`, which orvek-cli does not know";
    }
}

class CliUsageRun : public InstallTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(std::string(ORVEK_INSTALL_DIR) + "/orvek-cli"));
        install.installShippedHistory();
        install.installCli();
    }
};

TEST_F(CliUsageRun, ALineThatFitsNoFormIsRefusedWithTheUsageBeforeAnythingStarts) {
    const std::map<std::string, std::string> usages = HelpUsages();
    struct Case {
        const char* args;
        const char* reason;  // the line before the usage, or "" for the usage alone
    } cases[] = {
        {"status now", ""},
        {"draw", ""},
        {"history 1 2 3", ""},
        {"verify 1 2 3 4 5", ""},
        {"save 2026-03-02 1 2 3 4 5 6 7", ""},
        {"state 2026-03-02 won 1", ""},
        {"delete 2026-03-02", ""},
        {"search 2026-01-01 2026-12-31 lost", ""},
        {"reg frobnicate KEY", ""},
        {"reg add KEY NAME qword 1", ""},
        {"stats median 1 2", ""},
        {"options range 1", ""},
        {"crypt scramble FILE", ""},
        {"update --lucky --lucky", "orvek-cli update: --lucky is given more than once"},
        {"update --server 3", "orvek-cli update: --server takes 0|1|2"},
        {"generate --seed", "orvek-cli generate: --seed takes a value (S)"},
        {"power --fast", "orvek-cli power: unknown option '--fast'"},
        {"ticket code --dry-run --dry-run", "orvek-cli ticket: --dry-run is given more than once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string name = std::string(c.args).substr(0, std::string(c.args).find(' '));
        ASSERT_TRUE(usages.count(name));
        const TempInstall::CliResult r = install.runCli(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, (*c.reason ? std::string(c.reason) + "\n" : std::string()) + "usage: orvek-cli " +
                             usages.at(name) + "\n");
    }
    // Refused before the start-up: not even the hive was created.
    EXPECT_FALSE(fs::exists(install.nativeRoot() + "/registry.db"));

    // Options go anywhere and "--" ends them; help names one command's usage.
    EXPECT_EQ(install.runCli("stats --bonus sum 1 2").exitCode, 0);
    const TempInstall::CliResult key = install.runCli("reg add 'HKLM\\SOFTWARE\\T' V sz -- --text");
    EXPECT_EQ(key.exitCode, 0) << key.err;
    EXPECT_EQ(install.runCli("reg query 'HKLM\\SOFTWARE\\T' V").out, "V\tREG_SZ\t--text\n");
    const TempInstall::CliResult help = install.runCli("help draw");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err.rfind("usage: orvek-cli draw ROUND\n", 0), 0u) << help.err;
}

TEST_F(CliUsageRun, OutputThatCannotBeWrittenFailsTheCommand) {
    ASSERT_EQ(install.runCli("save 2009-10-17 1 2 3 4 5 6").exitCode, 0);
    for (const char* args :
         {"history", "search 2009-10-01 2009-10-31", "export 2009-10-01 2009-10-31", "day 2009-10-17", "status"}) {
        SCOPED_TRACE(args);
        const TempInstall::CliResult r = install.runCli(std::string(args) + " >/dev/full");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(": standard output could not be written (No space left on device)"), std::string::npos)
            << r.err;
    }
}

TEST_F(CliUsageRun, ExportIntoAFileReplacesItWholeOrNotAtAll) {
    ASSERT_EQ(install.runCli("save 2009-10-17 1 2 3 4 5 6").exitCode, 0);
    const std::string csv = install.runCli("export 2009-10-01 2009-10-31").out;
    ASSERT_NE(csv.find("2009-10-17,1,2,3,4,5,6,"), std::string::npos) << csv;

    const std::string file = install.nativeRoot() + "/sets.csv";
    TempInstall::writeFile(file, "older export\n");
    TempInstall::CliResult r = install.runCli("export 2009-10-01 2009-10-31 sets.csv");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(TempInstall::readFile(file), csv);
    EXPECT_FALSE(fs::exists(file + ".new"));

    // A file that cannot be replaced is kept as it was, and the cause is named.
    TempInstall::writeFile(file, "older export\n");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    r = install.runCli("export 2009-10-01 2009-10-31 sets.csv");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "orvek-cli export: cannot write sets.csv (Permission denied)\n");
    EXPECT_EQ(TempInstall::readFile(file), "older export\n");
    r = install.runCli("export 2009-10-01 2009-10-31 missing/sets.csv");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "orvek-cli export: cannot write missing/sets.csv (No such file or directory)\n");
    EXPECT_FALSE(fs::exists(install.nativeRoot() + "/missing"));
    // A pipe (or a device) stays what it is.
    const std::string fifo = install.nativeRoot() + "/sets.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    r = install.runCli("export 2009-10-01 2009-10-31 sets.fifo");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("sets.fifo is not a file"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
