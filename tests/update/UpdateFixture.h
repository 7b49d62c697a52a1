#pragma once
// Shared set-up of the update tests: a temporary install with the shipped history and a
// fresh settings tree, the facts of data/draws.csv, the update server in-process, and a
// driver that runs an update the way the update screen and its progress dialog do.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UpdatePages.h"
#include "UpdateServer.h"
#include "support/FetchNotices.h"
#include "store/HistoryWriter.h"
#include "support/RawHttpServer.h"
#include "support/ServedPages.h"  // AllFacts, AllStores, PagesUpTo
#include "support/TempInstall.h"
#include "update/LottoDataUpdater.h"
#include "update/UpdateSequence.h"

// Writes the defaults of the settings tree (CurRound 359 and so on).
void WriteDefaultSettings();
// The answer of the update server for a target, as raw HTTP (for fault servers that only
// change some pages).
RawAnswer PageAnswer(const UpdatePages& pages, const std::string& target);

std::string Bytes(const std::vector<std::uint8_t>& v);
// The history files the history tool writes for rounds from..to.
HistoryFileBytes Built(int from, int to);
// The detail record of a round's stores (what its store page yields and the history tool writes).
std::string ServedDetailRecord(int round);

// Notices of one worker run, in order.
struct NoticeLog : FetchNoticeSink {
    struct Entry {
        UpdateNotice notice;
        std::u16string text;
    };
    std::vector<Entry> entries;
    std::function<void(const Entry&)> onNotice;  // runs on the worker thread
    void Record(UpdateNotice notice, const std::u16string& text) override;
    int Count(UpdateNotice notice) const;
    UpdateNotice Last() const { return entries.empty() ? UpdateNotice(0) : entries.back().notice; }
};

// What the history and the round settings hold; compared before and after.
struct HistorySnapshot {
    std::string stcs, info, infod;
    DWORD curRound = 0;
    std::u16string curLottoNumber, curLotteryDate;
    bool operator==(const HistorySnapshot&) const = default;
};

struct UpdateRun {
    CheckResult check = CheckFailed;
    int newest = 0, device = 0;
    UpdateNotice end = UpdateNotice(0);
    UpdateOutcome outcome = UpdateOutcome::FileUpdateFailed;
    bool fileUpdate = false, settingsUpdate = false;
    NoticeLog notices;
};

class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The real update server, in-process, pretending `last` is the newest round. Both
    // sources point at it.
    void StartServer(int last);
    // Points both sources at a base address (for the fault servers).
    void PointSourcesAt(const std::string& base);
    void SelectSource(int source);

    HistorySnapshot Snapshot() const;
    bool TempFolderEmpty() const;
    bool TempInfoFilesGone() const;
    std::string Log() const { return install.readLog(); }

    // The whole update through the procedure the front ends call, from the stored source:
    // the check, the fetch with its notices recorded, then (on done) the rest with the
    // plain front end's parts.
    UpdateRun RunUpdate(std::function<void(const NoticeLog::Entry&)> onNotice = {});
    // From a notice callback: stops the fetch under way.
    void StopFetch();

    // Replaces the three history files with rounds 1..last built from the facts and sets
    // "CurRound" to last.
    void InstallHistoryUpTo(int last);

    TempInstall install;
    std::unique_ptr<UpdateServer> server;

private:
    Job* fetching_ = nullptr;
};
