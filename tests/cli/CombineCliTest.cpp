// orvek-cli combine, options and guide: the combination screen's rules, the settings
// screens' values and messages, the option guide's texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

// Runs orvek-cli with whole command lines and judges it by exit code, standard output and error
// text. Each test gets an installation holding the tool and the shipped draw history, and the
// calls run with the clock set to 2009-10-18 10:00. Calls within a test share that installation,
// so what one command stores, such as ticks, range values or a saved set, is what the next one
// reads. The order of calls inside a test therefore matters.
class CombineCli : public InstallTest {
protected:
    void SetUp() override {
        install.installCli();
        install.installShippedHistory();
    }
    TempInstall::CliResult Cli(const std::string& args) {
        return install.runCli(args, "ORVEK_NOW=2009-10-18T10:00:00");
    }
};

}  // namespace

TEST_F(CombineCli, TheBoardsRulesRefuseWithTheScreensMessage) {
    TempInstall::CliResult r = Cli("combine 2009-10-18 1 2 3 4 5");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "번호검증을 하시려면 6개의 숫자를 선택해주십시오.\n");
    // One case per rule: six numbers along with --auto, a seventh number, month 13, filter 9 when
    // the last is 8, an empty item in the filter list, a number above 45, and no arguments at all.
    // Standard output must stay empty, so a refused run cannot be taken for a result.
    for (const char* bad :
         {"combine 2009-10-18 --auto 1 2 3 4 5 6", "combine 2009-10-18 1 2 3 4 5 6 7", "combine 2009-13-01 1 2 3 4 5 6",
          "combine 2009-10-18 --filters 9 1 2 3 4 5 6", "combine 2009-10-18 --filters 1,,2 1 2 3 4 5 6",
          "combine 2009-10-18 1 2 3 4 5 46", "combine"}) {
        r = Cli(bad);
        EXPECT_EQ(r.exitCode, 1) << bad;
        EXPECT_TRUE(r.out.empty()) << bad;
    }
}

TEST_F(CombineCli, VerifiesWithTheGivenTicksStoresThemAndPrintsLikeVerify) {
    // 44 is given first, yet the set is printed in ascending order and with two digits, so 5 shows
    // as 05.
    TempInstall::CliResult r = Cli("combine 2009-10-18 --filters 0,4 44 5 11 23 30 41");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = TextLines(r.out);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "05 11 23 30 41 44");
    EXPECT_EQ(lines[2], "번호간격조회\t미검증");
    EXPECT_EQ(lines[5], "과거당첨번호\t합격");
    // The ticks were stored as the screen stores them, so verify now sees the same filters.
    EXPECT_EQ(Cli("verify 5 11 23 30 41 44").out, r.out);
    const auto none = TextLines(Cli("combine 2009-10-18 --filters none 5 11 23 30 41 44").out);
    ASSERT_EQ(none.size(), 10u);
    for (std::size_t i = 1; i < none.size(); ++i) EXPECT_NE(none[i].find("\t미검증"), std::string::npos);
}

TEST_F(CombineCli, AutomaticPickWithSaveAppendsTheSetToTheDay) {
    TempInstall::CliResult a = Cli("combine 2009-10-18 --auto --seed 7 --filters all --save 3 14");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    const auto lines = TextLines(a.out);
    // --save adds an eleventh line, the state of the saved set.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_NE(lines[0].find("03"), std::string::npos);
    EXPECT_NE(lines[0].find("14"), std::string::npos);
    // With all filters ticked the automatic pick may only return a set that passes all nine, so no
    // row can show a failure.
    for (int i = 1; i <= 9; ++i) EXPECT_NE(lines[i].find("\t합격"), std::string::npos) << lines[i];
    EXPECT_EQ(lines[10], "미사용");
    // Same seed, same set; saved once per run.
    TempInstall::CliResult b = Cli("combine 2009-10-18 --auto --seed 7 --filters all --save 3 14");
    EXPECT_EQ(b.out, a.out);
    // Both runs appended their own 540-byte record although the sets are equal, which makes 1080
    // bytes.
    EXPECT_EQ(fs::file_size(install.nativePath(u"Data\\User\\2009\\10\\18.udf")), 2u * 540u);
    const auto day = TextLines(Cli("day 2009-10-18").out);
    EXPECT_FALSE(day.empty());

    // A day on or before the last draw is saved as unusable.
    TempInstall::CliResult old = Cli("combine 2009-10-17 --filters none --save 1 2 3 4 5 6");
    // Being unusable is a state of the saved set, not an error, so the command still succeeds.
    ASSERT_EQ(old.exitCode, 0);
    EXPECT_EQ(TextLines(old.out).back(), "사용불가");
}

