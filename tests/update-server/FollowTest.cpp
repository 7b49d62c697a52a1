// Our update server following the two results services (fakes serving recorded answers of
// rounds 1239-1245): what it appends, what it refuses, what it serves and exports, and the
// program's view of the services (orvek-cli sources).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "FakeUpstream.h"
#include "Follower.h"
#include "PageExport.h"
#include "ServingFixture.h"
#include "UpdateServer.h"
#include "platform/CodePage.h"
#include "store/DrawRecords.h"
#include "support/TempInstall.h"
#include "update/DirectResults.h"
#include "update/PageParser.h"
#include "update/UpstreamJson.h"

// Runs the follower against two fake results services on local ports and checks the CSV files,
// pages and log lines it leaves behind. The fixture copies the shipped CSVs into a scratch
// directory and points the upstream base addresses at the fakes. A test then makes a follower,
// calls FollowOnce and compares the files with the old text plus recorded rows. The in-process
// address settings do not reach child processes, so tests that start the command line program or
// the server pass the addresses by option or environment variable. environ hands this process's
// environment to the spawned server.
extern char** environ;

namespace fs = std::filesystem;
using serving::FakeUpstream;

namespace {

// Holds the fakes' recorded answers, the CSV rows expected for the new rounds and the samples of
// round 1238, so replacing a recording means replacing its rows as well.
const std::string kAnswers = std::string(ORVEK_SOURCE_DIR) + "/tests/data/upstream";

std::string ReadText(const std::string& path) { return TempInstall::readFile(path); }

// Replaces the whole file. Binary mode keeps the bytes as given, which matters because the tests
// compare complete file texts. Loops use it to put the CSVs back to round 1238 between runs.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The log gathers lines from each follower a test makes, so a test that checks one follower's
// lines exactly clears it first.
class FollowTest : public ::testing::Test {
protected:
    // The order matters: the CSVs are copied and remembered before a follower can append to them,
    // and the fakes are started before their addresses are read. A failed ASSERT here skips the
    // test body, but TearDown still runs.
    void SetUp() override {
        setenv("ORVEK_UPSTREAM_INTERVAL_MS", "0", 1);
        draws = scratch.path() + "/draws.csv";
        stores = scratch.path() + "/stores.csv";
        fs::copy_file(std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv", draws);
        fs::copy_file(std::string(ORVEK_SOURCE_DIR) + "/data/stores.csv", stores);
        oldDraws = ReadText(draws);
        oldStores = ReadText(stores);
        ASSERT_TRUE(op.Start());
        mi.Start();
        SetUpstreamBaseAddress(UpstreamKind::Operator, op.BaseAddress());
        SetUpstreamBaseAddress(UpstreamKind::Mirror, mi.BaseAddress());
    }
    // The base addresses and the environment variable belong to the whole process, so they would
    // carry over into later tests if they were not put back here.
    void TearDown() override {
        SetUpstreamBaseAddress(UpstreamKind::Operator, "");
        SetUpstreamBaseAddress(UpstreamKind::Mirror, "");
        unsetenv("ORVEK_UPSTREAM_INTERVAL_MS");
    }

    // Builds a follower on the scratch CSVs and loads it. The log callback captures the fixture,
    // so the follower must not outlive it. A failed Load is recorded as a test failure, yet the
    // follower is still returned, because a function with a return value cannot use ASSERT.
    std::unique_ptr<Follower> MakeFollower(std::vector<UpstreamKind> kinds = {UpstreamKind::Operator,
                                                                             UpstreamKind::Mirror},
                                           const std::string& exportDir = "") {
        Follower::Options o;
        o.draws = draws;
        o.stores = stores;
        o.follow = std::move(kinds);
        o.exportDir = exportDir;
        o.log = [this](const std::string& line) { log += line + "\n"; };
        auto f = std::make_unique<Follower>(std::move(o));
        std::string error;
        EXPECT_TRUE(f->Load(&error)) << error;
        return f;
    }
    // The CSV files as they were, followed by the recorded rows of rounds 1239 up to `last`.
    std::string ExpectedDraws(int last) const { return oldDraws + RecordedRows("draws", last); }
    std::string ExpectedStores(int last) const { return oldStores + RecordedRows("stores", last); }
    // atoi reads the round number at the start of a row and stops at the first character that is
    // not a digit. With last = 1241 the rows of 1239, 1240 and 1241 are kept. getline drops the
    // newline, so it is added back for the byte comparison.
    static std::string RecordedRows(const std::string& which, int last) {
        std::istringstream in(ReadText(kAnswers + "/" + which + "-1239-1245.csv"));
        std::string out;
        for (std::string line; std::getline(in, line);)
            if (std::atoi(line.c_str()) <= last) out += line + "\n";
        return out;
    }
    // The request path under which the operator fake looks up a round's result. It has to match
    // the follower's request exactly, or a substituted answer would not be served.
    static std::string OperatorTarget(int round) {
        return "/lt645/selectPstLt645Info.do?srchLtEpsd=" + std::to_string(round);
    }

    // Members are destroyed in reverse order, so the fakes go first and the scratch directory
    // holding the CSVs goes last.
    ScratchDir scratch;
    std::string draws, stores, oldDraws, oldStores, log;
    FakeUpstream op{FakeUpstream::Kind::Operator, kAnswers};
    FakeUpstream mi{FakeUpstream::Kind::Mirror, kAnswers};
};

// Pages of every round from a CSV text pair, as our server answers them.
UpdatePages PagesOf(const std::string& drawsText, const std::string& storesText) {
    std::vector<DrawFacts> facts;
    StoreFactsByRound stores;
    std::string error;
    EXPECT_TRUE(ParseDrawCsv(drawsText, &facts, &error)) << error;
    EXPECT_TRUE(ParseStoreCsv(storesText, &stores, &error)) << error;
    UpdatePages pages;
    EXPECT_TRUE(pages.Load(std::move(facts), std::move(stores), 0, &error)) << error;
    return pages;
}

TEST_F(FollowTest, AppendsExactlyTheAgreedRoundsAndServesThePagesACsvOfThemMakes) {
    auto follower = MakeFollower();
    // Seven is the count of rounds 1239 to 1245, both included.
    EXPECT_EQ(follower->FollowOnce(std::time(nullptr)), 7);
    EXPECT_EQ(ReadText(draws), ExpectedDraws(1245));
    EXPECT_EQ(ReadText(stores), ExpectedStores(1245));
    EXPECT_NE(log.find("appended rounds 1239 to 1245"), std::string::npos) << log;
    EXPECT_EQ(follower->FollowOnce(std::time(nullptr)), 0);  // nothing newer
    EXPECT_EQ(ReadText(draws), ExpectedDraws(1245));

    UpdatePages served;
    std::string error;
    ASSERT_TRUE(follower->BuildPages(&served, &error)) << error;
    const UpdatePages reference = PagesOf(ExpectedDraws(1245), ExpectedStores(1245));
    // Narrows the comparison to the pages that following changes: "/124" matches rounds 1240 to
    // 1245 (and the old round 124), "/1239" the first new round, and "last" the page of the newest
    // round.
    for (const std::string& path : reference.PageTreePaths())
        if (path.find("/124") != std::string::npos || path.find("/1239") != std::string::npos ||
            path.find("last") != std::string::npos)
            EXPECT_EQ(Expected(served, path).body, Expected(reference, path).body) << path;

    // A fresh install brought to 1245 through our server serving what was followed, and through
    // the program's direct source.
    UpdateServer server(PagesOf(oldDraws, oldStores));
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
    // The server starts with the pages up to 1238 and gets the new ones while it is running, so
    // this also covers the swap on a live server. served is moved from here and must not be used
    // afterwards.
    server.ReplacePages(std::move(served));
    TempInstall install;
    install.installShippedHistory();
    install.installCli();
    const std::string env = "ORVEK_UPDATE_SERVER=" + server.BaseAddress();
    ASSERT_EQ(install.runCli("status", env).exitCode, 0);
    const TempInstall::CliResult r = install.runCli("update --server 1", env);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // The file holds one record of fixed size per round, so its size proves that 1245 rounds are
    // stored without a gap or an extra record.
    EXPECT_EQ(TempInstall::readFile(install.nativePath(u"Data\\System\\info.lif")).size(), 1245 * kDrawRecordSize);
    EXPECT_NE(install.runCli("history 1245 1245", env).out.find("1245"), std::string::npos);

    // And through the program's direct source, from the same history at 1238: the same files.
    UpdateServer old(PagesOf(oldDraws, oldStores));
    ASSERT_TRUE(old.Start("127.0.0.1", 0, &error)) << error;
    TempInstall direct;
    direct.installShippedHistory();
    direct.installCli();
    const std::string oldEnv = "ORVEK_UPDATE_SERVER=" + old.BaseAddress();
    // Source 1 is a server still at 1238, which brings this install to the same starting point.
    // The rounds from 1239 on can then only come from source 2, the direct one.
    ASSERT_EQ(direct.runCli("status", oldEnv).exitCode, 0);
    ASSERT_EQ(direct.runCli("update --server 1", oldEnv).exitCode, 0);
    const TempInstall::CliResult d =
        direct.runCli("update --server 2 --mirror-base " + mi.BaseAddress(),
                      "ORVEK_UPSTREAM_INTERVAL_MS=0 ORVEK_OPERATOR_BASE=" + op.BaseAddress());
    EXPECT_EQ(d.exitCode, 0) << d.out << d.err;
    EXPECT_NE(d.out.find("1245회차"), std::string::npos) << d.out;
    // Compares the files byte for byte, so the two installs must agree on record layout and
    // content and not just on the newest round.
    for (const char16_t* file : {u"Data\\System\\stcs.lif", u"Data\\System\\info.lif", u"Data\\System\\infod.lif"})
        EXPECT_EQ(TempInstall::readFile(direct.nativePath(file)), TempInstall::readFile(install.nativePath(file)));
    // Honest about who asks.
    EXPECT_EQ(op.LastUserAgent().rfind("Orvek/1.0.1.0 ", 0), 0u) << op.LastUserAgent();
}

// Every broken answer for round 1239 is refused with its message and nothing is appended.
TEST_F(FollowTest, ABrokenOrHostileAnswerHoldsTheRoundBackNamingUpstreamRoundAndField) {
    const std::string good = op.RecordedResult(1239);
    // Makes a broken answer from the good one by changing the first occurrence of a text. If the
    // text is not in the recording, the EXPECT names it and replace then throws, so a case cannot
    // silently run with an unchanged answer.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    // said is the log text a refusal must contain; a null said marks an answer that must be
    // accepted. For the repeated number, tm2WnNo becomes 2 while tm1WnNo is already 2. The date
    // case moves the draw one day on, from Saturday to Sunday.
    struct Case {
        const char* what;
        std::string body;
        const char* type;
        const char* said;
    } cases[] = {
        {"an HTML page", "<html><body>점검 중입니다</body></html>", "text/html", "운영사 결과 1239회: 응답 JSON 아님"},
        {"truncated JSON", good.substr(0, good.size() / 2), "application/json", "운영사 결과 1239회: 응답 JSON 형식 아님"},
        {"a wrong round", op.RecordedResult(1245), "application/json", "운영사 결과 1239회: ltEpsd 1245: 요청한 1239회가 아님"},
        {"an empty list", R"({"resultCode":null,"resultMessage":null,"data":{"list":[]}})", "application/json",
         "운영사 결과 1239회: 목록 비어 있음"},
        {"46", with("\"tm6WnNo\": 30", "\"tm6WnNo\": 46"), "application/json", "운영사 결과 1239회: tm6WnNo 46: 1~45 밖"},
        {"a repeated number", with("\"tm2WnNo\": 4", "\"tm2WnNo\": 2"), "application/json",
         "운영사 결과 1239회: tm2WnNo 2: 중복"},
        {"no bonus", with("\"bnsWnNo\": 37,", ""), "application/json", "운영사 결과 1239회: bnsWnNo 없음"},
        {"not a Saturday", with("20260829", "20260830"), "application/json",
         "운영사 결과 1239회: ltRflYmd 2026-08-30: 토요일 아님"},
        {"numbers as text", with("\"tm1WnNo\": 2", "\"tm1WnNo\": \"2\""), "application/json", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An accepted case appends seven rounds, so both files are put back before the next
        // follower loads them.
        WriteText(draws, oldDraws);
        WriteText(stores, oldStores);
        log.clear();
        // Just the operator's answer for 1239 is replaced; the later rounds stay good. The
        // expected count is still 0, because a round held back also stops those after it, and the
        // CSVs never get a gap.
        op.SetAnswer(OperatorTarget(1239), 200, c.body, c.type);
        auto follower = MakeFollower();
        const int added = follower->FollowOnce(std::time(nullptr));
        if (!c.said) {  // accepted as it is
            EXPECT_EQ(added, 7) << log;
            continue;
        }
        EXPECT_EQ(added, 0);
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        EXPECT_EQ(ReadText(draws), oldDraws);
        EXPECT_EQ(ReadText(stores), oldStores);
    }
}

TEST_F(FollowTest, DisagreeingUpstreamsHoldTheRoundBackAndServeTheRoundsBeforeIt) {
    std::string other = mi.RecordedResult(1242);
    // The searched text is 13 characters long, as is its replacement, so the rest of the JSON
    // stays as recorded and the bonus number is the sole difference.
    other.replace(other.find("\"bonus_no\":22"), 13, "\"bonus_no\":23");
    mi.SetAnswer("/results/1242.json", 200, other);
    auto follower = MakeFollower();
    // Rounds 1239, 1240 and 1241 agree, which makes 3. Rounds 1243 to 1245 agree too but are not
    // appended, since 1242 before them is missing.
    EXPECT_EQ(follower->FollowOnce(std::time(nullptr)), 3);
    EXPECT_EQ(ReadText(draws), ExpectedDraws(1241));
    EXPECT_EQ(ReadText(stores), ExpectedStores(1241));
    EXPECT_NE(log.find("1242회 보류: 운영사와 미러의 결과가 다릅니다(운영사 bnsWnNo 22, 미러 bonus_no 23)"),
              std::string::npos)
        << log;
    UpdatePages pages;
    std::string error;
    ASSERT_TRUE(follower->BuildPages(&pages, &error)) << error;
    EXPECT_EQ(pages.NewestRound(), 1241);
}

TEST_F(FollowTest, OneUpstreamAloneIsSaidAndAnOutageIsLoggedOncePerHour) {
    auto alone = MakeFollower({UpstreamKind::Mirror});
    // The message is already in the log before the first FollowOnce, so it comes from making or
    // loading the follower.
    EXPECT_NE(log.find("following 미러 alone"), std::string::npos) << log;
    EXPECT_EQ(alone->FollowOnce(std::time(nullptr)), 7);

    WriteText(draws, oldDraws);
    WriteText(stores, oldStores);
    // The operator still answers. With both services set to be followed, one of them being down is
    // enough to append nothing.
    mi.Stop();
    log.clear();
    auto follower = MakeFollower();
    const std::time_t t = 1'800'000'000;
    // The time is passed in, so no real waiting is needed. The calls at 0, 600 and 3000 seconds
    // fall within one hour and leave one line; the call at exactly 3600 seconds logs the outage
    // again.
    for (std::time_t at : {t, t + 600, t + 3000}) EXPECT_EQ(follower->FollowOnce(at), 0);
    EXPECT_EQ(log, "orvek-update-server: 미러 최신 회차: 연결 안 됨\n");
    follower->FollowOnce(t + 3600);
    EXPECT_EQ(log, "orvek-update-server: 미러 최신 회차: 연결 안 됨\norvek-update-server: 미러 최신 회차: 연결 안 됨\n");
    EXPECT_EQ(ReadText(draws), oldDraws);
}

TEST(FollowSchedule, SaturdayEveningEveryTenMinutesUntilTheRoundIsThereOtherwiseSixHours) {
    // timegm reads the fields as UTC whatever the machine's time zone, and taking off 9 hours
    // turns Korean time into the real instant: 20:50 in Korea is 11:50 UTC.
    auto kst = [](int y, int mo, int d, int h, int mi) {
        std::tm tm{};
        tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d, tm.tm_hour = h, tm.tm_min = mi;
        return timegm(&tm) - 9 * 3600;
    };
    DrawFacts before;  // newest held: the Saturday before 2026-08-29
    before.year = 2026, before.month = 8, before.day = 22;
    DrawFacts drawn = before;
    drawn.day = 29;
    // newest is a reference, so before and drawn must outlive the table.
    struct Case {
        std::time_t now;
        const DrawFacts& newest;
        std::time_t next;
    } cases[] = {
        {kst(2026, 8, 29, 20, 50), before, kst(2026, 8, 29, 21, 0)},   // Saturday, the draw is due
        {kst(2026, 8, 29, 23, 40), before, kst(2026, 8, 29, 23, 50)},  // still not there
        {kst(2026, 8, 29, 21, 0), drawn, kst(2026, 8, 30, 3, 0)},      // there: back to 6 hours
        {kst(2026, 8, 29, 17, 0), before, kst(2026, 8, 29, 20, 50)},   // not before 20:50
        {kst(2026, 8, 26, 9, 0), before, kst(2026, 8, 26, 15, 0)},     // a Wednesday
    };
    // At 17:00 on Saturday six hours more would be 23:00, past the draw, so the next run is pulled
    // forward to 20:50. On Wednesday at 9:00 nothing is due and the plain six hours give 15:00.
    for (const Case& c : cases) EXPECT_EQ(Follower::NextRun(c.now, c.newest), c.next) << c.now;
}

TEST_F(FollowTest, TheExportedTreeIsSwitchedWholeInOneRename) {
    const std::string tree = scratch.path() + "/pages";
    auto follower = MakeFollower({UpstreamKind::Operator, UpstreamKind::Mirror}, tree);
    // An older tree in place (a small one: only the switch matters here).
    std::string error;
    int written = 0;
    // Puts a tree of five rounds where the follower exports. Round 5 present and round 6 absent
    // show that the later pages come from FollowOnce.
    ASSERT_TRUE(ReplaceExportedTree(PagesUpTo(5), tree, &written, &error)) << error;
    EXPECT_TRUE(fs::exists(tree + "/Orvek/Update/5/5.htm"));
    EXPECT_FALSE(fs::exists(tree + "/Orvek/Update/6/6.htm"));
    EXPECT_EQ(follower->FollowOnce(std::time(nullptr)), 7);
    const UpdatePages reference = PagesOf(ExpectedDraws(1245), ExpectedStores(1245));
    EXPECT_EQ(ReadText(tree + "/Orvek/Update/last.htm"), Expected(reference, "/Orvek/Update/last.htm").body);
    EXPECT_EQ(ReadText(tree + "/Orvek/Update/1245/1245s.htm"), Expected(reference, "/Orvek/Update/1245/1245s.htm").body);
    // Counts the names beginning with "pages" in the scratch directory. The CSVs there do not
    // match, so a count of one means the tree itself and no leftover under a similar name.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(scratch.path())) entries += e.path().filename().string().rfind("pages", 0) == 0;
    EXPECT_EQ(entries, 1);  // no old or half tree beside it
}

// The program's direct source hands the update exactly the records our pages give for the
// same rounds, so the history is the same whichever source brought it.
TEST_F(FollowTest, TheDirectSourceGivesTheRecordsOurPagesGive) {
    const UpdatePages reference = PagesOf(ExpectedDraws(1245), ExpectedStores(1245));
    DirectResults direct;
    int newest = 0;
    ASSERT_EQ(direct.Newest(&newest), DownloadOk);
    EXPECT_EQ(newest, 1245);
    for (int round = 1239; round <= 1245; ++round) {
        SCOPED_TRACE(round);
        DrawRecord record, parsed;
        // parsedDetail starts zeroed, so bytes the page parser leaves alone are zero and not
        // leftover stack content when memcmp compares the whole record.
        DrawDetailRecord detail, parsedDetail{};
        ASSERT_EQ(direct.Round(round, &record), DownloadOk);
        ASSERT_EQ(direct.Stores(round, &detail), DownloadOk);
        const std::string n = std::to_string(round);
        std::u16string text;
        ASSERT_TRUE(ConvertPageBytes(Expected(reference, "/Orvek/Update/" + n + "/" + n + ".htm").body, &text));
        ASSERT_TRUE(ParseResultPage(text, &parsed));
        ASSERT_TRUE(ConvertPageBytes(Expected(reference, "/Orvek/Update/" + n + "/" + n + "s.htm").body, &text));
        // The store page is parsed with the first tier's winner count, which comes from the result
        // page, so that page must be parsed first.
        ASSERT_TRUE(ParseStorePage(text, PageTextToInt(parsed.tiers[0].winners), &parsedDetail));
        EXPECT_EQ(std::memcmp(&record, &parsed, sizeof record), 0);
        EXPECT_EQ(std::memcmp(&detail, &parsedDetail, sizeof detail), 0);
    }
    // A disagreement is no round.
    std::string other = mi.RecordedResult(1239);
    // The mirror now says 38 while the operator still says 37. The direct source must report a
    // failure and not pick one of them.
    other.replace(other.find("\"bonus_no\":37"), 13, "\"bonus_no\":38");
    mi.SetAnswer("/results/1239.json", 200, other);
    DirectResults again;
    DrawRecord record;
    EXPECT_EQ(again.Round(1239, &record), DownloadParseFailed);
}

// The adapters read the services' published shape: round 1238 as they answer it gives the
// facts and stores of our own record.
TEST(UpstreamAdapters, TheRecordedAnswersOfRound1238GiveTheFactsOfTheRecord) {
    const std::string dir = kAnswers + "/samples-1238/";
    // The facts are indexed from 0, so round 1238 is at 1237, while the stores are looked up by
    // the round number itself.
    const DrawFacts& want = AllFacts()[1237];
    const std::vector<StoreFacts>& wantStores = AllStores().at(1238);
    DrawFacts op, mi;
    ASSERT_EQ(ParseOperatorResult(ReadText(dir + "operator-result-1238.json"), &op).shape, UpstreamShape::Ok);
    ASSERT_EQ(ParseMirrorResult(ReadText(dir + "mirror-results-1238.json"), &mi).shape, UpstreamShape::Ok);
    // The operator does not say how the first-prize numbers were chosen.
    DrawFacts withoutChoice = want;
    // Empties the three counts on a copy, so the operator can be compared without them while the
    // mirror is still held to the full record.
    withoutChoice.auto1.reset(), withoutChoice.semi1.reset(), withoutChoice.manual1.reset();
    EXPECT_EQ(DrawCsvLine(op), DrawCsvLine(withoutChoice));
    EXPECT_EQ(DrawCsvLine(mi), DrawCsvLine(want));  // the mirror also tells how the numbers were chosen
    std::vector<StoreFacts> opStores, miStores;
    ASSERT_EQ(ParseOperatorShops(ReadText(dir + "operator-winning-shops-1238.json"), 1238, &opStores).shape,
              UpstreamShape::Ok);
    ASSERT_EQ(ParseMirrorStores(ReadText(dir + "mirror-winning-stores-1238.json"), 1238, &miStores).shape,
              UpstreamShape::Ok);
    // The size is asserted first, because the loop uses the same index into wantStores. Comparing
    // by position also requires both services' stores to come out in the record's order.
    for (const auto* list : {&opStores, &miStores}) {
        ASSERT_EQ(list->size(), wantStores.size());
        for (std::size_t i = 0; i < list->size(); ++i) EXPECT_EQ(StoreCsvLine((*list)[i]), StoreCsvLine(wantStores[i]));
    }
}

TEST_F(FollowTest, SourcesCommandSaysWhichUpstreamIsReachableAndOfTheExpectedShape) {
    UpdateServer ours(PagesOf(oldDraws, oldStores));
    std::string error;
    ASSERT_TRUE(ours.Start("127.0.0.1", 0, &error)) << error;
    TempInstall install;
    install.installShippedHistory();
    install.installCli();
    // Both of our server lines are pointed at the same local server, which holds rounds up to
    // 1238. That is why they report 1238 while the two services report 1245.
    const std::string env = "ORVEK_UPSTREAM_INTERVAL_MS=0 ORVEK_OPERATOR_BASE=" + op.BaseAddress() +
                            " ORVEK_RESULTS_SITE=" + ours.BaseAddress() + " ORVEK_UPDATE_SERVER=" + ours.BaseAddress();
    TempInstall::CliResult r = install.runCli("sources --mirror-base " + mi.BaseAddress(), env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "제1서버\t연결됨\t1238회\t형식 정상\n제2서버\t연결됨\t1238회\t형식 정상\n"
              "운영사\t연결됨\t1245회\t형식 정상\n미러\t연결됨\t1245회\t형식 정상\n");

    // Now the operator answers, but with HTML, while the mirror and our server are stopped. The
    // output must tell a reachable service of the wrong shape from one that cannot be reached.
    op.SetAnswer("/lt645/selectPstLt645Info.do", 200, "<html>점검</html>", "text/html");
    mi.Stop();
    ours.Stop();
    r = install.runCli("sources --mirror-base " + mi.BaseAddress(), env);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out,
              "제1서버\t연결 안 됨\t-\t-\n제2서버\t연결 안 됨\t-\t-\n"
              "운영사\t연결됨\t-\t형식 다름: 운영사 결과 최신 회차: 응답 JSON 아님(HTML 페이지)\n미러\t연결 안 됨\t-\t-\n");
    EXPECT_EQ(install.runCli("sources --mirror-base", env).exitCode, 1);
}

// A kill at any moment of the append leaves each CSV with all its old rows and either none
// or all of the new rounds' rows (scripts/follow-kill.sh does this 100 times).
TEST_F(FollowTest, AKillDuringTheAppendLeavesTheOldOrTheNewFile) {
    // The fixed seed gives the same series of delays in each test run, though where the kill lands
    // still depends on the machine's speed.
    std::mt19937 random(1245);
    const std::string program = UpdateServerProgram();
    for (int run = 0; run < 4; ++run) {
        WriteText(draws, oldDraws);
        WriteText(stores, oldStores);
        std::vector<std::string> args = {program,          "--data", draws, "--stores", stores, "--follow",
                                         "operator,mirror", "--operator-base", op.BaseAddress(), "--mirror-base",
                                         mi.BaseAddress(), "--once"};
        std::vector<char*> argv;
        // argv points into the strings of args, so args must stay alive and unchanged until the
        // spawn. posix_spawn finds the end of the list by the null pointer added below.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
        // Waits from 0 to 39,999 microseconds, so the kill can land before, during or after the
        // append.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        ::kill(pid, SIGKILL);
        // The child is reaped before the files are read, so it can no longer be writing to them.
        // Until then its process id stays reserved, and the kill cannot hit another process even
        // if the child has already ended.
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Each file is judged by itself: new draws beside old stores pass, but a part of the new
        // rows in either file does not.
        const std::string d = ReadText(draws), s = ReadText(stores);
        EXPECT_TRUE(d == oldDraws || d == ExpectedDraws(1245)) << run;
        EXPECT_TRUE(s == oldStores || s == ExpectedStores(1245)) << run;
    }
}

}  // namespace
