// orvek-cli wheel: the sets, then the rows the wheel screen shows; "--check" proves a list
// the user brings (its own output or an edited copy); bad arguments exit 1.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/TempInstall.h"

namespace {

// Runs the command line program as a separate user would and reads its exit code, output and error
// text. SetUp gives every test an install with the program and the shipped history, which the rows
// about past draws need. Write puts a list into that install and returns the path for --check, so
// output of one run can become input of the next. Exit code 0 means the guarantee holds, 2 that a
// list was checked and fails it, and 1 that the arguments or the file were refused.
class WheelCli : public InstallTest {
protected:
    void SetUp() override {
        install.installCli();
        install.installShippedHistory();
    }
    TempInstall::CliResult Cli(const std::string& args) { return install.runCli(args); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = install.nativeRoot() + "/" + name;
        TempInstall::writeFile(path, text);
        return path;
    }
};

TEST_F(WheelCli, PrintsTheSetsThenProofAndPriceAndChecksItsOwnOutput) {
    const TempInstall::CliResult r = Cli("wheel 1-10 --guarantee 3/4 --time 1");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = TextLines(r.out);
    const std::regex set("[0-4][0-9]( [0-4][0-9]){5}");
    std::size_t sets = 0;
    while (sets < lines.size() && std::regex_match(lines[sets], set)) ++sets;
    ASSERT_GE(sets, 3u);
    // After the sets come six rows and then one history row per set. The assertion also keeps the
    // fixed indexes below inside the vector.
    ASSERT_GE(lines.size(), sets + 6 + sets);
    EXPECT_EQ(lines[sets], "번호풀\t01 02 03 04 05 06 07 08 09 10");
    EXPECT_EQ(lines[sets + 1], "보장\t6개 중 4개 맞으면 최소 3개 맞는 게임 보장");
    // rfind with position 0 tests only the start of the line; the numbers after it depend on the
    // search.
    EXPECT_EQ(lines[sets + 2].rfind("크기\t" + std::to_string(sets) + "게임 (처음 ", 0), 0u) << lines[sets + 2];
    EXPECT_EQ(lines[sets + 3], "검증\t모든 경우 확인됨: 210가지");
    EXPECT_EQ(lines[sets + 4], "가격\t" + std::to_string(sets) + ",000원 (" + std::to_string(sets) + "게임)");
    EXPECT_EQ(lines[sets + 5].rfind("과거당첨\t과거 359회: 당첨 ", 0), 0u) << lines[sets + 5];
    EXPECT_EQ(lines[sets + 6].rfind("당첨이력\t" + lines[0] + "\t", 0), 0u) << lines[sets + 6];

    // Its own output proves again, without a size row (nothing was built).
    const TempInstall::CliResult again = Cli("wheel --check " + Write("wheel.txt", r.out));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const std::vector<std::string> checked = TextLines(again.out);
    // The missing size row moves every later row up by one, so the proof is at sets + 2 here and
    // not at sets + 3.
    ASSERT_EQ(checked.size(), lines.size() - 1);
    EXPECT_EQ(checked[sets + 2], "검증\t모든 경우 확인됨: 210가지");

    // Without the last set the guarantee fails: the first case missed and the share.
    std::string fewer;
    // Only the line of the last set is left out. The pool and guarantee rows stay, so the check
    // still covers all C(10,4) = 210 cases, even if a number has lost its last set.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i != sets - 1) fewer += lines[i] + "\n";
    const TempInstall::CliResult broken = Cli("wheel --check " + Write("fewer.txt", fewer));
    EXPECT_EQ(broken.exitCode, 2);
    const std::vector<std::string> out = TextLines(broken.out);
    ASSERT_GT(out.size(), sets + 1);
    EXPECT_EQ(out[sets + 1].rfind("검증\t보장 안 됨: ", 0), 0u) << out[sets + 1];
    EXPECT_NE(out[sets + 1].find("210가지 중 "), std::string::npos);

    // A bare list of sets with the guarantee given; the pool is the sets' numbers.
    const TempInstall::CliResult bare =
        Cli("wheel --check " + Write("bare.csv", "1,2,3,4,5,6\n1,2,3,7,8,9\n") + " --guarantee 3/3");
    // Two sets of 20 triples share {1,2,3} and meet 39 of the C(9,3) = 84 triples; {4,5,7}, for
    // one, is in neither.
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_NE(bare.out.find("번호풀\t01 02 03 04 05 06 07 08 09\n"), std::string::npos) << bare.out;
}

TEST_F(WheelCli, BadArgumentsExitOneWithTheReason) {
    struct Case {
        const char* args;
        const char* err;
    };
    // Each row has one fault and expects a piece of its message. The first two can be parsed and
    // fail on the builder's own rules, so they carry the builder's texts.
    for (const Case& c : {
             Case{"wheel 1-6 --guarantee 3/3", "번호풀은 7개에서 30개까지, 또는 45개 전부로 고르십시오."},
             Case{"wheel 1-12 --guarantee 3/4 --keys 1-4", "이 보장에는 고정수를 3개까지 둘 수 있습니다."},
             Case{"wheel 1-12", "give --guarantee"},
             Case{"wheel 1-12 --guarantee 4/3", "--guarantee takes"},
             Case{"wheel 1-12,12 --guarantee 3/3", "POOL takes"},
             Case{"wheel 1-12 --guarantee 3/3 --time 0", "--time takes"},
             Case{"wheel 1-12 --guarantee 3/3 --filters 9", "--filters takes"},
             Case{"wheel 1-12 --guarantee 3/3 --bogus", "unknown option '--bogus'"},
             Case{"wheel --check /nonexistent/file", "cannot read"},
         }) {
        const TempInstall::CliResult r = Cli(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << ": " << r.err;
    }
    // A bare list has no guarantee row to fall back on, so the option is required.
    const TempInstall::CliResult noGuarantee = Cli("wheel --check " + Write("sets.txt", "01 02 03 04 05 06\n"));
    EXPECT_EQ(noGuarantee.exitCode, 1);
    EXPECT_NE(noGuarantee.err.find("--guarantee"), std::string::npos);
    // The guarantee is given here, so that the short second line is the only reason left to refuse
    // the file.
    const TempInstall::CliResult badLine = Cli("wheel --check " + Write("bad.txt", "01 02 03 04 05 06\n1 2 3\n") +
                                               " --guarantee 2/2");
    EXPECT_EQ(badLine.exitCode, 1);
    EXPECT_NE(badLine.err.find("bad.txt:2: not six different numbers"), std::string::npos) << badLine.err;
}

}  // namespace
