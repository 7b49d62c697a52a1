// The update procedure against a real server on 127.0.0.1: check results, the worker's
// notices and stop flag, the appended records and the settings afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "KRCBL.h"
#include "UpdateFixture.h"
#include "base/Settings.h"
#include "platform/CodePage.h"
#include "platform/Http.h"
#include "platform/Screen.h"
#include "store/DrawFiles.h"
#include "store/HistoryWriter.h"
#include "update/Download.h"
#include "update/UpdateSources.h"

namespace fs = std::filesystem;

namespace {

// Runs the update code against small HTTP servers on the loopback address, from single page
// downloads up to whole runs. A test points the sources at its server, picks source 0 or 1 where
// that matters, acts, and then compares return codes, log text and the history. The fixture
// supplies the device's files and settings, whose newest round is 359 unless a test installs a
// shorter history. Snapshots must be taken before the run they are compared with, and the log is
// cleared first where a search must match one call only. Stop requests reach a running fetch
// either from inside its own notices or from the test's thread.
TEST_F(UpdateTest, TheUpdaterReadsItsOptionsAndNamesTheOneMissing) {
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kUpdateKey, u"UpdateServer", 1));
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kUpdateKey, u"UpdateMethod", 0));
    ASSERT_TRUE(KB_SetRegSZ(HKEY_LOCAL_MACHINE, setting::kUpdateKey, u"NextUpdateDate", u"20091024"));
    install.clearLog();
    {
        const UpdateOptions options = ReadUpdateOptions();
        EXPECT_EQ(options.serverIndex, 1u);
        EXPECT_EQ(options.method, 0u);
        EXPECT_EQ(std::u16string(options.nextUpdateDate), u"20091024");
        // The stored server value feeds both readers: the options structure and the choice handed
        // to the updater.
        EXPECT_EQ(StoredSourceChoice().server, 1);
        EXPECT_NE(Log().find("업데이트 옵션취득 처리가 정상적으로 종료되었습니다.\n"), std::string::npos) << Log();
    }
    // Only this one value goes, so the read that follows must name exactly it, leave the date
    // empty and finish with the failure line.
    ASSERT_TRUE(KB_DeleteRegValue(HKEY_LOCAL_MACHINE, setting::kUpdateKey, u"NextUpdateDate"));
    install.clearLog();
    EXPECT_EQ(std::u16string(ReadUpdateOptions().nextUpdateDate), u"");
    const std::string log = Log();
    EXPECT_NE(log.find("레지스트리 값을 가져오는 중 에러가 발생했습니다.[취득항목:NextUpdateDate]\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("업데이트 옵션설정 처리가 비정상적으로 종료되었습니다.\n"), std::string::npos) << log;
    // The success line must be absent, since a read that lacks an option may not report both
    // endings.
    EXPECT_EQ(log.find("옵션취득 처리가 정상적으로"), std::string::npos) << log;
}

// The device holds round 359. A server at 359 has nothing to offer, one at 361 has two more
// rounds, and one at 300 is behind the device, which counts as a failed check although 300 is
// still handed back as the newest round.
TEST_F(UpdateTest, CheckComparesTheNewestRoundWithTheDevice) {
    struct Case {
        int newest;
        CheckResult expected;
    } cases[] = {{359, CheckUpToDate}, {361, CheckNewRounds}, {300, CheckFailed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newest);
        StartServer(c.newest);
        // Both sources are asked in turn, because each has its own address for the newest page and
        // the verdict may not depend on which one is chosen.
        for (int source : {0, 1}) {
            SelectSource(source);
            // No round is -1, so the comparisons below prove that the check wrote both outputs,
            // even when its result is a failure.
            int newest = -1, device = -1;
            EXPECT_EQ(CLottoDataUpdater(StoredSourceChoice()).CheckUpdate(&newest, &device), c.expected);
            EXPECT_EQ(newest, c.newest);
            EXPECT_EQ(device, 359);
        }
        EXPECT_TRUE(TempFolderEmpty());
    }
    // The first round offered is the device's plus one. With 359 on the device, a newest round of
    // 360 gives a single number, while 362 gives the range 360 ~ 362.
    EXPECT_EQ(CheckResultText(CheckNewRounds, 360, 359, u""), u"360회차의 정보를 업데이트 할 수 있습니다.");
    EXPECT_EQ(CheckResultText(CheckNewRounds, 362, 359, u""), u"360 ~ 362회차의 정보를 업데이트 할 수 있습니다.");
    EXPECT_EQ(CheckResultText(CheckUpToDate, 359, 359, u"2009년 10월 17일"),
              u"이미 최신정보로 업데이트되어 있습니다.\r\n2009년 10월 17일 359회차");
}

TEST_F(UpdateTest, BothSourcesRequestTheirOwnAddressesAndStoreThePageAsReceived) {
    const UpdatePages pages = PagesUpTo(1238);
    std::string served;
    // The handler keeps the body of its latest answer, found four characters past the start of the
    // blank line that ends the headers. Each comparison with it has to come before the next
    // request replaces it.
    RawHttpServer raw([&](const std::string& target, const std::string&) {
        RawAnswer a = PageAnswer(pages, target);
        served = a.bytes.substr(a.bytes.find("\r\n\r\n") + 4);
        return a;
    });
    PointSourcesAt(raw.Base());
    // A longer page of a round before is written over whole.
    TempInstall::writeFile(install.nativePath(u"Temp\\tmp.ltf"), std::string(64 * 1024, 'x'));
    EXPECT_EQ(DownloadResultPage(412, 1), DownloadOk);
    EXPECT_EQ(TempInstall::readFile(install.nativePath(u"Temp\\tmp.ltf")), served);
    // The store page has a file of its own, so fetching it leaves the result page of the same
    // round in place.
    EXPECT_EQ(DownloadStorePage(412, 1), DownloadOk);
    EXPECT_EQ(TempInstall::readFile(install.nativePath(u"Temp\\tmpd.ltf")), served);
    EXPECT_EQ(DownloadResultPage(412, 0), DownloadOk);
    EXPECT_EQ(DownloadStorePage(412, 0), DownloadOk);
    // Round 0 asks for the newest result: source 0 then leaves out the round parameter, and source
    // 1 fetches last.htm.
    EXPECT_EQ(DownloadResultPage(0, 0), DownloadOk);
    EXPECT_EQ(DownloadResultPage(0, 1), DownloadOk);
    EXPECT_TRUE(SendUsageNotice());

    std::vector<std::string> lines;
    // Only the request line, up to the first line break, is compared, so the headers sent with it
    // are free to change.
    for (const std::string& r : raw.Requests()) lines.push_back(r.substr(0, r.find("\r\n")));
    // Both values depend on the machine running the test, so the expected address is built with
    // the same calls instead of fixed text.
    const std::string oem = platform::ToUtf8(EncodeQueryValue(platform::GetOemInfo()));
    const std::string type = platform::ToUtf8(EncodeQueryValue(platform::GetPlatformType()));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "GET /Orvek/Update/412/412.htm HTTP/1.1",
                         "GET /Orvek/Update/412/412s.htm HTTP/1.1",
                         "GET /Confirm/number.asp?sltSeq=412 HTTP/1.1",
                         "GET /Confirm/guide_top_store.asp?POS=0&sltDRWNO=412 HTTP/1.1",
                         "GET /Confirm/number.asp HTTP/1.1",
                         "GET /Orvek/Update/last.htm HTTP/1.1",
                         "GET /Orvek/update.php?oem=" + oem + "&platform=" + type + " HTTP/1.1",
                     }));
    const std::string log = Log();
    EXPECT_NE(log.find("Orvek데이터 다운로드를 시작합니다.[412회차][제2서버]"), std::string::npos);
    EXPECT_NE(log.find("Orvek데이터 다운로드를 시작합니다.[412회차][제1서버]"), std::string::npos);
    // The usage notice's own lines end with the logger's line break only: no empty line.
    const std::string noticeUrl = raw.Base() + "/Orvek/update.php?oem=" + oem + "&platform=" + type;
    for (const std::string& line :
         {platform::ToUtf8(platform::GetOemInfo()), platform::ToUtf8(platform::GetPlatformType()), noticeUrl,
          std::string("InternetConnection")}) {
        SCOPED_TRACE(line);
        // The "] " in front ties the match to the start of a message. The second search would hit
        // if the message brought a line break in addition to the logger's.
        EXPECT_NE(log.find("] " + line + "\n"), std::string::npos);
        EXPECT_EQ(log.find("] " + line + "\n\n"), std::string::npos);
    }
}

