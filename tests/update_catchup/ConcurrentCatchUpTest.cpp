// A catch-up over several connections against a server that answers late: the same files,
// the same notices in round order, and a stop that abandons the round under way.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "KRCBL.h"
#include "UpdateServer.h"
#include "platform/CodePage.h"
#include "platform/Http.h"
#include "support/FetchNotices.h"
#include "support/ServedPages.h"
#include "support/TempInstall.h"
#include "update/LottoDataUpdater.h"
#include "update/UpdateSequence.h"

namespace fs = std::filesystem;

bool InitRegistrySettings(int mode);

namespace {

constexpr int kShipped = 359;
constexpr int kNewest = 389;  // 30 rounds to fetch
constexpr int kDelayMs = 20;

struct Notices : FetchNoticeSink {
    std::vector<std::pair<UpdateNotice, std::u16string>> entries;
    std::function<void(UpdateNotice, const std::u16string&)> onNotice;
    void Record(UpdateNotice notice, const std::u16string& text) override {
        entries.emplace_back(notice, text);
        if (onNotice) onNotice(notice, text);
    }
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> out;
        for (const auto& [n, t] : entries)
            if (n == UpdateNoticeText) out.push_back(t);
        return out;
    }
    int Steps() const {
        int n = 0;
        for (const auto& e : entries) n += e.first == UpdateNoticeStep;
        return n;
    }
};

std::u16string RoundText(int round) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "제 %03d 회차의 정보를 업데이트 중...", round);
    return platform::FromUtf8(buf);
}

// Every file below the install folder but the log, by relative path.
std::map<std::string, std::string> InstallFiles(const TempInstall& install) {
    std::map<std::string, std::string> files;
    const fs::path root = install.nativeRoot();
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), root).string();
        if (rel.rfind("Log", 0) == 0) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[rel] = bytes.str();
    }
    return files;
}

struct Outcome {
    UpdateNotice end = UpdateNotice(0);
    Notices notices;
    std::map<std::string, std::string> before, after;
    bool tempEmpty = false;
    DWORD curRound = 0;
};

// One install with the shipped history, the server answering every page `kDelayMs` late,
// and the whole update through the procedures the front ends call, over `connections`.
// `stopAtRound`: a stop is asked for once that round's text has been posted.
Outcome RunCatchUp(int connections, int stopAtRound = 0) {
    Outcome out;
    TempInstall install;
    install.installShippedHistory();
    EXPECT_TRUE(InitRegistrySettings(2));
    platform::HttpLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.pageTimeoutMs = 5000;
    limits.maxLength = 1024 * 1024;
    platform::SetHttpLimits(limits);

    UpdateServer server(PagesUpTo(kNewest));
    std::string error;
    EXPECT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
    server.SetAnswerDelay(kDelayMs);
    setenv("ORVEK_UPDATE_SERVER", server.BaseAddress().c_str(), 1);
    setenv("ORVEK_RESULTS_SITE", server.BaseAddress().c_str(), 1);
    setenv("ORVEK_UPDATE_CONNECTIONS", std::to_string(connections).c_str(), 1);

    // The plain front end, with the fetch's notices recorded and the stop asked for.
    struct Recording : UpdateFrontEnd {
        Outcome* out;
        int stopAtRound;
        UpdateCheck check;
        void OnCheck(const UpdateCheck& c) override {
            check = c;
            out->before = InstallFiles(*install);
        }
        JobEnd RunFetch(UpdateFetchJob& fetch) override {
            out->notices.onNotice = [&](UpdateNotice notice, const std::u16string& text) {
                if (stopAtRound && notice == UpdateNoticeText && text == RoundText(stopAtRound)) fetch.RequestStop();
            };
            fetch.Start(&out->notices);
            fetch.Join();
            out->end = EndNotice(fetch.End());
            return fetch.End();
        }
        const TempInstall* install;
    };
    Recording frontEnd;
    frontEnd.out = &out;
    frontEnd.stopAtRound = stopAtRound;
    frontEnd.install = &install;
    const UpdateOutcome outcome = RunUpdate(StoredSourceChoice(), frontEnd);
    EXPECT_EQ(frontEnd.check.result, CheckNewRounds);
    if (out.end == UpdateNoticeDone) EXPECT_EQ(outcome, UpdateOutcome::Completed);
    out.after = InstallFiles(install);
    const std::string temp = install.nativePath(u"Temp");
    out.tempEmpty = !fs::exists(temp) || fs::is_empty(temp);
    KB_GetRegDW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo", u"CurRound", &out.curRound);

    platform::ResetHttpLimits();
    unsetenv("ORVEK_UPDATE_SERVER");
    unsetenv("ORVEK_RESULTS_SITE");
    unsetenv("ORVEK_UPDATE_CONNECTIONS");
    return out;
}

