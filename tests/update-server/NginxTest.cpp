// Debian's nginx with the sample configuration on an exported tree answers like our server,
// and a full update through either source from it writes the same history.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "PageExport.h"
#include "ServingFixture.h"
#include "ServingHarness.h"
#include "UpdateServer.h"
#include "store/DrawRecords.h"
#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own exported tree of all rounds and its own nginx on it, so the access log
// holds only that test's requests. Members are destroyed in reverse order: nginx goes before the
// scratch folder that holds its pages and logs.
class NginxTest : public ::testing::Test {
protected:
    void SetUp() override {
        int written = 0;
        std::string error;
        tree = scratch.path() + "/pages";
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // missing tree or an nginx that did not start.
        ASSERT_TRUE(ExportPageTree(pages, tree, &written, &error)) << error;
        fs::create_directories(scratch.path() + "/nginx");
        ASSERT_TRUE(nginx.StartNginx(ORVEK_NGINX_SAMPLE_CONF, tree, scratch.path() + "/nginx", 2, &error)) << error;
    }
    // nginx writes the access line after it has sent the answer, so it may come a moment
    // after the client has its answer.
    bool Logged(const std::string& text) const {
        // At most 250 waits of 20 ms, about 5 s, before the text counts as missing; a line that is
        // already there returns at once.
        for (int i = 0; i < 250; ++i) {
            if (TempInstall::readFile(scratch.path() + "/nginx/logs/access.log").find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    ScratchDir scratch;
    const UpdatePages pages = PagesUpTo(0);
    std::string tree;
    serving::ServerProcess nginx;
};

TEST_F(NginxTest, AnswersBothAddressSchemesWithTheServersBytesAndType) {
    // Both address schemes, with the query forms that are easy to get wrong in a configuration: no
    // query, a leading zero, a repeated sltSeq, an unrelated parameter and sltDRWNO in first or
    // second place.
    const char* const found[] = {
        "/Orvek/Update/last.htm",
        "/Orvek/Update/1/1.htm",
        "/Orvek/Update/300/300s.htm",
        "/Confirm/number.asp",
        "/Confirm/number.asp?sltSeq=300",
        "/Confirm/number.asp?sltSeq=0300",
        "/Confirm/number.asp?x=1&sltSeq=412&sltSeq=7",
        "/Confirm/number.asp?other=5",
        "/Confirm/guide_top_store.asp?POS=0&sltDRWNO=412",
        "/Confirm/guide_top_store.asp?sltDRWNO=1238",
    };
    for (const char* target : found) {
        SCOPED_TRACE(target);
        const PageAnswer expected = Expected(pages, target);
        // The expected answer is computed from the same pages, so this guards the list itself: a
        // target our server does not answer has no place in it.
        ASSERT_EQ(expected.status, 200);
        int status = 0;
        std::string type, body;
        ASSERT_TRUE(serving::FetchOnce(nginx.Port(), target, &status, &type, &body));
        EXPECT_EQ(status, 200);
        EXPECT_EQ(type, expected.type);
        EXPECT_TRUE(body == expected.body);
    }
    // Built from NewestRound so that the first entry stays one round past the end when draws.csv
    // grows.
    const std::string missing[] = {
        "/Orvek/Update/" + std::to_string(pages.NewestRound() + 1) + "/" + std::to_string(pages.NewestRound() + 1) +
            ".htm",
        "/Orvek/Update/300/301.htm",
        "/Confirm/number.asp?sltSeq=30x",
        "/Confirm/number.asp?sltSeq=",
        "/Confirm/guide_top_store.asp",
        "/Confirm/guide_top_store.asp?POS=0&sltDRWNO=abc",
        "/Orvek/Update/../../etc/passwd",
        "/nginx.conf",
    };
    for (const std::string& target : missing) {
        SCOPED_TRACE(target);
        EXPECT_EQ(Expected(pages, target).status, 404);
        int status = 0;
        std::string type, body;
        ASSERT_TRUE(serving::FetchOnce(nginx.Port(), target, &status, &type, &body));
        // nginx may turn a target down as malformed before it looks for a file, so 400 is accepted
        // beside the 404 our server gives.
        EXPECT_TRUE(status == 404 || status == 400) << status;
    }
    // The usage notice: an empty 200, its query in the access log.
    int status = 0;
    // Starts non-empty so that the check below proves the fetch replaced it with an empty body.
    std::string type, body = "x";
    ASSERT_TRUE(
        serving::FetchOnce(nginx.Port(), "/Orvek/update.php?oem=Orvek&platform=PocketPC", &status, &type, &body));
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(body.empty());
    EXPECT_TRUE(Logged("\"GET /Orvek/update.php?oem=Orvek&platform=PocketPC HTTP/1.1\" 200"));
}

// The history files an update brings, from the shipped rounds to the newest.
struct History {
    std::string stcs, info, infod;
    bool operator==(const History&) const = default;
};

// Runs one complete update in a fresh install and returns the three history files as bytes. Both
// address variables point to base, so whichever source is chosen, the requests reach the same
// server. The install is temporary, so the files are read before it goes out of scope.
History UpdateFrom(const std::string& base, int source, std::string* lastLine) {
    TempInstall install;
    install.installShippedHistory();
    install.installCli();
    const std::string env = "ORVEK_RESULTS_SITE=" + base + " ORVEK_UPDATE_SERVER=" + base;
    EXPECT_EQ(install.runCli("status", env).exitCode, 0);  // the first start writes the settings tree
    const TempInstall::CliResult r = install.runCli("update --server " + std::to_string(source), env);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // Trailing newlines go first, otherwise the last line would be empty: "a\nb\n" gives "b". With
    // a single line rfind returns npos, and npos + 1 wraps to 0, which takes the whole text.
    std::string out = r.out;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    *lastLine = out.substr(out.rfind('\n') + 1);
    return {TempInstall::readFile(install.nativePath(u"Data\\System\\stcs.lif")),
            TempInstall::readFile(install.nativePath(u"Data\\System\\info.lif")),
            TempInstall::readFile(install.nativePath(u"Data\\System\\infod.lif"))};
}

TEST_F(NginxTest, AFullUpdateThroughEitherSourceEqualsOneFromOurServer) {
    UpdateServer ours(PagesUpTo(0));
    std::string error;
    ASSERT_TRUE(ours.Start("127.0.0.1", 0, &error)) << error;
    const std::string newest = std::to_string(pages.NewestRound());
    // 1238 - 359 = 879. This pins the size of draws.csv, so adding rounds there means changing
    // this number.
    ASSERT_EQ(pages.NewestRound() - 359, 879);  // the rounds after the shipped history

    std::string line;
    const History reference = UpdateFrom(ours.BaseAddress(), 1, &line);
    EXPECT_NE(line.find(newest + "회차"), std::string::npos) << line;
    // The file holds one fixed-size record for each round from 1 on, so its size alone shows that
    // no round was left out or written twice.
    EXPECT_EQ(reference.info.size(), static_cast<std::size_t>(pages.NewestRound()) * kDrawRecordSize);

    for (int source : {0, 1}) {
        SCOPED_TRACE(source);
        // The reference came through source 1 only, so source 0 must arrive at the same bytes from
        // the other address scheme.
        const History fromNginx = UpdateFrom(nginx.BaseAddress(), source, &line);
        EXPECT_NE(line.find(newest + "회차"), std::string::npos) << line;
        EXPECT_TRUE(fromNginx == reference);
    }
    // Equal files alone would not show which pages were read. These lines prove that both address
    // schemes were really asked for the newest round.
    EXPECT_TRUE(Logged("\"GET /Confirm/guide_top_store.asp?POS=0&sltDRWNO=" + newest + " HTTP/1.1\" 200"));
    EXPECT_TRUE(Logged("\"GET /Orvek/Update/" + newest + "/" + newest + "s.htm HTTP/1.1\" 200"));
    EXPECT_TRUE(Logged("\"GET /Orvek/update.php?oem="));
}

}  // namespace