// Pages asked for ahead go out in their order, one connection after the other, and each is
// stored as it came over the page before, a longer one cut away behind it; a failed one
// leaves no page file, and the next one makes it again.
TEST_F(UpdateTest, PagesAskedForAheadAreStoredEachOverTheOneBefore) {
    // The lengths are chosen for the overwriting: 3000 bytes, then 100, so leftovers of the longer
    // page would show. Round 502 announces 80 bytes but delivers 10, and 503 proves that the
    // failure does not spread to the next page.
    const std::map<std::string, RawAnswer> answers = {
        {"/Orvek/Update/500/500.htm", RawHttpServer::Ok(std::string(3000, 'a'))},
        {"/Orvek/Update/501/501.htm", RawHttpServer::Ok(std::string(100, 'b'))},
        {"/Orvek/Update/502/502.htm", RawHttpServer::Short(std::string(80, 'c'), 10)},
        {"/Orvek/Update/503/503.htm", RawHttpServer::Ok(std::string(50, 'd'))},
    };
    // Addresses not in the table, here the store pages, get a good answer, so they cannot disturb
    // the result pages under test.
    RawHttpServer raw([&](const std::string& target, const std::string&) {
        const auto it = answers.find(target);
        return it != answers.end() ? it->second : RawHttpServer::Ok("stores");
    });
    PointSourcesAt(raw.Base());
    const std::string file = install.nativePath(u"Temp\\tmp.ltf");
    TempInstall::writeFile(file, std::string(64 * 1024, 'x'));

    PagesAhead ahead(1, 1);
    // The rounds are queued in the same order in which the loop below takes them.
    for (int round = 500; round <= 503; ++round) ahead.Add(round);
    const struct {
        int round;
        DownloadResult code;
        std::string stored;  // empty: no page file
    } cases[] = {
        {500, DownloadOk, std::string(3000, 'a')},
        {501, DownloadOk, std::string(100, 'b')},
        {502, DownloadShortBody, ""},
        {503, DownloadOk, std::string(50, 'd')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.round);
        std::string body;
        // The page is taken through the queue. After a failure the body must be empty as well as
        // the file gone, so a caller cannot go on to parse the part that did arrive.
        EXPECT_EQ(DownloadResultPage(c.round, 1, &body, 0, &ahead), c.code);
        EXPECT_EQ(body, c.stored);
        if (c.stored.empty()) EXPECT_FALSE(fs::exists(file));
        else EXPECT_EQ(TempInstall::readFile(file), c.stored);
    }
    std::vector<std::string> lines;
    for (const std::string& r : raw.Requests()) lines.push_back(r.substr(0, r.find(" HTTP/")));
    // Two requests for each of rounds 500 to 502 and one for 503 make seven. The store page of 503
    // may or may not have been requested by now, so later entries are cut off. The size check
    // comes first because resize would otherwise pad a short list with empty strings.
    ASSERT_GE(lines.size(), 7u);
    lines.resize(7);
    EXPECT_EQ(lines, (std::vector<std::string>{"GET /Orvek/Update/500/500.htm", "GET /Orvek/Update/500/500s.htm",
                                               "GET /Orvek/Update/501/501.htm", "GET /Orvek/Update/501/501s.htm",
                                               "GET /Orvek/Update/502/502.htm", "GET /Orvek/Update/502/502s.htm",
                                               "GET /Orvek/Update/503/503.htm"}));
}

