#pragma once
// The data update: find the newest round a source offers, fetch every missing round into
// temporary files on a worker thread, then append them to the history and record the new
// newest round.
//
// How a front end drives it (the update screen, orvek-cli and the tests do the same):
//   CLottoDataUpdater updater;                    // reads the update options
//   int newest, device;
//   if (updater.CheckUpdate(&newest, &device) == CheckNewRounds) {
//       g_updateStopFlag = 0;
//       UpdateWorkerThread worker;                // or RunUpdateWorker on a thread of one's own
//       worker.Start(device, newest, &sink);      // sink turns notices into messages
//       ... wait for the done / failure / stop notice, then worker.Join() ...
//       on done:     updater.FileUpdate() && updater.SettingsUpdate(newest);
//       otherwise:   updater.DeleteTempInfoFiles();
//   }
// Setting g_updateStopFlag to non-zero makes the worker end before its next round with the
// stop notice; the round under way is finished first.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/WinTypes.h"
#include "store/DrawFiles.h"
#include "store/DrawRecords.h"
#include "update/Download.h"

struct UpdateOptions {
    DWORD serverIndex;          // "UpdateServer": 0 results site, 1 update server
    DWORD method;               // "UpdateMethod": 0 automatic, 1 manual
    char16_t nextUpdateDate[16];  // "NextUpdateDate"
};

enum CheckResult : int {
    CheckNewRounds = 1,    // the source offers newer rounds than the device holds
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

// Set by the progress dialog (stop button, closing); read by the worker before each round.
extern std::atomic<std::int32_t> g_updateStopFlag;

class CLottoDataUpdater {
public:
    CLottoDataUpdater();  // reads the options from "\SOFTWARE\Kestrun\Orvek\Update"

    const UpdateOptions& Options() const { return options_; }

    bool EmptyTempFolder();
    bool EnsureDataFolder();
    bool DeleteTempInfoFiles();

    // Round 0 = the newest-result page.
    DownloadResult ResultSetup(int round, DrawRecord* record);
    DownloadResult StoreSetup(int round, int storeCount, DrawDetailRecord* record);
    DownloadResult GetNewestRound(int* newest);
    CheckResult CheckUpdate(int* newest, int* device);

    // Fetches one round (and from round 262 on its stores) into the temporary info files.
    bool UpdateRound(int round);

    // Appends the temporary info files to the history, all or nothing, and records the
    // newest round (see update/HistoryCommit.h).
    bool FileUpdate();
    // Writes "CurRound", "CurLottoNumber" and "CurLotteryDate" from the round's record.
    bool SettingsUpdate(int round);

private:
    bool AppendToTempFile(DataPathKind kind, const void* data, LONG length);

    UpdateOptions options_{};
};

// The worker: fetches rounds first + 1 to last, posting its notices to the sink. Runs on
// whatever thread calls it.
void RunUpdateWorker(int first, int last, IUpdateNoticeSink* sink);

// RunUpdateWorker on a thread of normal priority. Join before the sink goes away.
class UpdateWorkerThread {
public:
    ~UpdateWorkerThread() { Join(); }
    void Start(int first, int last, IUpdateNoticeSink* sink);
    void Join();
    bool Running() const { return thread_.joinable(); }

private:
    std::thread thread_;
};

// Texts the update screen shows for a check result (text 1003); newest and device as the
// check returned them, lotteryDate = "CurLotteryDate".
std::u16string CheckResultText(CheckResult result, int newest, int device, const std::u16string& lotteryDate);