TEST_F(CombineCli, OptionsShowAndChangeTheSettingsScreensValues) {
    TempInstall::CliResult r = Cli("options");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(
        r.out,
        "NoPrtCNG\t0\nLogLvl\t0\t사용안함\n00\t모든수합산\t30\t30\n01\t번호간격조회\t1\t2\n02\t끝자리수합산\t3\t3\n"
        "03\t홀짝비율\t2\t2\n04\t과거당첨번호\t6\t6\n05\t이웃숫자\t1\t2\n06\t이월수\t1\t1\n07\t최고최저차\t5\t5\n"
        "08\t끝자리수일치\t1\t1\n");

    EXPECT_EQ(Cli("options range 1 5 3").out, "저장되었습니다.\n");  // minimum above maximum, as typed
    EXPECT_EQ(Cli("options range 0 12").out, "저장되었습니다.\n");
    // The refusal is printed to standard output here, while combine writes its message to the
    // error stream.
    r = Cli("options range 0 1a");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "설정에 실패했습니다.\n");
    EXPECT_EQ(Cli("options range 2 100").exitCode, 1);
    EXPECT_EQ(Cli("options range 0 5 6").exitCode, 1);  // one value only
    EXPECT_EQ(Cli("options range 9 5").exitCode, 1);
    EXPECT_EQ(Cli("options range 4 0").out, "저장되었습니다.\n");  // 0: the default next time
    EXPECT_EQ(Cli("options log 2").out, "저장되었습니다.\n");
    EXPECT_TRUE(fs::is_directory(install.nativeRoot() + "/Log"));
    EXPECT_EQ(Cli("options log 4").exitCode, 1);
    EXPECT_EQ(Cli("options guide off").out, "저장되었습니다.\n");

    const auto lines = TextLines(Cli("options").out);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "NoPrtCNG\t1");
    EXPECT_EQ(lines[1], "LogLvl\t2\t2단계");
    // The single value 12 fills both the minimum and the maximum column; the refused attempts
    // after it left it alone.
    EXPECT_EQ(lines[2], "00\t모든수합산\t12\t12");
    EXPECT_EQ(lines[3], "01\t번호간격조회\t5\t3");
    // The 0 stored above reads back as the default 6.
    EXPECT_EQ(lines[6], "04\t과거당첨번호\t6\t6");

    // Reset brings back both ends of the pair, 1 and 2, in place of the 5 and 3 stored above.
    EXPECT_EQ(Cli("options range 1 reset").out, "저장되었습니다.\n");
    EXPECT_EQ(TextLines(Cli("options").out)[3], "01\t번호간격조회\t1\t2");
}

TEST_F(CombineCli, GuidePrintsTheTitleAndTheExplanation) {
    TempInstall::CliResult r = Cli("guide 3");
    ASSERT_EQ(r.exitCode, 0);
    const auto lines = TextLines(r.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "홀짝비율");
    // rfind with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(lines[1].rfind("당첨번호 통계결과를 보시면", 0), 0u);
    EXPECT_EQ(lines[1].back(), ' ');
    EXPECT_EQ(TextLines(Cli("guide 6").out)[0], "이월수");
    for (const char* bad : {"guide 9", "guide", "guide x", "guide 1 2"}) EXPECT_EQ(Cli(bad).exitCode, 1) << bad;
}