// A question mark and a dot pass unchanged, a space becomes %20 and not a plus sign, and the
// characters that would split or end a query are escaped. Other text is escaped byte by byte in
// UTF-8, so one Hangul syllable gives three groups.
TEST(UsageNoticeAddress, EncodesOnlyWhatAQueryValueCannotCarry) {
    EXPECT_EQ(EncodeQueryValue(u"???"), u"???");
    EXPECT_EQ(EncodeQueryValue(u"Orvek Handheld 2.0"), u"Orvek%20Handheld%202.0");
    EXPECT_EQ(EncodeQueryValue(u"a&b=c#d+e%"), u"a%26b%3Dc%23d%2Be%25");
    EXPECT_EQ(EncodeQueryValue(u"한"), u"%ED%95%9C");
}

// Nothing listens on the chosen port, so connecting fails straight away. The newest round must
// come back as 0 and not the -1 put in, which shows that the check resets it before it fails.
TEST_F(UpdateTest, UnreachableSourceGivesNoConnection) {
    PointSourcesAt("http://127.0.0.1:" + std::to_string(UnusedLocalPort()));
    const HistorySnapshot before = Snapshot();
    int newest = -1, device = -1;
    EXPECT_EQ(CLottoDataUpdater(StoredSourceChoice()).CheckUpdate(&newest, &device), CheckNoConnection);
    EXPECT_EQ(newest, 0);
    EXPECT_NE(Log().find("인터넷 접속에 실패했습니다."), std::string::npos);
    EXPECT_FALSE(SendUsageNotice());
    EXPECT_TRUE(TempFolderEmpty());
    EXPECT_EQ(Snapshot(), before);
}

