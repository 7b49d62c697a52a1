#include "update/ui/UpdateOnScreen.h"

#include <QObject>

#include <utility>

#include "app/ui/HistoryRepair.h"
#include "app/ui/LuckyNumber.h"
#include "app/ui/MessageBox.h"
#include "base/CurrentRound.h"
#include "base/NumberText.h"
#include "base/Settings.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Ui.h"
#include "store/SavedSetsChange.h"
#include "update/WinningCheck.h"
#include "update/ui/CUpdateProcDlg.h"
#include "update/ui/CUpdateWinNumberProcDlg.h"
#include "update/ui/CWinNumberResultDlg.h"

namespace {

class ScreenFrontEnd : public UpdateFrontEnd {
public:
    ScreenFrontEnd(QWidget* parent, const std::function<void()>& onHistoryUpdated)
        : parent_(parent), onHistoryUpdated_(onHistoryUpdated) {}

    JobEnd RunFetch(UpdateFetchJob& fetch) override {
        CUpdateProcDlg proc(&fetch, parent_);
        proc.DoModal();
        proc.FinishJob();
        return fetch.End();
    }

    void OnHistoryUpdated() override {
        // The callback is optional, and calling an empty std::function would throw.
        if (onHistoryUpdated_) onHistoryUpdated_();
    }

    void OnHistoryDamaged(const HistoryHealth&) override {
        // Said with the repair offered, as at start; a repaired history is checked again.
        if (OfferHistoryRepair()) OnHistoryUpdated();
    }

    void RunWinningCheck(WinningCheckJob& job, int /*newest*/) override {
        CUpdateWinNumberProcDlg proc(&job, parent_);
        if (proc.DoModal() != platform::ui::IDOK) {
            ShowMessageBox(u"당첨결과 확인처리중 에러가 발생했습니다.", MessageBoxNotice);
            return;
        }
        // Nothing was checked: nothing to ask about.
        if (job.Results().empty()) return;
        if (ShowMessageBox(WinningResultQuestion(job.Results()), MessageBoxQuestion) != kMessageBoxConfirmed) return;
        CWinNumberResultDlg list(job.Results(), parent_);
        list.DoModal();
    }

    void OfferLuckyNumber() override {
        if (ShowMessageBox(u"업데이트 된 정보를 이용하여 금주의 행운번호를 갱신하시겠습니까?", MessageBoxQuestion) !=
            kMessageBoxConfirmed)
            return;
        if (RefreshLuckyNumberAfterUpdate(parent_))
            ShowMessageBox(u"금주의 행운번호를 갱신하였습니다. 메인화면의 금주의 행운번호를 확인해 주세요.",
                           MessageBoxNotice);
        else ShowMessageBox(u"금주의 행운번호를 갱신 중 에러가 발생했습니다.", MessageBoxNotice);
    }

private:
    QWidget* parent_;
    // A reference, not a copy: the object must not outlive the RunUpdateOnScreen call whose
    // argument it refers to.
    const std::function<void()>& onHistoryUpdated_;
};

}  // namespace

bool RunOwedWinningCheckOnScreen(QWidget* parent) {
    const int owed = RoundsToCheckFrom();
    int newest = 0;
    if (owed <= 0 || !ReadCurrentRound(&newest)) return false;
    if (owed > newest) {
        RunOwedWinningCheck();  // the commit never happened: only the mark goes
        return false;
    }
    WinningCheckJob job;
    job.SetRounds(owed, newest);
    ScreenFrontEnd(parent, {}).RunWinningCheck(job, newest);
    job.Join();
    return true;
}

bool RunUpdateOnScreen(QWidget* parent, const UpdateSourceChoice& source, const UpdateCheck& check,
                       const std::function<void()>& onHistoryUpdated) {
    ScreenFrontEnd frontEnd(parent, onHistoryUpdated);
    const UpdateOutcome outcome = RunUpdate(source, frontEnd, &check);
    if (outcome == UpdateOutcome::Completed) return true;
    // A damaged history has been said already.
    if (outcome != UpdateOutcome::HistoryDamaged) ShowMessageBox(kUpdateAbnormalEndText, MessageBoxNotice);
    return false;
}

bool RefreshLuckyNumberAfterUpdate(QWidget* parent) {
    const LuckyNumberResult result = GenerateLuckyNumber(parent);
    if (result == LuckyNumberResult::TimedOut)
        ShowMessageBox(u"검증된 번호를 조합하지 못했습니다. 다시 한 번 번호검증을 실행해 주십시오.", MessageBoxNotice);
    // Only a stored number counts as success; a timeout has shown its own message and still gives
    // false.
    return result == LuckyNumberResult::Stored;
}

namespace {

// The automatic update's check, owned by the home screen (so it is stopped and waited for
// if the screen goes first); it deletes itself once its answer is used.
class AutomaticUpdate : public QObject, private JobSink {
public:
    AutomaticUpdate(platform::ui::Dialog* home, const UpdateSourceChoice& source, std::function<void(bool)> onEnd)
        : QObject(home), home_(home), check_(source), onEnd_(std::move(onEnd)) {}
    ~AutomaticUpdate() override {
        // Before the members go: the worker reports to this object.
        check_.RequestStop();
        check_.Join();
    }

    bool Start() { return check_.Start(this); }

private:
    void OnJobEnd(JobEnd) override {
        // From the worker: the answer is used on the UI thread, unless the owner is gone.
        QMetaObject::invokeMethod(
            this, [this] { Finish(); }, Qt::QueuedConnection);
    }

    void Finish() {
        check_.Join();
        // Deleted once this returns to the event loop (not in the update's own pop-ups).
        deleteLater();
        // The home screen has ended meanwhile: nothing follows.
        if (!home_->IsCreated()) return;
        const UpdateCheck check = check_.Result();
        // A screen opened over the home screen meanwhile keeps the user's attention.
        const auto& modal = platform::ui::Dialog::ModalStack();
        const bool covered = !modal.empty() && modal.back() != home_;
        bool updated = false;
        if (check_.End() == JobEnd::Done && check.result == CheckNewRounds && !covered) {
            RunUpdateOnScreen(home_, check_.Source(), check);
            updated = true;
        }
        if (onEnd_) onEnd_(updated);
    }

    platform::ui::Dialog* home_;
    UpdateCheckJob check_;
    std::function<void(bool)> onEnd_;
};

}  // namespace

bool StartAutomaticUpdate(platform::ui::Dialog* home, std::function<void(bool updated)> onEnd) {
    DWORD method = 1;
    if (!TryReadRegDword(setting::kUpdateMethod, &method) || method != 0) return false;
    auto* automatic = new AutomaticUpdate(home, StoredSourceChoice(), std::move(onEnd));
    if (!automatic->Start()) {
        delete automatic;
        return false;
    }
    return true;
}
