#pragma once
// The update as the screens run it: the one update procedure (update/UpdateSequence.h) with
// the screen's parts: the fetch behind CUpdateProcDlg, the winning check behind its pop-up
// with its question and result list, the lucky-number question and refresh. Used by the
// update screen's command and by the automatic update at start.
#include <functional>

#include "update/UpdateSequence.h"

class QWidget;
namespace platform::ui {
class Dialog;
}

// Runs the update from `source` after the screen's own check of it (rounds check.device + 1
// .. check.newest); `onHistoryUpdated` runs once the history holds the new rounds (or was
// repaired). A damaged history is said with its repair offered and nothing is fetched; any
// other failure shows "업데이트가 비정상 종료되었습니다." and ends there. True when the whole
// update ran.
bool RunUpdateOnScreen(QWidget* parent, const UpdateSourceChoice& source, const UpdateCheck& check,
                       const std::function<void()>& onHistoryUpdated = {});

// A winning check an update still owes (its process ended before the check): run behind
// its pop-up, then the question and the result list, as after an update. True when one ran.
bool RunOwedWinningCheckOnScreen(QWidget* parent);

// The lucky-number refresh of the update: a new number behind the verification pop-up,
// whether or not one is stored. False when it was not stored.
bool RefreshLuckyNumberAfterUpdate(QWidget* parent);

// At start, after the home screen is shown: with "UpdateMethod" 0 ("자동업데이트") checks the
// chosen source once, as a job, while the home screen keeps taking taps; when the answer
// names new rounds and no other screen has been opened over `home` meanwhile, it runs the
// update without a tap. A failed read counts as manual; without a connection it says
// nothing. `onEnd(updated)` follows on the UI thread once that is decided (not when `home`
// went away first). False, and nothing started, when the method is manual.
bool StartAutomaticUpdate(platform::ui::Dialog* home, std::function<void(bool updated)> onEnd);
