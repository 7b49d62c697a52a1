// Answers a broken or hostile server sends, and pages a killed process leaves behind: each
// gives a clear failure (or the right result) and changes nothing it should not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "UpdateFixture.h"
#include "platform/CodePage.h"
#include "support/ReproData.h"
#include "update/Download.h"

namespace {

std::string BodyOf(const std::string& answer) { return answer.substr(answer.find("\r\n\r\n") + 4); }

class HostileAnswerTest : public UpdateTest {
protected:
    TempInstall::CliResult RunCliUpdate(const std::string& base) {
        install.installCli();
        return install.runCli("update --server 1", "ORVEK_UPDATE_SERVER=" + base + " ORVEK_RESULTS_SITE=" + base +
                                                       " ORVEK_REGISTRY=" + install.nativeRoot() + "/registry.db");
    }
};

TEST_F(HostileAnswerTest, PageEndingInABadCodePageSequenceFailsTheUpdateCleanly) {
    // The newest-result page of round 1238 whose last two bytes (A2 E8) once made the
    // conversion read past its buffer. The server sends it for every address.
    const std::string answer = ReproInput("page-a2e8-end.http");
    ASSERT_EQ(answer.substr(answer.size() - 2), "\xA2\xE8");
    RawHttpServer raw([&](const std::string&, const std::string&) { return RawAnswer{answer}; });
    PointSourcesAt(raw.Base());
    SelectSource(1);
    const HistorySnapshot before = Snapshot();

    int newest = 0, device = 0;
    EXPECT_EQ(CLottoDataUpdater(StoredSourceChoice()).CheckUpdate(&newest, &device), CheckNewRounds);
    EXPECT_EQ(newest, 1238);
    EXPECT_EQ(device, 359);

    // End to end: the check offers rounds 360 to 1238, round 360 gets the page of 1238 and
    // fails, and nothing changes.
    const TempInstall::CliResult r = RunCliUpdate(raw.Base());
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out,
              "360 ~ 1238회차의 정보를 업데이트 할 수 있습니다.\n"
              "제 360 회차의 정보를 업데이트 중...\n"
              "업데이트가 비정상 종료되었습니다.\n");
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_TRUE(TempFolderEmpty());
    EXPECT_TRUE(TempInfoFilesGone());
}

