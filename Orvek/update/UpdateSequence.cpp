#include "update/UpdateSequence.h"

#include "base/Globals.h"
#include "base/Settings.h"
#include "update/Download.h"

namespace {

// Passes notices on and keeps the last one.
class ForwardingSink : public IUpdateNoticeSink {
public:
    explicit ForwardingSink(IUpdateNoticeSink* next) : next_(next) {}
    void PostNotice(UpdateNotice notice, const std::u16string& text) override {
        last_ = notice;
        if (next_) next_->PostNotice(notice, text);
    }
    UpdateNotice Last() const { return last_; }

private:
    IUpdateNoticeSink* next_;
    UpdateNotice last_ = UpdateNotice(0);
};

}  // namespace

void FinishFetch(UpdateNotice end, CLottoDataUpdater& updater) {
    switch (end) {
    case UpdateNoticeDone:
        g_appGlobals.updateState = UpdateIdle;
        ORVEK_LOG(LOG_PROGRESS, u"업데이트가 정상 종료되었습니다.\n");
        break;
    case UpdateNoticeStop:
        updater.DeleteTempInfoFiles();
        g_appGlobals.updateState = UpdateIdle;
        ORVEK_LOG(LOG_PROGRESS, u"사용자에 의해 업데이트가 종료되었습니다.\n");
        break;
    default:
        updater.DeleteTempInfoFiles();
        g_appGlobals.updateState = UpdateAbnormal;
        ORVEK_LOG(LOG_PROGRESS, u"업데이트가 비정상 종료되었습니다.\n");
        break;
    }
}

UpdateNotice FetchRounds(int device, int newest, IUpdateNoticeSink* sink, UpdateWorkerThread* worker) {
    CLottoDataUpdater updater;
    ForwardingSink forward(sink);
    g_appGlobals.updateState = UpdateRunning;
    worker->Start(device, newest, &forward);
    // The worker's last act is its end notice, so once it has ended the end is known.
    worker->Join();
    FinishFetch(forward.Last(), updater);
    return forward.Last();
}

UpdateOutcome UpdateAfterFetch(CLottoDataUpdater& updater, int device, int newest, UpdateFollowUp& followUp) {
    if (!updater.FileUpdate()) {
        ORVEK_LOG(LOG_ERROR, u"파일업데이트 처리에 실패했습니다.\n");
        return UpdateOutcome::FileUpdateFailed;
    }
    if (!updater.SettingsUpdate(newest)) {
        ORVEK_LOG(LOG_ERROR, u"레지스트리업데이트 처리에 실패했습니다.\n");
        return UpdateOutcome::SettingsUpdateFailed;
    }
    followUp.OnHistoryUpdated();
    SendUsageNotice();
    {
        // Every new round's week against its own draw, oldest first.
        WinningCheckJob job;
        job.SetRounds(device + 1, newest);
        followUp.RunWinningCheck(job, newest);
        job.Wait();
    }
    followUp.OfferLuckyNumber();
    WriteRegDword(setting::kLastRoundBeforeUpdate, static_cast<DWORD>(device));
    return UpdateOutcome::Completed;
}
