// On the public record of all 1238 draws: the averages, and for a fixed seed the set that
// generation finds, in the library, in the job and in orvek-cli. The expected values were
// worked out separately from data/draws.csv; the benchmark checks its loop against the job.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>

#include "LottoNumberVerifyFilter.h"
#include "combination/VerifyJob.h"
#include "support/FilterTestSupport.h"
#include "support/TempInstall.h"

namespace {

namespace fs = std::filesystem;

// Seed 12345 without picks leads to this set. The command-line tests below spell the same numbers
// out as text, so a change to the drawing order shows up in both places.
const NumberArray kSeed12345 = Set({2, 23, 24, 26, 27, 33});
const NumberArray kSeed12345With7And21 = Set({7, 12, 13, 21, 37, 44});

// Builds what orvek-cli prints for a set that passes everything: the line of numbers, then one
// line per filter with its name, a tab and 합격. The names stand in filter order 0 to 8, so a
// reordered report fails the comparison even if each verdict is right.
std::string AllPassedReport(const char* numbers) {
    std::string text = std::string(numbers) + "\n";
    for (const char* name : {"모든수합산", "번호간격조회", "끝자리수합산", "홀짝비율", "과거당첨번호", "이웃숫자",
                             "이월수", "최고최저차", "끝자리수일치"})
        text += std::string(name) + "\t합격\n";
    return text;
}

TEST(RealHistoryTest, AveragesAndNeighboursOfAllDraws) {
    TempInstall install;
    std::vector<StatisticsInfo> history = RealHistory();
    ASSERT_EQ(history.size(), 1238u);
    CLottoNumberVerifyFilter f;
    // The filter gets a bare pointer and, separately, the number of rounds, so the two calls have
    // to describe the same array. The size assertion above guarantees that 1238 entries are there.
    // Both must be set before InitVerifyFilterCommonData, which works out the figures checked
    // below.
    f.SetStatisticsInfo(history.data());
    f.SetMaxRound(1238);
    f.SetIncludeBonusNumber(0);
    f.InitVerifyFilterCommonData();
    EXPECT_EQ(f.AverageSum(), 138);
    EXPECT_EQ(f.AverageLastDigitSum(), 26);
    // Without the bonus number a draw has six numbers, yet 3 odd and 2 even add up to five: each
    // average is cut down to a whole number, not rounded.
    EXPECT_EQ(f.AverageOddCount(), 3);
    EXPECT_EQ(f.AverageEvenCount(), 2);
    EXPECT_EQ(f.AverageSpread(), 32);
    // The twelve values are the numbers one below and one above 2, 13, 18, 32, 38 and 42, for
    // example 12 and 14 around 13.
    EXPECT_EQ(f.NearByNumberList(), Set({1, 3, 12, 14, 17, 19, 31, 33, 37, 39, 41, 43}));
}

TEST(RealHistoryTest, FixedSeedGeneratesTheSameSetEveryTime) {
    TempInstall install(0);
    struct Case {
        NumberArray picks, expected;
    };
    for (const Case& c : {Case{{}, kSeed12345}, Case{Set({7, 21}), kSeed12345With7And21}}) {
        // The job writes the found set back through the pointer it is given, so it works on a copy
        // and the case stays as it was.
        NumberArray set = c.picks;
        VerifyJob job;
        job.SetHistory(RealHistory());
        FilterSwitches on;
        on.fill(1);
        job.SetFilterSwitches(on);
        job.SetMode(kVerifyModeGenerate);
        job.SetSeed(12345);
        job.SetNumberSet(&set);
        ASSERT_EQ(job.RunFor(nullptr, kVerifyTimeLimit), JobEnd::Done);
        EXPECT_EQ(set, c.expected);
        EXPECT_EQ(job.Results(), NumberArray(9, VerifyPassed));
    }
}

// orvek-cli copied into a throw-away install folder that holds all draws, with the
// settings its own start-up writes (every filter on, default tolerances).
class CliTest : public InstallTest {
protected:
    void SetUp() override {
        install.installCli();
        // Written after the program is installed and before its first run. NoHistoryIsAFailure
        // removes this same file again to provoke the error.
        TempInstall::writeFile(install.nativePath(u"Data\\System\\stcs.lif"), HistoryFileBytes(RealHistory()));
    }

