// orvek-cli stats: the pages' rows as lines, over the shipped history.
#include <gtest/gtest.h>

#include <sstream>

#include "support/TempInstall.h"

namespace {

// Checks the lines and exit codes of orvek-cli stats by running the installed program and reading
// back its output. The CliStats tests share an install that SetUp fills with the program and the
// shipped 359-round history. They go from the pages with a line per round, to the pages with a
// line per number, to refused arguments. A separate test builds the same kind of install for
// itself and reads the chart file that --svg writes.
class CliStats : public ::testing::Test {
protected:
    void SetUp() override {
        install.installCli();
        install.installShippedHistory();
    }
    TempInstall install;
};

// Round 359 drew 1 10 19 20 24 40 with bonus 23: the sum is 114, or 137 with the bonus, and the
// last digits 1+0+9+0+4+0+3 make 17. Round 1 drew 10 23 29 33 37 40, so the spread is 40 - 10 =
// 30. A range that runs backwards, 3 to 2, is no error: it exits 0 with just the average line and
// a dash.
TEST_F(CliStats, ValuePagesPrintRoundsThenTheAverage) {
    struct Case {
        const char* args;
        std::vector<std::string> lines;
    } cases[] = {
        {"stats sum 358 359", {"358\t93", "359\t114", "358 ~ 359회차 평균 : 104"}},  // 103.5 up
        {"stats sum 359 359 --bonus", {"359\t137", "359 ~ 359회차 평균 : 137"}},
        {"stats lastdigit 359 359 --bonus", {"359\t17", "359 ~ 359회차 평균 : 17"}},
        {"stats oddeven 1 1", {"1\t4:2"}},
        {"stats oddeven --bonus 1 1", {"1\t4:3"}},
        {"stats spread 1 1", {"1\t30", "1 ~ 1회차 평균 : 30"}},
        {"stats sum 3 2", {"3 ~ 2회차 평균 : -"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const TempInstall::CliResult r = install.runCli(c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(TextLines(r.out), c.lines);
    }
}

TEST_F(CliStats, NumberPagesPrintFortyFiveLines) {
    TempInstall::CliResult r = install.runCli("stats count 1 359 --bonus");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines = TextLines(r.out);
    ASSERT_EQ(lines.size(), 45u);
    int total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].substr(0, lines[i].find('\t')), std::to_string(i + 1));
        total += std::stoi(lines[i].substr(lines[i].find('\t') + 1));
    }
    // Each round adds seven to the total because the bonus is counted, so a number lost or counted
    // twice in any line shows up here.
    EXPECT_EQ(total, 7 * 359);

    r = install.runCli("stats recent 1 --bonus");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    lines = TextLines(r.out);
    ASSERT_EQ(lines.size(), 45u);
    std::vector<std::string> shown;
    // Lines come in number order, not draw order, so the bonus 23 stands between 20 and 24.
    for (const std::string& l : lines)
        if (l.substr(l.find('\t') + 1) == "출현") shown.push_back(l.substr(0, l.find('\t')));
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "10", "19", "20", "23", "24", "40"}));
    EXPECT_EQ(lines[1], "2\t미출현");
}

TEST_F(CliStats, BadArgumentsExitOne) {
    // Covers an unknown page, missing or extra arguments, round 0, round 360 just past the
    // history, trailing letters, a number too large for 32 bits, and --bonus on the spread page,
    // which does not take it.
    for (const char* args : {"stats", "stats median 1 2", "stats sum 1", "stats sum 0 5", "stats sum 1 360",
                             "stats sum 1 2x", "stats recent", "stats recent 0", "stats recent 1 2",
                             "stats spread 1 2 --bonus", "stats count 1 99999999999"}) {
        SCOPED_TRACE(args);
        const TempInstall::CliResult r = install.runCli(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(r.err.empty());
    }
}

}  // namespace

namespace {

// --svg writes the chart the page shows in the list's place, beside the lines it prints.
TEST(CliStatsSvg, WritesTheChartAndRefusesAPathItCannotWrite) {
    TempInstall install;
    install.installCli();
    install.installShippedHistory();
    const std::string svg = install.nativeRoot() + "/count.svg";
    const TempInstall::CliResult r = install.runCli("stats count 1 359 --svg " + svg, "ORVEK_SCREEN=240x320");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(TextLines(r.out).size(), 45u);  // the list as without --svg
    const std::string text = TempInstall::readFile(svg);
    // rfind with position 0 matches at the very start only, so nothing may come before the XML
    // declaration.
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_NE(text.find("viewBox=\"0 0 230 170\""), std::string::npos);
    EXPECT_NE(text.find("<title>1 ~ 359회차 번호별 당첨횟수</title>"), std::string::npos);
    EXPECT_NE(text.find("359회차 당첨번호"), std::string::npos);  // the legend of the marked bars
    EXPECT_NE(text.find("</svg>"), std::string::npos);

    // The folders in this path do not exist, so the file cannot be created; the next run gives
    // --svg no path at all.
    const TempInstall::CliResult bad = install.runCli("stats sum 1 359 --svg " + install.nativeRoot() + "/no/such/dir/x.svg");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("cannot write"), std::string::npos) << bad.err;
    EXPECT_EQ(install.runCli("stats sum 1 359 --svg").exitCode, 1);
}

}  // namespace
