// Malformed answers on one client thread: each fails to open, and the next request on the
// same thread starts clean (runs under the sanitizer build too).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Http.h"
#include "support/RawHttpServer.h"
#include "support/ReproData.h"

namespace {

struct Opened {
    bool opened = false;
    std::string body;
};

Opened Fetch(const std::string& url) {
    Opened r;
    HINTERNET root = platform::InternetOpenW(u"test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    EXPECT_NE(root, nullptr);
    const std::u16string wide(url.begin(), url.end());
    HINTERNET req = platform::InternetOpenUrlW(root, wide.c_str(), nullptr, 0, 0, 0);
    r.opened = req != nullptr;
    char buf[256];
    DWORD got = 0;
    while (req && platform::InternetReadFile(req, buf, sizeof buf, &got) && got > 0) r.body.append(buf, got);
    platform::InternetCloseHandle(root);
    return r;
}

class HttpMalformedAnswer : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetHttpLimits({.connectTimeoutMs = 1000, .pageTimeoutMs = 1000, .maxLength = 4096});
    }
    void TearDown() override { platform::ResetHttpLimits(); }
};

TEST_F(HttpMalformedAnswer, HeadersCutOffThenAFoldedFirstLineFailBothAndTheNextRequestWorks) {
    // Headers cut off, then a folded first header line: the second transfer once ran on a
    // handle the first had left broken (use-after-free and double free inside libcurl).
    const std::vector<std::string> answers = {ReproInput("http-uaf-1st-answer.bin"),
                                              ReproInput("http-uaf-2nd-answer.bin"), RawHttpServer::Ok("fine").bytes};
    std::size_t next = 0;
    RawHttpServer server(
        [&](const std::string&, const std::string&) { return RawAnswer{answers[next++ % answers.size()]}; });
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FALSE(Fetch(server.Base() + "/a").opened);
        EXPECT_FALSE(Fetch(server.Base() + "/b").opened);
        const Opened good = Fetch(server.Base() + "/c");
        EXPECT_TRUE(good.opened);
        EXPECT_EQ(good.body, "fine");
    }
    EXPECT_EQ(server.Requests().size(), 6u);
}

TEST_F(HttpMalformedAnswer, EveryKindOfBrokenAnswerLeavesTheThreadUsable) {
    const std::vector<std::string> broken = {
        "",                                                             // closed without a word
        "HTTP/",                                                        // status line cut off
        "garbage\r\n\r\n",                                              // not HTTP at all
        "HTTP/1.1 200 OK\r\n Folded: x\r\n\r\n",                        // folded first header
        "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nab",              // body cut short
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",  // broken chunk
        "HTTP/1.1 200 OK\r\nContent-Length: 99999999\r\n\r\nab",        // over the cap
    };
    std::size_t next = 0;
    RawHttpServer server([&](const std::string&, const std::string&) {
        const std::size_t i = next++;
        return i % 2 == 0 ? RawAnswer{broken[(i / 2) % broken.size()]} : RawHttpServer::Ok("ok");
    });
    for (std::size_t i = 0; i < broken.size(); ++i) {
        SCOPED_TRACE(i);
        Fetch(server.Base() + "/broken");
        const Opened good = Fetch(server.Base() + "/good");
        EXPECT_TRUE(good.opened);
        EXPECT_EQ(good.body, "ok");
    }
}

}  // namespace