    // Returns the exit code and overwrites both strings, so a test can use the same pair for
    // several runs.
    int Cli(const std::string& args, std::string* out, std::string* err) {
        TempInstall::CliResult r = install.runCli(args);
        *out = r.out;
        *err = r.err;
        return r.exitCode;
    }
};

// Picks may stand on both sides of an option, verify takes its numbers in any order, and a leading
// zero as in 06 is accepted; the report prints them ascending with two digits. For 1 to 6 the sum
// is 21 against an average of 138 and the spread is 6 - 1 = 5 against 32, so both fail, while
// three odd and three even numbers pass.
TEST_F(CliTest, PrintsTheSetAndEveryFilterResult) {
    struct Case {
        const char* args;
        std::string out;
    };
    const Case cases[] = {
        {"generate --seed 12345", AllPassedReport("02 23 24 26 27 33")},
        {"generate 7 --seed 12345 21", AllPassedReport("07 12 13 21 37 44")},
        {"verify 33 2 27 24 26 23", AllPassedReport("02 23 24 26 27 33")},
        {"verify 1 2 3 4 5 06",
         "01 02 03 04 05 06\n모든수합산\t불합격\n번호간격조회\t불합격\n끝자리수합산\t불합격\n홀짝비율\t합격\n"
         "과거당첨번호\t합격\n이웃숫자\t합격\n이월수\t합격\n최고최저차\t불합격\n끝자리수일치\t불합격\n"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        // Exit code 0 means that the command ran. The last case has failing filters and still
        // expects 0.
        EXPECT_EQ(Cli(c.args, &out, &err), 0) << c.args << ": " << err;
        EXPECT_EQ(out, c.out) << c.args;
    }
}

TEST_F(CliTest, SwitchedOffFiltersAreNotVerified) {
    std::string out, err;
    ASSERT_EQ(Cli("verify 1 2 3 4 5 6", &out, &err), 0) << err;  // writes the settings tree
    // The value name 00 is the switch of the first filter, so just the first result line turns to
    // 미검증 and the second keeps its verdict.
    KB_SetRegDW(HKEY_LOCAL_MACHINE, kTestFilterKey, u"00", 0);
    ASSERT_EQ(Cli("verify 1 2 3 4 5 6", &out, &err), 0) << err;
    // rfind with position 0 can match at the start of the text and nowhere else, which makes this
    // a prefix test.
    EXPECT_EQ(out.rfind("01 02 03 04 05 06\n모든수합산\t미검증\n번호간격조회\t불합격\n", 0), 0u) << out;
}

// Bad input has to end with exit code 1, a message on the error stream and nothing on standard
// output. The cases cover too few and too many numbers, values outside 1 to 45, repeats, text and
// signs, six picks that leave nothing to generate, and a seed that is absent, not a number, given
// twice or 4294967296, which is one more than 32 bits can hold.
TEST_F(CliTest, BadInputRunsNothing) {
    const char* cases[] = {
        "verify 1 2 3 4 5",
        "verify 1 2 3 4 5 6 7",
        "verify 1 2 3 4 5 46",
        "verify 0 2 3 4 5 6",
        "verify 1 2 3 4 5 5",
        "verify 1 2 x 4 5 6",
        "verify -1 2 3 4 5 6",
        "generate 1 2 3 4 5 6",
        "generate 50",
        "generate 3 3",
        "generate --seed",
        "generate --seed x",
        "generate --seed 4294967296",
        "generate --seed 1 --seed 2",
    };
    for (const char* args : cases) {
        std::string out, err;
        EXPECT_EQ(Cli(args, &out, &err), 1) << args;
        EXPECT_EQ(out, "") << args;
        EXPECT_NE(err, "") << args;
    }
}

TEST_F(CliTest, NoHistoryIsAFailure) {
    fs::remove(install.nativePath(u"Data\\System\\stcs.lif"));
    std::string out, err;
    EXPECT_EQ(Cli("generate --seed 1", &out, &err), 1);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("no draw history"), std::string::npos) << err;
}

}  // namespace