// Bad answers, each once on the newest-result page (the check) and once on a page of the
// update itself (round 361's result or store page).
TEST_F(UpdateTest, BadAnswersFailWithTheirCodeAndChangeNothing) {
    const UpdatePages pages = PagesUpTo(361);
    // Facts are indexed by round minus one, so entry 360 is round 361.
    const std::u16string resultText = UpdatePages::ResultPageText(AllFacts()[360]);
    // The store page case needs a round that has first prize winners. Without any, the detail
    // record is simply left empty, as the test for round 289 shows, and a bad store page would not
    // have to fail.
    ASSERT_GE(AllFacts()[360].winners[0], 1);
    const std::string result = platform::WideToAnsi(resultText);
    // Swaps the first match in the page text and converts the result to the encoding the pages are
    // served in. If the text to replace is not there, the expectation fails, because the case
    // would otherwise serve a good page unnoticed.
    auto replaced = [](std::u16string text, std::u16string_view from, std::u16string_view to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::u16string::npos);
        if (at != std::u16string::npos) text.replace(at, from.size(), to);
        return platform::WideToAnsi(text);
    };

    // The check column applies to the newest-result page, the code column to the direct call for
    // round 361, and the log line to both. Turning the plus sign image into a ball image makes
    // eight numbers where seven fit, hence 8/7 in the log. An announced length of 2 * 1024 * 1024
    // is 2097152, and the log names one byte more.
    struct Case {
        const char* name;
        bool storePage;
        RawAnswer answer;
        DownloadResult code;
        CheckResult check;
        std::string logLine;
    } cases[] = {
        {"body shorter than announced", false, RawHttpServer::Short(result, 100), DownloadShortBody, CheckFailed,
         "Orvek데이터 다운로드에 실패했습니다.[100/" + std::to_string(result.size()) + "Byte]"},
        {"no Content-Length", false, RawHttpServer::WithoutLength(result), DownloadParseFailed, CheckFailed,
         "Orvek임시데이터 분석처리에 실패했습니다."},
        {"no round marker", false, RawHttpServer::Ok(replaced(resultText, u"txt_je.gif", u"txt_ja.gif")),
         DownloadParseFailed, CheckFailed, "Orvek임시데이터 분석처리에 실패했습니다."},
        {"eight numbered balls", false, RawHttpServer::Ok(replaced(resultText, u"splus.gif", u"s07.gif")),
         DownloadParseFailed, CheckFailed, "Lotto번호 갯수가 많습니다.[361회차 (8/7)]"},
        {"wrong encoding", false, RawHttpServer::Ok(platform::ToUtf8(resultText)), DownloadParseFailed, CheckFailed,
         "Orvek임시데이터 분석처리에 실패했습니다."},
        {"announced length over the cap", false, RawHttpServer::Announcing(2 * 1024 * 1024, result), DownloadNoMemory,
         CheckFailed, "메모리공간 확보에 실패했습니다.[2097153Byte]"},
        {"never answers", false, RawAnswer{"", true}, DownloadNoConnection, CheckNoConnection,
         "인터넷 접속에 실패했습니다."},
        {"empty store page", true, RawHttpServer::Ok(""), DownloadParseFailed, CheckFailed,
         "Orvek임시데이터 분석처리에 실패했습니다."},
    };

    const HistorySnapshot before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changed between requests by this thread, read by the server's thread.
        std::mutex faultMutex;
        std::string faultTargetValue;
        auto setFault = [&](const std::string& target) {
            std::lock_guard<std::mutex> lock(faultMutex);
            faultTargetValue = target;
        };
        RawHttpServer raw([&](const std::string& target, const std::string&) {
            // Only the chosen address gets the bad answer. All others are served normally, so a
            // failure can be traced to that single page.
            std::lock_guard<std::mutex> lock(faultMutex);
            return target == faultTargetValue ? c.answer : PageAnswer(pages, target);
        });
        PointSourcesAt(raw.Base());
        SelectSource(1);

        // The check never reads a store page, so that case starts with the update itself.
        if (!c.storePage) {
            setFault("/Orvek/Update/last.htm");
            install.clearLog();
            int newest = -1, device = -1;
            EXPECT_EQ(CLottoDataUpdater(StoredSourceChoice()).CheckUpdate(&newest, &device), c.check);
            EXPECT_NE(Log().find(c.logLine), std::string::npos) << Log();
            EXPECT_TRUE(TempFolderEmpty());
            EXPECT_EQ(Snapshot(), before);
        }

        // Moving the fault away from last.htm lets the check succeed again. Round 360 can then be
        // fetched whole before 361 fails, which makes the unchanged snapshot at the end cover a
        // round that had already arrived.
        setFault(c.storePage ? "/Orvek/Update/361/361s.htm" : "/Orvek/Update/361/361.htm");
        {
            CLottoDataUpdater updater(StoredSourceChoice());
            DrawRecord record;
            DrawDetailRecord detail;
            // A full run reports no more than a failure notice, so the exact code is taken from a
            // direct call.
            const DownloadResult code =
                c.storePage ? updater.StoreSetup(361, static_cast<int>(AllFacts()[360].winners[0]), &detail)
                            : updater.ResultSetup(361, &record);
            EXPECT_EQ(code, c.code);
            // Clears what the direct call left, so the empty folder found after the run is the
            // run's own doing.
            updater.EmptyTempFolder();
        }
        install.clearLog();
        const UpdateRun run = RunUpdate();
        EXPECT_EQ(run.check, CheckNewRounds);
        EXPECT_EQ(run.end, UpdateNoticeFailure);
        EXPECT_NE(Log().find(c.logLine), std::string::npos) << Log();
        EXPECT_TRUE(TempFolderEmpty());
        EXPECT_TRUE(TempInfoFilesGone());
        EXPECT_EQ(Snapshot(), before);
    }
}

