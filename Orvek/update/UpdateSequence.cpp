#include "update/UpdateSequence.h"

#include "base/Globals.h"
#include "base/Settings.h"
#include "update/Download.h"

UpdateCheck CheckForUpdate(const UpdateSourceChoice& source) {
    UpdateCheck check;
    check.result = CLottoDataUpdater(source).CheckUpdate(&check.newest, &check.device);
    return check;
}

UpdateOutcome RunUpdate(const UpdateSourceChoice& source, UpdateFrontEnd& frontEnd, const UpdateCheck* checked) {
    CLottoDataUpdater updater(source);
    UpdateCheck check;
    if (checked) {
        check = *checked;
    } else {
        check.result = updater.CheckUpdate(&check.newest, &check.device);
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
