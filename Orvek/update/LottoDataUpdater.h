#pragma once
// The data update: find the newest round a source offers, fetch every missing round into
// temporary files on a worker thread, then append them to the history and record the new
// newest round.
//
// The whole update after a successful fetch (files, settings, usage notice, winning check,
// lucky number, "LstRndLN") is one procedure in update/UpdateSequence.h; every front end
// calls it. The worker below does the fetching, with its own stop flag: set, the worker
// ends before its next round with the stop notice (the round under way is finished first).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "base/StopFlag.h"
#include "platform/WinTypes.h"
#include "store/DrawFiles.h"
#include "store/DrawRecords.h"
#include "store/FixedRecordFile.h"
#include "update/Download.h"

struct UpdateOptions {
    DWORD serverIndex;            // "UpdateServer": 0 results site, 1 update server
    DWORD method;                 // "UpdateMethod": 0 automatic, 1 manual
    char16_t nextUpdateDate[16];  // "NextUpdateDate"
};

enum CheckResult : int {
    CheckNewRounds = 1,  // the source offers newer rounds than the device holds
    CheckUpToDate = 2,
    CheckNoConnection = 3,
    CheckFailed = 4,
};

// Notices of the worker; the numbers are the messages the progress dialog receives.
enum UpdateNotice : UINT {
    UpdateNoticeText = WM_USER + 100,     // text: "제 %03d 회차의 정보를 업데이트 중..."
    UpdateNoticeStep = WM_USER + 101,     // one progress step
    UpdateNoticeDone = WM_USER + 102,     // all rounds fetched
    UpdateNoticeFailure = WM_USER + 103,  // the update failed
    UpdateNoticeStop = WM_USER + 104,     // stopped by the user
};

// Receives the worker's notices, on the worker thread. The text is the receiver's own copy.
class IUpdateNoticeSink {
public:
    virtual ~IUpdateNoticeSink() = default;
    virtual void PostNotice(UpdateNotice notice, const std::u16string& text) = 0;
};

class CLottoDataUpdater {
public:
    CLottoDataUpdater();  // reads the options from "\SOFTWARE\Kestrun\Orvek\Update"

    const UpdateOptions& Options() const { return options_; }

    bool EmptyTempFolder();
    bool EnsureDataFolder();
    bool DeleteTempInfoFiles();

    // Round 0 = the newest-result page. `connection` picks the page files (see
    // PageFilePath); these only read the options, so connections may call them at once.
    DownloadResult ResultSetup(int round, DrawRecord* record, int connection = 0) const;
    DownloadResult StoreSetup(int round, int storeCount, DrawDetailRecord* record, int connection = 0) const;
    DownloadResult GetNewestRound(int* newest);
    CheckResult CheckUpdate(int* newest, int* device);

    // Fetches one round (and from round 262 on its stores) into the temporary info files.
    // Its page files stay in Temp, to be written over by the next round; the caller
    // empties the folder when its rounds are done, also after a failed one.
    bool UpdateRound(int round);

    // The same in two halves, for rounds fetched over several connections at once:
    // FetchRound downloads and parses the pages through the connection's own page files
    // (written over by its next round; the caller empties the folder at the end) and may
    // run on any thread; AppendRound appends the
    // records to the temporary info files, in round order, on the worker.
    struct FetchedRound {
        DrawRecord record{};
        bool hasDetail = false;
        DrawDetailRecord detail{};
    };
    bool FetchRound(int round, int connection, FetchedRound* out) const;
    bool AppendRound(const FetchedRound& fetched);

    // Appends the temporary info files to the history, all or nothing, and records the
    // newest round (see update/HistoryCommit.h).
    bool FileUpdate();
    // Writes "CurRound", "CurLottoNumber" and "CurLotteryDate" from the round's record.
    bool SettingsUpdate(int round);

private:
    bool AppendToTempFile(DataPathKind kind, const void* data, LONG length);
    // The temporary info files stay open from their first append until they are deleted
    // or committed, or the updater ends: one open per update instead of one per record.
    // Every append is flushed, so the files hold what they always held at every moment.
    void CloseTempInfoFiles();

    UpdateOptions options_{};
    std::unique_ptr<CFixedRecordFile> tempFiles_[3];  // stcs.tmp, info.tmp, infod.tmp
};

// Connections an update fetches over: "ORVEK_UPDATE_CONNECTIONS" (1 to 8) when set, else 6.
int UpdateConnectionCount();

// The worker: fetches rounds first + 1 to last, posting its notices to the sink; `stop` is
// read before each round. Runs on whatever thread calls it. With more than one connection
// the next rounds are fetched at the same time (at most `connections` rounds ahead of the
// one under way), while the notices, the bar and the temporary info files still follow the
// rounds one by one, in order; a stop or failure ends after the round under way, and the
// rounds fetched ahead are dropped.
// The fetched rounds' files have fixed names, so one update fetches at a time per install,
// across processes: the worker holds a lock on byte 1 of the install's "orvek.lock" from before it
// clears those files until the history commit, or the clean-up of a stopped or failed
// fetch, lets go of it. A worker that finds it held ends at once with the failure notice
// and leaves the other update's files alone. False when another process holds it.
bool HoldFetchLock();
bool HoldsFetchLock();  // this process's fetch holds it
void ReleaseFetchLock();

void RunUpdateWorker(int first, int last, IUpdateNoticeSink* sink, const StopFlag& stop,
                     int connections = UpdateConnectionCount());

// RunUpdateWorker on a thread of normal priority, with the job's own stop flag (cleared by
// Start). Join before the sink goes away.
class UpdateWorkerThread {
public:
    ~UpdateWorkerThread() {
        RequestStop();
        Join();
    }
    void Start(int first, int last, IUpdateNoticeSink* sink, int connections = UpdateConnectionCount());
    // Any thread (also a signal handler): the worker ends before its next round.
    void RequestStop() { stop_.Set(); }
    void Join();
    bool Running() const { return thread_.joinable(); }

private:
    StopFlag stop_;
    std::thread thread_;
};

// Texts the update screen shows for a check result (text 1003); newest and device as the
// check returned them, lotteryDate = "CurLotteryDate".
std::u16string CheckResultText(CheckResult result, int newest, int device, const std::u16string& lotteryDate);