TEST(ConcurrentCatchUpTest, LeavesTheSameFilesAsOneRoundAtATimeAndPostsRoundsInOrder) {
    const Outcome sequential = RunCatchUp(1);
    const Outcome concurrent = RunCatchUp(4);
    ASSERT_EQ(sequential.end, UpdateNoticeDone);
    ASSERT_EQ(concurrent.end, UpdateNoticeDone);
    EXPECT_EQ(concurrent.curRound, static_cast<DWORD>(kNewest));

    // Byte for byte, file by file (history, saved-number summaries, settings aside).
    ASSERT_EQ(sequential.after.size(), concurrent.after.size());
    for (const auto& [path, bytes] : sequential.after) {
        auto it = concurrent.after.find(path);
        ASSERT_NE(it, concurrent.after.end()) << path;
        if (path.find("registry") != std::string::npos) continue;  // a database, not our bytes
        EXPECT_TRUE(it->second == bytes) << path;
    }
    EXPECT_NE(sequential.after.at("Data/System/info.lif"), sequential.before.at("Data/System/info.lif"));
    EXPECT_TRUE(concurrent.tempEmpty);

    std::vector<std::u16string> expected;
    for (int r = kShipped + 1; r <= kNewest; ++r) expected.push_back(RoundText(r));
    EXPECT_EQ(concurrent.notices.Texts(), expected);
    EXPECT_EQ(concurrent.notices.Steps(), 3 * (kNewest - kShipped));
    // Each round's three steps surround its text: step, text, step ... step.
    const auto& e = concurrent.notices.entries;
    for (std::size_t i = 0; i + 1 < e.size(); i += 4) {
        EXPECT_EQ(e[i].first, UpdateNoticeStep);
        EXPECT_EQ(e[i + 1].first, UpdateNoticeText);
        EXPECT_EQ(e[i + 2].first, UpdateNoticeStep);
        EXPECT_EQ(e[i + 3].first, UpdateNoticeStep);
    }
}

TEST(ConcurrentCatchUpTest, AStopAbandonsTheRoundUnderWayWithNothingChanged) {
    const int stopAt = kShipped + 5;
    const Outcome stopped = RunCatchUp(4, stopAt);
    ASSERT_EQ(stopped.end, UpdateNoticeStop);
    const std::vector<std::u16string> texts = stopped.notices.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), RoundText(stopAt));
    EXPECT_EQ(static_cast<int>(texts.size()), stopAt - kShipped);
    // The round under way got no further than the step before its fetch.
    const auto& e = stopped.notices.entries;
    ASSERT_GE(e.size(), 3u);
    EXPECT_EQ(e[e.size() - 3].first, UpdateNoticeText);
    EXPECT_EQ(e[e.size() - 2].first, UpdateNoticeStep);
    // Nothing of the fetched rounds stays: the files are those from before the update.
    EXPECT_EQ(stopped.after, stopped.before);
    EXPECT_EQ(stopped.curRound, static_cast<DWORD>(kShipped));
    EXPECT_TRUE(stopped.tempEmpty);
}

}  // namespace
