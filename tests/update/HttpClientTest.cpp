// The HTTP client stand-in: what the download relies on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Http.h"
#include "support/RawHttpServer.h"
#include "update/UpdateSources.h"

namespace {

// What one request gave its caller. The defaults describe a request that did not open: no length
// and an empty body.
struct Fetched {
    bool opened = false;
    bool hasLength = false;
    std::u16string length;
    std::string body;
};

// Runs one request from opening to closing and collects the result. The length is asked for before
// the body is read, and reading goes on until a call fails or delivers no bytes, so a body that
// breaks off shows up only as a shorter one.
Fetched Fetch(const std::string& url) {
    Fetched f;
    HINTERNET root = platform::InternetOpenW(kUpdateUserAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    EXPECT_NE(root, nullptr);
    // Widens byte by byte, which is right for plain ASCII addresses only.
    const std::u16string wide(url.begin(), url.end());
    HINTERNET req = platform::InternetOpenUrlW(root, wide.c_str(), nullptr, 0, 0, 0);
    f.opened = req != nullptr;
    if (req) {
        char16_t text[32] = {};
        // This size counts bytes, not characters: 64 for the 32 characters of the buffer.
        DWORD size = sizeof text;
        f.hasLength = platform::HttpQueryInfoW(req, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr);
        if (f.hasLength) f.length = text;
        // Smaller than most bodies served here, so a 3000-byte page needs at least 30 reads and
        // the loop's joining of pieces is tested too.
        char buf[100];
        DWORD got = 0;
        while (platform::InternetReadFile(req, buf, sizeof buf, &got) && got > 0) f.body.append(buf, got);
    }
    platform::InternetCloseHandle(root);  // closes the request with it
    return f;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 4096-byte cap lies between the 3000-byte page that must arrive and the 5000-byte one
        // that must not; the short page limit keeps the test with the silent server quick.
        platform::SetHttpLimits({.connectTimeoutMs = 1000, .pageTimeoutMs = 800, .maxLength = 4096});
    }
    // The limits are not part of the test object, so without the reset they would carry over into
    // the next test.
    void TearDown() override { platform::ResetHttpLimits(); }
};

TEST_F(HttpClientTest, SendsOnePlainGetWithTheUserAgentOnlyAndIgnoresProxySettings) {
    RawHttpServer server([](const std::string&, const std::string&) { return RawHttpServer::Ok("hello"); });
    // A proxy from the environment must not be used: the update connects directly.
    setenv("http_proxy", "http://127.0.0.1:9", 1);
    // Both spellings are set because programs differ in which one they read.
    setenv("HTTP_PROXY", "http://127.0.0.1:9", 1);
    const Fetched f = Fetch(server.Base() + "/Orvek/update.php?oem=a%20b&platform=PocketPC");
    // Cleared before the first ASSERT, which would leave the test early and let the settings reach
    // later tests.
    unsetenv("http_proxy");
    unsetenv("HTTP_PROXY");

    ASSERT_TRUE(f.opened);
    EXPECT_EQ(f.body, "hello");
    EXPECT_EQ(f.length, u"5");
    const auto requests = server.Requests();
    // Must stop here on failure, since the next check indexes the list.
    ASSERT_EQ(requests.size(), 1u);
    // The whole request is compared, so one extra header, another header order or a re-encoded %20
    // fails the test.
    EXPECT_EQ(requests[0],
              "GET /Orvek/update.php?oem=a%20b&platform=PocketPC HTTP/1.1\r\n"
              "Host: 127.0.0.1:" +
                  std::to_string(server.Port()) +
                  "\r\n"
                  "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2; .NET CLR 1.1.4322)\r\n"
                  "\r\n");
}

TEST_F(HttpClientTest, ReportsWhatArrivedAndWhatWasAnnounced) {
    const std::string page(3000, 'x');
    // Each row pairs a raw answer with what Fetch must report. The announced length is passed on
    // as sent, even when fewer bytes follow: 3000 announced and 1000 sent gives "3000" and 1000
    // bytes.
    struct Case {
        const char* name;
        RawAnswer answer;
        bool hasLength;
        std::u16string length;
        // Past the 4096 cap nothing is delivered, not the first 4096 bytes: 5000 announced or 9000
        // unannounced both give 0. A 404 still opens and hands over its 4-byte body.
        std::size_t bodyBytes;
    } cases[] = {
        {"complete", RawHttpServer::Ok(page), true, u"3000", 3000},
        {"cut short", RawHttpServer::Short(page, 1000), true, u"3000", 1000},
        {"no length", RawHttpServer::WithoutLength(page), false, u"", 3000},
        {"over the cap", RawHttpServer::Announcing(5000, std::string(5000, 'y')), true, u"5000", 0},
        {"unbounded without length", RawHttpServer::WithoutLength(std::string(9000, 'z')), false, u"", 0},
        {"error status", RawHttpServer::Status(404, "gone"), true, u"4", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawHttpServer server([&](const std::string&, const std::string&) { return c.answer; });
        const Fetched f = Fetch(server.Base() + "/x");
        ASSERT_TRUE(f.opened);
        EXPECT_EQ(f.hasLength, c.hasLength);
        EXPECT_EQ(f.length, c.length);
        EXPECT_EQ(f.body.size(), c.bodyBytes);
    }
}

TEST_F(HttpClientTest, FailsToOpenWithoutAnAnswer) {
    // Nobody listens on this port, so the connection itself fails; the silent server below accepts
    // the request but sends nothing.
    const Fetched refused = Fetch("http://127.0.0.1:" + std::to_string(UnusedLocalPort()) + "/x");
    EXPECT_FALSE(refused.opened);

    RawHttpServer silent([](const std::string&, const std::string&) { return RawAnswer{"", true}; });
    // The steady clock is used because a change of the system time cannot move it.
    const auto start = std::chrono::steady_clock::now();
    const Fetched f = Fetch(silent.Base() + "/x");
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(f.opened);
    // Bounded by the page limit (0.8 s), not by the server.
    EXPECT_LT(waited, std::chrono::seconds(5));

    // Only the scheme rules this out: a local file must not open through the HTTP client, even
    // where it exists.
    EXPECT_FALSE(Fetch("file:///etc/passwd").opened);
}

// A server that leaves the exchange hanging: it ends once nothing has come for the idle
// limit (before the answer the request does not open, after part of the body the body is
// cut short), and at once when the thread's stop check says so, whatever the limits.
TEST_F(HttpClientTest, IdleLimitAndStopEndAnExchangeTheServerLeavesHanging) {
    RawHttpServer silent([](const std::string&, const std::string&) { return RawAnswer{"", true}; });
    // Announces 3000 bytes, sends 1000 and then holds the connection, so the request opens and the
    // wait falls in the body.
    RawHttpServer stalls([](const std::string&, const std::string&) {
        RawAnswer a = RawHttpServer::Short(std::string(3000, 'x'), 1000);
        a.hold = true;
        return a;
    });
    using std::chrono::milliseconds;
    // Times the whole fetch, opening and reading together, since the wait falls in a different one
    // of the two for each server.
    auto timed = [](const std::string& url, Fetched* f) {
        const auto start = std::chrono::steady_clock::now();
        *f = Fetch(url);
        return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
    };
    struct Case {
        const char* name;
        const RawHttpServer& server;
        bool opened;
    } cases[] = {{"silent", silent, false}, {"stalls in the body", stalls, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fetched f;
        // With the page limit at 60 s, only the 300 ms idle limit can end the fetch within the 3 s
        // allowed below.
        platform::SetHttpLimits(
            {.connectTimeoutMs = 1000, .pageTimeoutMs = 60000, .maxLength = 4096, .idleTimeoutMs = 300});
        milliseconds waited = timed(c.server.Base() + "/x", &f);
        EXPECT_EQ(f.opened, c.opened);
        EXPECT_EQ(f.body.size(), c.opened ? 1000u : 0u);
        EXPECT_GE(waited.count(), 300);
        EXPECT_LT(waited.count(), 3000);

        // Now both limits stand at 60 s, so an end within one second can only come from the stop
        // check.
        platform::SetHttpLimits(
            {.connectTimeoutMs = 1000, .pageTimeoutMs = 60000, .maxLength = 4096, .idleTimeoutMs = 60000});
        // Atomic because the stopper thread writes it while the fetch reads it through the check.
        std::atomic<bool> stop{false};
        // Declared after the flag it refers to, so it goes first. It ends with each pass of the
        // loop, and the next case's idle measurement runs without a stop check.
        platform::HttpStopScope scope([&] { return stop.load(); });
        std::thread stopper([&] {
            std::this_thread::sleep_for(milliseconds(200));
            stop = true;
        });
        waited = timed(c.server.Base() + "/x", &f);
        // A std::thread destroyed while still joinable ends the program, and this one writes to a
        // local flag.
        stopper.join();
        EXPECT_EQ(f.opened, c.opened);
        EXPECT_EQ(f.body.size(), c.opened ? 1000u : 0u);
        EXPECT_GE(waited.count(), 200);
        EXPECT_LT(waited.count(), 1000);
    }
}

TEST_F(HttpClientTest, RejectsInvalidHandles) {
    char buf[4];
    // Starts at 7 so that the zero checked below proves the failed read reset the count.
    DWORD got = 7, size = sizeof buf;
    EXPECT_FALSE(platform::InternetReadFile(nullptr, buf, sizeof buf, &got));
    EXPECT_EQ(got, 0u);
    // This value is not null, so a null check alone would let it through.
    EXPECT_FALSE(platform::InternetReadFile(INVALID_HANDLE_VALUE, buf, sizeof buf, &got));
    EXPECT_FALSE(platform::HttpQueryInfoW(nullptr, HTTP_QUERY_CONTENT_LENGTH, buf, &size, nullptr));
    EXPECT_FALSE(platform::InternetCloseHandle(nullptr));
    // The address is well formed, which leaves the null root as the reason to fail.
    EXPECT_EQ(platform::InternetOpenUrlW(nullptr, u"http://127.0.0.1/", nullptr, 0, 0, 0), nullptr);
}

}  // namespace
