#pragma once
// The whole data update as one procedure that the update screen, the automatic update at
// start, orvek-cli and the tests all call, from the source it is given:
//
//   the history check: a damaged history is refused before anything is fetched
//   the check of the source (an UpdateCheckJob, unless the caller passes the check it has
//     just shown for the round the history still ends with)
//   the fetch of rounds device + 1 .. newest (an UpdateFetchJob; the screen runs it behind
//     its progress pop-up, orvek-cli on a worker it can stop with Ctrl-C)
//   the file update, the settings update, the usage notice, the winning check of every new
//   round's week (oldest first), the lucky-number offer and "LstRndLN".
//
// A failed or stopped fetch ends the update with the history as before; a failed file or
// settings update stops it there: nothing after it runs. For these three the front end
// shows kUpdateAbnormalEndText.
#include <string>

#include "update/HistoryCheck.h"
#include "update/LottoDataUpdater.h"
#include "update/WinningCheck.h"

// The message after a failed, stopped or incomplete update (message box; the command line
// prints it without the line break).
inline constexpr const char16_t* kUpdateAbnormalEndText = u"업데이트가 비정상 종료되었습니다.\n";

// What the check of a source found: newest = the source's newest round, device = "CurRound".
struct UpdateCheck {
    CheckResult result = CheckFailed;
    int newest = 0;
    int device = 0;
};

// The check of a source as a job, so that a screen keeps taking taps while the source is
// asked: Done with Result() when the check ran to its answer (whatever it found), Stopped
// when a stop came first; a stop abandons the page under way at once.
class UpdateCheckJob : public Job {
public:
    explicit UpdateCheckJob(UpdateSourceChoice source = {}) : source_(source) {}
    ~UpdateCheckJob() override { StopAndJoin(); }

    // Between runs.
    void SetSource(const UpdateSourceChoice& source) { source_ = source; }
    const UpdateSourceChoice& Source() const { return source_; }
    // After Join (or Run).
    const UpdateCheck& Result() const { return result_; }

private:
    void Prepare() override { result_ = UpdateCheck(); }
    JobEnd Work() override;

    UpdateSourceChoice source_;
    UpdateCheck result_;
};

// The check job run on the calling thread.
UpdateCheck CheckForUpdate(const UpdateSourceChoice& source);

// The parts of the update where front ends differ. Defaults: what a front end without a
// screen needs (everything on the calling thread; no lucky number).
class UpdateFrontEnd {
public:
    virtual ~UpdateFrontEnd() = default;
    // The procedure's own check (not called when the caller passed one).
    virtual void OnCheck(const UpdateCheck& check) {}
    // The history failed its check (HistoryDamageText tells the user); nothing was fetched.
    virtual void OnHistoryDamaged(const HistoryHealth& health) {}
    // Runs the fetch and returns its end once its worker has ended.
    virtual JobEnd RunFetch(UpdateFetchJob& fetch) { return fetch.Run(); }
    // The history and the round settings now hold the newest round (the screen shows its
    // check again).
    virtual void OnHistoryUpdated() {}
    // Runs the prepared winning check (rounds device + 1 .. newest) and shows its outcome;
    // the screen runs it behind its progress pop-up, asks about round `newest` and shows
    // the list.
    virtual void RunWinningCheck(WinningCheckJob& job, int newest) { job.Run(nullptr); }
    // Offers to refresh the lucky number with the new history.
    virtual void OfferLuckyNumber() {}
};

enum class UpdateOutcome {
    Completed,
    HistoryDamaged,        // the history failed its check; nothing was fetched
    UpToDate,              // the check found no new round; nothing else ran
    NotChecked,            // no connection, or no answer that names a round
    FetchEnded,            // the fetch failed or was stopped: the history is as before
    FileUpdateFailed,      // nothing after the file update ran
    SettingsUpdateFailed,  // nothing after the settings update ran
};

// The update from `source`. `checked`: the check the caller has just made and shown of
// the same source (the update screen's), or null for the procedure's own; a check made
// before the history changed (its device round is no longer "CurRound") is made again.
UpdateOutcome RunUpdate(const UpdateSourceChoice& source, UpdateFrontEnd& frontEnd, const UpdateCheck* checked = nullptr);
