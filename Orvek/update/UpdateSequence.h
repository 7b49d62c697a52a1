#pragma once
// The data update from the fetch on, as one procedure that the update screen, the
// automatic update at start, orvek-cli and the tests all call:
//
//   CLottoDataUpdater updater;  updater.CheckUpdate(&newest, &device) == CheckNewRounds
//   fetch rounds device + 1 .. newest       (screen: CUpdateProcDlg around UpdateWorkerThread;
//                                             headless: FetchRounds)
//   FinishFetch(end, updater)               (the dialog does this on the worker's last notice)
//   on UpdateNoticeDone: UpdateAfterFetch(updater, device, newest, followUp)
//
// UpdateAfterFetch: file update, settings update, usage notice, the winning check of every
// new round's week (oldest first), the lucky-number offer and "LstRndLN". A failed file or
// settings update stops it there: nothing after it runs, and the front end shows
// kUpdateAbnormalEndText.
#include <string>

#include "update/LottoDataUpdater.h"
#include "update/WinningCheck.h"

// The message after a failed, stopped or incomplete update (message box; the command line
// prints it without the line break).
inline constexpr const char16_t* kUpdateAbnormalEndText = u"업데이트가 비정상 종료되었습니다.\n";

// What the progress dialog does with the worker's last notice: `UpdateState`, the log
// line, and on failure or stop the fetched rounds thrown away (temporary info files).
void FinishFetch(UpdateNotice end, CLottoDataUpdater& updater);

// The fetch without a dialog: starts `worker` for rounds device + 1 .. newest, passes every
// notice on to `sink` (may be null; called on the worker thread), waits for the worker and
// finishes as the dialog does. Returns the last notice (done, failure or stop). The caller
// may stop the worker meanwhile (worker->RequestStop()).
UpdateNotice FetchRounds(int device, int newest, IUpdateNoticeSink* sink, UpdateWorkerThread* worker);

// The parts of the sequence where front ends differ. Defaults: what orvek-cli needs without
// options (the winning check runs on the calling thread; no lucky number).
class UpdateFollowUp {
public:
    virtual ~UpdateFollowUp() = default;
    // The history and the round settings now hold the newest round (the screen shows its
    // check again).
    virtual void OnHistoryUpdated() {}
    // Runs the prepared winning check (rounds device + 1 .. newest) and shows its outcome;
    // the screen runs it behind its progress dialog, asks about round `newest` and shows
    // the list.
    virtual void RunWinningCheck(WinningCheckJob& job, int newest) { job.Run(nullptr); }
    // Offers to refresh the lucky number with the new history.
    virtual void OfferLuckyNumber() {}
};

enum class UpdateOutcome {
    Completed,
    FileUpdateFailed,      // nothing after the file update ran
    SettingsUpdateFailed,  // nothing after the settings update ran
};

UpdateOutcome UpdateAfterFetch(CLottoDataUpdater& updater, int device, int newest, UpdateFollowUp& followUp);
