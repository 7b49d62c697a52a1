#pragma once
// The data update: find the newest round a source offers, fetch every missing round into
// temporary files on a worker thread, then append them to the history and record the new
// newest round.
//
// The whole update (the check, the fetch, files, settings, usage notice, winning check,
// lucky number, "LstRndLN") is one procedure in update/UpdateSequence.h; every front end
// calls it. The fetch job below does the fetching: stopped, it abandons the page under way
// and ends at once, with nothing of its rounds kept.
#include <cstdint>
#include <memory>
#include <string>

#include "base/Job.h"
#include "platform/WinTypes.h"
#include "store/DrawFiles.h"
#include "store/DrawRecords.h"
#include "store/FixedRecordFile.h"
#include "update/DirectResults.h"
#include "update/Download.h"
#include "update/UpdateSources.h"

struct UpdateOptions {
    DWORD serverIndex;            // "UpdateServer": 0 results site, 1 update server
    DWORD method;                 // "UpdateMethod": 0 automatic, 1 manual
    char16_t nextUpdateDate[16];  // "NextUpdateDate"
};

// Reads the options from "\SOFTWARE\Kestrun\Orvek\Update", logging the value it could not
// read.
UpdateOptions ReadUpdateOptions();

// Where an update reads its draws from: the source index of "UpdateServer" (0 results
// site, 1 update server). Passed to every step of an update; the hive only keeps the
// user's choice.
struct UpdateSourceChoice {
    int server = 0;  // 2: the results services directly ("공식결과(직접)")
};
// The user's choice, as the hive keeps it.
UpdateSourceChoice StoredSourceChoice();

enum CheckResult : int {
    CheckNewRounds = 1,  // the source offers newer rounds than the device holds
    CheckUpToDate = 2,
    CheckNoConnection = 3,
    CheckFailed = 4,
};

class CLottoDataUpdater {
public:
    explicit CLottoDataUpdater(UpdateSourceChoice source)
        : source_(source), direct_(source.server == UpdateSourceDirect ? std::make_unique<DirectResults>() : nullptr) {}

    const UpdateSourceChoice& Source() const { return source_; }

    bool EmptyTempFolder();
    bool EnsureDataFolder();
    bool DeleteTempInfoFiles();

    // Round 0 = the newest-result page. `connection` picks the page files (see
    // PageFilePath); these only read the source, so connections may call them at once.
    // With `ahead`, the pages come from there (see PagesAhead).
    DownloadResult ResultSetup(int round, DrawRecord* record, int connection = 0, PagesAhead* ahead = nullptr) const;
    DownloadResult StoreSetup(int round, int storeCount, DrawDetailRecord* record, int connection = 0,
                              PagesAhead* ahead = nullptr) const;
    DownloadResult GetNewestRound(int* newest);
    CheckResult CheckUpdate(int* newest, int* device);

    // The fetch step of one round, the one place where a round's facts come from the
    // source: downloads and parses its pages through the connection's own page files
    // (written over by its next round; the caller empties the folder at the end). It only
    // reads the source, so it may run on any thread, several connections at once.
    struct FetchedRound {
        DrawRecord record{};
        bool hasDetail = false;
        DrawDetailRecord detail{};
    };
    bool FetchRound(int round, int connection, FetchedRound* out, PagesAhead* ahead = nullptr) const;
    // Appends a fetched round's records to the temporary info files (rounds in order, on
    // the worker).
    bool AppendRound(const FetchedRound& fetched);

    // Appends the temporary info files to the history, all or nothing, and records the
    // newest round (see update/HistoryCommit.h).
    bool FileUpdate();
    // Writes "CurRound", "CurLottoNumber" and "CurLotteryDate" from the round's record.
    bool SettingsUpdate(int round);

    // The temporary info files stay open from their first append until they are deleted
    // or committed, or closed here (the fetch, when it ends), or the updater ends: one
    // open per update instead of one per record. Every append is flushed, so the files
    // hold what they always held at every moment.
    void CloseTempInfoFiles();

private:
    bool AppendToTempFile(DataPathKind kind, const void* data, LONG length);

    UpdateSourceChoice source_;
    // Source 2: the rounds come as agreed facts, not pages; kept from a round to its stores.
    std::unique_ptr<DirectResults> direct_;
    std::unique_ptr<CFixedRecordFile> tempFiles_[3];  // stcs.tmp, info.tmp, infod.tmp
};

// Connections an update fetches over: "ORVEK_UPDATE_CONNECTIONS" (1 to 8) when set, else 6.
int UpdateConnectionCount();

// The fetch of rounds first + 1 to last as a job. Each round sends, in this order, one
// step, text line 0 "제 %03d 회차의 정보를 업데이트 중...", one step, the round's fetch and
// one step, so the bar has 3 steps per round. The next pages are asked for while a page is
// parsed and stored, over one connection too; with more than one connection the next rounds
// are fetched at the same time (at most 4 × `connections` rounds ahead of the one under
// way), while the notices, the bar and the temporary info files still follow the rounds one
// by one, in order. A stop ends the transfers under way (the round under way is abandoned)
// and the job ends as stopped; a failure ends after its round; rounds fetched ahead are
// dropped either way.
// As it ends the job writes the end's log line; after its end notice it sets `UpdateState`
// and a failed or stopped fetch throws its rounds away (the temporary info files).
// The fetched rounds' files have fixed names, so one update fetches at a time per install,
// across processes: the fetch holds a lock on byte 1 of the install's "orvek.lock" from
// before it clears those files until the history commit, or the clean-up of a stopped or
// failed fetch, lets go of it. A fetch that finds it held fails at once and leaves the
// other update's files alone. HoldFetchLock is false when another process holds it.
bool HoldFetchLock();
bool HoldsFetchLock();  // this process's fetch holds it
void ReleaseFetchLock();

class UpdateFetchJob : public Job {
public:
    UpdateFetchJob(UpdateSourceChoice source, int first, int last, int connections = UpdateConnectionCount())
        : updater_(source),
          first_(first),
          last_(last),
          // The results services take one request at a time anyway, each after the last.
          connections_(source.server == UpdateSourceDirect ? 1 : connections) {}
    ~UpdateFetchJob() override { StopAndJoin(); }

    int First() const { return first_; }
    int Last() const { return last_; }
    int StepCount() const { return 3 * (last_ - first_); }

private:
    void Prepare() override;
    JobEnd Work() override;
    void LogEnd(JobEnd end) override;
    void AfterEnd(JobEnd end) override;
    template <typename DoRound>
    JobEnd RunRounds(DoRound doRound);

    CLottoDataUpdater updater_;  // the worker's
    const int first_;
    const int last_;
    const int connections_;
};

// Texts the update screen shows for a check result (text 1003); newest and device as the
// check returned them, lotteryDate = "CurLotteryDate".
std::u16string CheckResultText(CheckResult result, int newest, int device, const std::u16string& lotteryDate);
