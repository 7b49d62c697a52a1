#include "update/UpdateSequence.h"

#include "base/Globals.h"
#include "base/Settings.h"
#include "platform/Http.h"
#include "update/Download.h"
#include "update/HistoryCommit.h"

JobEnd UpdateCheckJob::Work() {
    // A stop ends the page under way, not only the next one.
    platform::HttpStopScope stop([this] { return StopRequested(); });
    result_.result = CLottoDataUpdater(source_).CheckUpdate(&result_.newest, &result_.device);
    return StopRequested() ? JobEnd::Stopped : JobEnd::Done;
}

UpdateCheck CheckForUpdate(const UpdateSourceChoice& source) {
    UpdateCheckJob job(source);
    job.Run();
    return job.Result();
}

UpdateOutcome RunUpdate(const UpdateSourceChoice& source, UpdateFrontEnd& frontEnd, const UpdateCheck* checked) {
    // New rounds go only behind a history that can be trusted; an update interrupted
    // earlier is finished first, so that its files are not taken for damage.
    RecoverInterruptedUpdate();
    const HistoryHealth health = CheckHistory();
    if (!health.ok) {
        ORVEK_LOG(LOG_ERROR, u"%s\n", HistoryDamageText(health).c_str());
        frontEnd.OnHistoryDamaged(health);
        return UpdateOutcome::HistoryDamaged;
    }
    CLottoDataUpdater updater(source);
    UpdateCheck check;
    if (checked && checked->device == health.curRound) {
        check = *checked;
    } else {
        check = CheckForUpdate(source);
        frontEnd.OnCheck(check);
    }
    if (check.result == CheckUpToDate) return UpdateOutcome::UpToDate;
    if (check.result != CheckNewRounds) return UpdateOutcome::NotChecked;
    const int device = check.device, newest = check.newest;

    {
        UpdateFetchJob fetch(source, device, newest);
        if (frontEnd.RunFetch(fetch) != JobEnd::Done) return UpdateOutcome::FetchEnded;
    }

    if (!updater.FileUpdate()) {
        ORVEK_LOG(LOG_ERROR, u"파일업데이트 처리에 실패했습니다.\n");
        return UpdateOutcome::FileUpdateFailed;
    }
    if (!updater.SettingsUpdate(newest)) {
        ORVEK_LOG(LOG_ERROR, u"레지스트리업데이트 처리에 실패했습니다.\n");
        return UpdateOutcome::SettingsUpdateFailed;
    }
    frontEnd.OnHistoryUpdated();
    SendUsageNotice();
    {
        // Every new round's week against its own draw, oldest first.
        WinningCheckJob job;
        job.SetRounds(device + 1, newest);
        frontEnd.RunWinningCheck(job, newest);
        job.Join();
    }
    frontEnd.OfferLuckyNumber();
    WriteRegDword(setting::kLastRoundBeforeUpdate, static_cast<DWORD>(device));
    return UpdateOutcome::Completed;
}