TEST_F(HostileAnswerTest, StalePageLeftInTempNeverDecidesTheNewestRound) {
    // A process killed during a download leaves its page as Temp\tmp.ltf; the next
    // download once appended to it and parsed the stale page first.
    const UpdatePages pages = PagesUpTo(1238);
    struct Case {
        const char* name;
        std::string stale;
    } cases[] = {
        {"stale round 400", ReproInput("stale-tmp.ltf-round400")},
        {"stale round 359", BodyOf(PageAnswer(pages, "/Orvek/Update/359/359.htm").bytes)},
    };
    StartServer(1238);
    SelectSource(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallHistoryUpTo(1230);
        TempInstall::writeFile(install.nativePath(u"Temp\\tmp.ltf"), c.stale);
        TempInstall::writeFile(install.nativePath(u"Temp\\tmpd.ltf"), c.stale);
        const UpdateRun run = RunUpdate();
        EXPECT_EQ(run.check, CheckNewRounds);
        EXPECT_EQ(run.newest, 1238);
        EXPECT_EQ(run.end, UpdateNoticeDone);
        EXPECT_TRUE(run.settingsUpdate);
        const HistoryFileBytes whole = Built(1, 1238);
        const HistorySnapshot after = Snapshot();
        EXPECT_TRUE(after.info == Bytes(whole.info));
        EXPECT_EQ(after.curRound, 1238u);
        EXPECT_TRUE(TempFolderEmpty());
    }

    // A page left behind also never stays in front of a failed download.
    TempInstall::writeFile(install.nativePath(u"Temp\\tmp.ltf"), cases[0].stale);
    PointSourcesAt("http://127.0.0.1:" + std::to_string(UnusedLocalPort()));
    EXPECT_EQ(DownloadResultPage(401, 1), DownloadNoConnection);
    EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(HostileAnswerTest, ResultPageOfAnotherRoundFailsThatRound) {
    const UpdatePages pages = PagesUpTo(400);
    RawHttpServer raw([&](const std::string& target, const std::string&) {
        // Round 361 is answered with the page of round 400; everything else is right.
        if (target == "/Orvek/Update/361/361.htm") return PageAnswer(pages, "/Orvek/Update/400/400.htm");
        return PageAnswer(pages, target);
    });
    PointSourcesAt(raw.Base());
    SelectSource(1);
    const HistorySnapshot before = Snapshot();
    const UpdateRun run = RunUpdate();
    EXPECT_EQ(run.check, CheckNewRounds);
    EXPECT_EQ(run.end, UpdateNoticeFailure);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_TRUE(TempInfoFilesGone());
    EXPECT_NE(Log().find("Orvek임시데이터 분석처리에 실패했습니다."), std::string::npos);
}

// A server that makes numbers up: each bad record is refused with the round named, and the
// history stays as it was.
TEST_F(HostileAnswerTest, MadeUpNumbersAndDatesAreRefusedNamingTheRound) {
    struct Case {
        const char* what;
        std::function<void(DrawFacts&)> spoil;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"a zero", [](DrawFacts& f) { f.numbers[0] = 0; }, "361회: "},
        {"46", [](DrawFacts& f) { f.numbers[5] = 46; }, "361회: 당첨번호6 46: 1~45 밖"},
        {"99", [](DrawFacts& f) { f.numbers[5] = 99; }, "361회: 당첨번호6 99: 1~45 밖"},
        {"a repeated number", [](DrawFacts& f) { f.numbers[1] = f.numbers[0]; }, "361회: 당첨번호2"},
        {"unsorted", [](DrawFacts& f) { std::swap(f.numbers[0], f.numbers[5]); }, "361회: 당첨번호2"},
        {"bonus among them", [](DrawFacts& f) { f.bonus = f.numbers[2]; }, "361회: 보너스번호"},
        {"garbage date", [](DrawFacts& f) { f.month = 13, f.day = 40; }, "361회: 추첨일 날짜 아님"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DrawFacts> facts = AllFacts();
        facts.resize(400);
        c.spoil(facts[360]);
        UpdatePages spoiled;
        std::string error;
        ASSERT_TRUE(spoiled.Load(facts, AllStores(), 0, &error)) << error;
        RawHttpServer raw([&](const std::string& target, const std::string&) { return PageAnswer(spoiled, target); });
        PointSourcesAt(raw.Base());
        SelectSource(1);
        const HistorySnapshot before = Snapshot();
        const UpdateRun run = RunUpdate();
        EXPECT_EQ(run.end, UpdateNoticeFailure);
        EXPECT_TRUE(Snapshot() == before);
        EXPECT_NE(Log().find(std::string("제2서버 결과 ") + c.said), std::string::npos) << Log();
    }
}

TEST_F(HostileAnswerTest, MalformedUsageNoticeAnswersAfterAnUpdateChangeNothingOfIt) {
    // The usage notice is the last request of the update on the thread that made the
    // check: headers cut off, then a folded first header line on the next update.
    const UpdatePages pages = PagesUpTo(362);
    const std::string answers[] = {ReproInput("http-uaf-1st-answer.bin"), ReproInput("http-uaf-2nd-answer.bin")};
    int notices = 0;
    RawHttpServer raw([&](const std::string& target, const std::string&) {
        if (target.rfind("/Orvek/update.php", 0) == 0) return RawAnswer{answers[notices++ % 2]};
        return PageAnswer(pages, target);
    });
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        InstallHistoryUpTo(359 + run);
        const TempInstall::CliResult r = RunCliUpdate(raw.Base());
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(Snapshot().curRound, 362u);
    }
    // In one process, too: the notice after a good check on the same thread.
    InstallHistoryUpTo(361);
    PointSourcesAt(raw.Base());
    SelectSource(1);
    int newest = 0, device = 0;
    EXPECT_EQ(CLottoDataUpdater(StoredSourceChoice()).CheckUpdate(&newest, &device), CheckNewRounds);
    EXPECT_FALSE(SendUsageNotice());
    EXPECT_FALSE(SendUsageNotice());
    EXPECT_EQ(CLottoDataUpdater(StoredSourceChoice()).CheckUpdate(&newest, &device), CheckNewRounds);
    EXPECT_EQ(notices, 4);
}

}  // namespace