// The stop is requested from inside a notice, that is, while round 362 is being worked on, which
// fixes the point of the stop without any timing.
TEST_F(UpdateTest, StopFlagAbandonsTheRoundUnderWayAndDiscardsTheFetchedRounds) {
    StartServer(365);
    SelectSource(1);
    const HistorySnapshot before = Snapshot();
    // The size is read when the stop notice arrives, because the temporary files are gone once the
    // run has returned.
    LONG tmpSizeAtStop = -1;
    const UpdateRun run = RunUpdate([&](const NoticeLog::Entry& e) {
        if (e.notice == UpdateNoticeText && e.text == u"제 362 회차의 정보를 업데이트 중...") StopFetch();
        if (e.notice == UpdateNoticeStop)
            tmpSizeAtStop = KB_GetFileSize(install.devicePath(u"Data\\System\\stcs.tmp").c_str());
    });
    EXPECT_EQ(run.end, UpdateNoticeStop);
    // Two whole rounds of three steps each, round 362 up to its fetch, then the stop
    // notice; round 362 never reaches its last step.
    std::vector<UpdateNotice> kinds;
    for (const auto& e : run.notices.entries) kinds.push_back(e.notice);
    std::vector<UpdateNotice> expected;
    for (int round = 360; round <= 361; ++round)
        expected.insert(expected.end(), {UpdateNoticeStep, UpdateNoticeText, UpdateNoticeStep, UpdateNoticeStep});
    // A whole round gives step, text, step, step. Round 362 gives its first three notices, and the
    // stop notice takes the place of the last step.
    expected.insert(expected.end(), {UpdateNoticeStep, UpdateNoticeText, UpdateNoticeStep, UpdateNoticeStop});
    EXPECT_EQ(kinds, expected);
    // The temporary file already had content at the stop, so the test covers fetched data being
    // thrown away and not merely data that was never written.
    EXPECT_GE(tmpSizeAtStop, 2 * 14);
    EXPECT_TRUE(TempInfoFilesGone());
    EXPECT_TRUE(TempFolderEmpty());
    EXPECT_EQ(Snapshot(), before);

    // Set during the last round, it is abandoned too.
    const UpdateRun last = RunUpdate([&](const NoticeLog::Entry& e) {
        // Rounds 360 to 364 are complete by this notice, yet they are dropped along with 365: a
        // stopped run keeps either everything or nothing.
        if (e.notice == UpdateNoticeText && e.text == u"제 365 회차의 정보를 업데이트 중...") StopFetch();
    });
    EXPECT_EQ(last.end, UpdateNoticeStop);
    EXPECT_EQ(Snapshot(), before);
}

