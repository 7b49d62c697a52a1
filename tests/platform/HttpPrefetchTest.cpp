// Requests made ahead give, answer by answer, what the same requests made one at a time give,
// broken answers among them included (runs under the sanitizer build too: every request on
// the shared driver gets a transfer handle of its own, so a folded first header line after a
// good answer cannot reach memory of the answer before).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Http.h"
#include "support/RawHttpServer.h"

namespace {

struct Opened {
    bool opened = false;
    std::string body;
    DWORD length = 0;  // the announced length, as the update reads it
    bool operator==(const Opened&) const = default;
};

Opened Read(HINTERNET req) {
    Opened r;
    r.opened = req != nullptr;
    if (!req) return r;
    char16_t text[32] = {};
    DWORD size = sizeof text;
    if (platform::HttpQueryInfoW(req, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr))
        for (const char16_t* p = text; *p >= u'0' && *p <= u'9'; ++p) r.length = r.length * 10 + DWORD(*p - u'0');
    char buf[256];
    DWORD got = 0;
    while (platform::InternetReadFile(req, buf, sizeof buf, &got) && got > 0) r.body.append(buf, got);
    platform::InternetCloseHandle(req);
    return r;
}

class HttpPrefetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetHttpLimits({.connectTimeoutMs = 1000, .pageTimeoutMs = 1000, .maxLength = 4096});
    }
    void TearDown() override { platform::ResetHttpLimits(); }
};

TEST_F(HttpPrefetchTest, AnswersEqualThoseOfRequestsMadeOneAtATime) {
    const std::vector<std::pair<std::string, RawAnswer>> answers = {
        {"/good1", RawHttpServer::Ok("first page")},
        {"/folded", RawAnswer{"HTTP/1.1 200 OK\r\n Folded: x\r\n\r\n"}},
        {"/good2", RawHttpServer::Ok(std::string(3000, 'b'))},
        {"/short", RawHttpServer::Short("0123456789", 4)},
        {"/nothing", RawAnswer{""}},
        {"/good3", RawHttpServer::Ok("")},
        {"/over", RawHttpServer::Announcing(99999999, "ab")},
        {"/nolength", RawHttpServer::WithoutLength("plain")},
        {"/garbage", RawAnswer{"garbage\r\n\r\n"}},
        {"/chunk", RawAnswer{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"}},
        {"/good4", RawHttpServer::Ok("last page")},
    };
    RawHttpServer server([&](const std::string& target, const std::string&) {
        for (const auto& [path, answer] : answers)
            if (path == target) return answer;
        return RawHttpServer::Status(404, "");
    });
    HINTERNET root = platform::InternetOpenW(u"test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    ASSERT_NE(root, nullptr);
    std::vector<std::u16string> urls;
    std::vector<Opened> expected;
    for (const auto& [path, answer] : answers) {
        const std::string url = server.Base() + path;
        urls.emplace_back(url.begin(), url.end());
        expected.push_back(Read(platform::InternetOpenUrlW(root, urls.back().c_str(), nullptr, 0, 0, 0)));
    }
    ASSERT_TRUE(expected[0].opened);
    ASSERT_FALSE(expected[1].opened);

    for (const int connections : {1, 3}) {
        SCOPED_TRACE(connections);
        platform::HttpPrefetch ahead(root, connections);
        for (std::size_t i = 0; i < urls.size(); ++i) EXPECT_EQ(ahead.Add(urls[i]), i);
        for (std::size_t i = 0; i < urls.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Read(ahead.Take(i)), expected[i]);
        }
        // Each answer is handed out once.
        EXPECT_EQ(ahead.Take(0), nullptr);
        EXPECT_EQ(ahead.Take(urls.size()), nullptr);
    }
    // Taken out of order, or not at all: the others still come, and the rest are closed.
    {
        platform::HttpPrefetch ahead(root, 2);
        for (const std::u16string& url : urls) ahead.Add(url);
        EXPECT_EQ(Read(ahead.Take(10)), expected[10]);
        EXPECT_EQ(Read(ahead.Take(2)), expected[2]);
    }
    EXPECT_EQ(server.Requests().size(), 4 * urls.size());
    platform::InternetCloseHandle(root);
}

}  // namespace