// A stop while a page is on its way from a server that takes the connection and never
// answers, or answers only after seconds: the transfer is ended, so the fetch ends at once
// with nothing kept. One connection and several.
TEST_F(UpdateTest, StopEndsTheTransferUnderWayAgainstASlowOrFrozenServer) {
    const UpdatePages pages = PagesUpTo(370);
    // Page and idle limits of a minute lie far above the one second allowed below, so a fetch that
    // ends in time can only have ended through the stop.
    platform::SetHttpLimits(
        {.connectTimeoutMs = 2000, .pageTimeoutMs = 60000, .maxLength = 1024 * 1024, .idleTimeoutMs = 60000});
    const HistorySnapshot before = Snapshot();
    // Asks a started fetch to stop after a moment; how long it took to end.
    const auto stopTook = [](UpdateFetchJob& fetch) {
        // The pause lets a request get under way first. The clock then covers both the stop
        // request and the join, so the time includes the worker's own ending.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto stopped = std::chrono::steady_clock::now();
        fetch.RequestStop();
        fetch.Join();
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - stopped).count());
    };
    for (const bool frozen : {false, true})
        for (const int connections : {1, 4}) {
            SCOPED_TRACE(std::string(frozen ? "frozen " : "slow ") + std::to_string(connections));
            // Declared before the server, so it is destroyed after the server whose handler reads
            // it.
            std::atomic<bool> release{false};
            RawHttpServer faulty([&](const std::string& target, const std::string&) {
                if (frozen) return RawAnswer{"", true};
                // The slow server waits up to 300 times 10 ms, about three seconds, and then sends
                // a good page. That is longer than the limit for the stop, so waiting for the
                // answer would fail the test.
                for (int i = 0; i < 300 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return PageAnswer(pages, target);
            });
            PointSourcesAt(faulty.Base());
            UpdateFetchJob fetch(StoredSourceChoice(), 359, 370, connections);
            NoticeLog notices;
            ASSERT_TRUE(fetch.Start(&notices));
            const long long took = stopTook(fetch);
            std::printf("%s server, %d connection(s): fetch ended %lld ms after the stop\n", frozen ? "frozen" : "slow",
                        connections, took);
            EXPECT_EQ(fetch.End(), JobEnd::Stopped);
            EXPECT_LT(took, 1000);
            EXPECT_EQ(notices.Last(), UpdateNoticeStop);
            EXPECT_TRUE(TempInfoFilesGone());
            EXPECT_TRUE(TempFolderEmpty());
            EXPECT_EQ(Snapshot(), before);
            // Lets a handler still in its wait leave early instead of sleeping out its three
            // seconds.
            release = true;
        }

    // The results services read directly: a stop also ends the wait between their
    // requests and their retries.
    RawHttpServer silent([](const std::string&, const std::string&) { return RawAnswer{"", true}; });
    // The direct source takes its base addresses from the environment, so both have to be set
    // before the fetch starts. They are removed at the end so that later tests in this process do
    // not inherit them.
    setenv("ORVEK_OPERATOR_BASE", silent.Base().c_str(), 1);
    setenv("ORVEK_MIRROR_BASE", silent.Base().c_str(), 1);
    {
        UpdateFetchJob fetch(UpdateSourceChoice{UpdateSourceDirect}, 359, 362);
        NoticeLog notices;
        ASSERT_TRUE(fetch.Start(&notices));
        const long long took = stopTook(fetch);
        std::printf("frozen results services: fetch ended %lld ms after the stop\n", took);
        EXPECT_EQ(fetch.End(), JobEnd::Stopped);
        EXPECT_LT(took, 1000);
        EXPECT_TRUE(TempInfoFilesGone());
        EXPECT_EQ(Snapshot(), before);
    }
    unsetenv("ORVEK_OPERATOR_BASE");
    unsetenv("ORVEK_MIRROR_BASE");
}

// With the history cut at 254 and the server at 265, rounds 255 to 265 are new: eleven rounds,
// with one text and three steps each, so 33 steps. Detail records begin with round 262, which
// leaves four of them.
TEST_F(UpdateTest, RoundsAroundTheFirstDetailRoundAppendElevenElevenAndFourRecords) {
    InstallHistoryUpTo(254);
    StartServer(265);
    SelectSource(0);
    const HistorySnapshot before = Snapshot();
    const UpdateRun run = RunUpdate();
    ASSERT_EQ(run.check, CheckNewRounds);
    ASSERT_EQ(run.end, UpdateNoticeDone);
    EXPECT_EQ(run.notices.Count(UpdateNoticeText), 11);
    EXPECT_EQ(run.notices.Count(UpdateNoticeStep), 33);
    EXPECT_TRUE(run.fileUpdate);
    EXPECT_TRUE(run.settingsUpdate);

    const HistorySnapshot after = Snapshot();
    const HistoryFileBytes added = Built(255, 265);
    // Comparing with the old bytes plus the new ones proves two things at once: the earlier
    // records are unchanged, and the additions are complete and in order.
    EXPECT_EQ(after.stcs, before.stcs + Bytes(added.statistics));
    EXPECT_EQ(after.info, before.info + Bytes(added.info));
    EXPECT_EQ(before.infod.size(), 0u);
    std::string detail;
    for (int round = 262; round <= 265; ++round) detail += ServedDetailRecord(round);
    EXPECT_EQ(after.infod, detail);
    // Entry 264 is round 265, the last one added. The settings must describe that round: six
    // numbers and the bonus, two digits each, separated by commas, and its draw date.
    const DrawFacts& f = AllFacts()[264];
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "%02d,%02d,%02d,%02d,%02d,%02d,%02d", f.numbers[0], f.numbers[1],
                  f.numbers[2], f.numbers[3], f.numbers[4], f.numbers[5], f.bonus);
    EXPECT_EQ(after.curRound, 265u);
    EXPECT_EQ(after.curLottoNumber, platform::FromUtf8(numbers));
    EXPECT_EQ(after.curLotteryDate, FormatDrawDate(f.year, f.month, f.day));
    EXPECT_TRUE(TempInfoFilesGone());
    EXPECT_TRUE(TempFolderEmpty());

    int newest = 0, device = 0;
    // A second check against the same server must find nothing new, which shows that the device
    // round now comes from the updated history.
    EXPECT_EQ(CLottoDataUpdater(StoredSourceChoice()).CheckUpdate(&newest, &device), CheckUpToDate);
}

TEST_F(UpdateTest, RoundWithoutFirstPrizeWinnersAppendsAnEmptyDetailRecord) {
    InstallHistoryUpTo(288);
    StartServer(289);
    // The test rests on round 289 having no first prize winner, so it stops here if the facts say
    // otherwise.
    ASSERT_EQ(AllFacts()[288].winners[0], 0);
    const std::string infodBefore = Snapshot().infod;
    const UpdateRun run = RunUpdate();
    ASSERT_EQ(run.end, UpdateNoticeDone);
    ASSERT_TRUE(run.fileUpdate);
    // The detail file still grows by one whole record, filled with zeros, instead of skipping the
    // round.
    EXPECT_EQ(Snapshot().infod, infodBefore + std::string(kDrawDetailRecordSize, '\0'));
    EXPECT_NE(Log().find("Orvek데이터 다운로드를 시작합니다.[289회차]"), std::string::npos);
}

}  // namespace
