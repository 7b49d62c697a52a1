// orvek-cli update [--server 0|1] [--lucky]: brings the draw history up to date the way the
// update screen does: the update check, then (when newer rounds exist) the fetch and the
// whole sequence after it (files, settings, usage notice, the winning check of every new
// round's week, "LstRndLN"). Prints the check's text, one line per round, the check again,
// then one line per checked set; with --lucky it refreshes the lucky number and prints it.
// Exit 0 when the history is up to date afterwards and the check ran, 1 otherwise.
// Ctrl-C stops the fetch: the round under way is finished and the update ends unchanged;
// once the fetch is over, the rest of the update is not interrupted.
#include <csignal>
#include <string>

#include "Cli.h"
#include "CliNotice.h"
#include "CliWinCheck.h"
#include "VerifyRun.h"
#include "app/MainScreen.h"
#include "base/Globals.h"
#include "base/Settings.h"
#include "combination/VerifyJob.h"
#include "update/UpdateSequence.h"

namespace {

// Prints the worker's round texts as they come.
class CliNoticeSink : public IUpdateNoticeSink {
public:
    void PostNotice(UpdateNotice notice, const std::u16string& text) override {
        if (notice == UpdateNoticeText) CliOut(text);
    }
};

UpdateWorkerThread* g_worker = nullptr;
void OnInterrupt(int) {
    if (g_worker) g_worker->RequestStop();
}

void PrintLines(std::u16string text) {
    // The screen shows a line break as "\r\n"; the terminal wants plain lines.
    std::size_t at;
    while ((at = text.find(u"\r\n")) != std::u16string::npos) {
        CliOut(std::u16string_view(text).substr(0, at));
        text.erase(0, at + 2);
    }
    if (!text.empty() && text.back() == u'\n') text.pop_back();
    CliOut(text);
}

void PrintCheck(CheckResult result, int newest, int device) {
    // Only the up-to-date text names the draw date; like the screen, read it only then.
    const std::u16string date = result == CheckUpToDate ? ReadRegText(setting::kCurLotteryDate) : std::u16string();
    PrintLines(CheckResultText(result, newest, device, date));
}

class CliFollowUp : public UpdateFollowUp {
public:
    CliFollowUp(bool lucky, bool notify) : lucky_(lucky), notify_(notify) {}

    void OnHistoryUpdated() override {
        CLottoDataUpdater updater;
        int newest = 0, device = 0;
        const CheckResult after = updater.CheckUpdate(&newest, &device);
        PrintCheck(after, newest, device);
        upToDate_ = after == CheckUpToDate;
    }
    void RunWinningCheck(WinningCheckJob& job, int) override {
        checked_ = RunWinningCheckFromCli(job);
        if (checked_ && notify_) SendDrawNotices(job.FirstRound(), job.LastRound(), job.Results());
    }
    void OfferLuckyNumber() override {
        if (!lucky_) return;
        NumberArray set;
        VerifyJob job;
        job.SetNumberSet(&set);
        job.SetMode(kVerifyModeGenerate);
        if (RunVerifyJobFromCli(job, "update", "lucky-number generation") != 0 || !StoreLuckyNumber(set)) {
            CliOut(std::u16string_view(u"금주의 행운번호를 갱신 중 에러가 발생했습니다."));
            luckyFailed_ = true;
            return;
        }
        CliOut(std::u16string_view(u"금주의 행운번호를 갱신하였습니다. 메인화면의 금주의 행운번호를 확인해 주세요."));
        CliOut(FormatLuckyNumber(set));
    }
    bool Succeeded() const { return upToDate_ && checked_ && !luckyFailed_; }

private:
    bool lucky_;
    bool notify_;
    bool upToDate_ = false;
    bool checked_ = false;
    bool luckyFailed_ = false;
};

int RunUpdateCommand(const CliCall& call) {
    const bool lucky = call.Has("--lucky"), notify = call.Has("--notify");
    if (call.Has("--server")) {
        // Choosing a server is remembered, as on the update screen.
        if (!WriteRegDword(setting::kUpdateServer, call.Get("--server") == "1" ? 1 : 0)) {
            CliErr(std::string_view("orvek-cli update: the server choice could not be stored"));
            return 1;
        }
    }

    CLottoDataUpdater updater;
    int newest = 0, device = 0;
    const CheckResult check = updater.CheckUpdate(&newest, &device);
    PrintCheck(check, newest, device);
    if (check == CheckUpToDate) return 0;
    if (check != CheckNewRounds) return 1;

    CliNoticeSink sink;
    UpdateWorkerThread worker;
    g_worker = &worker;
    auto previous = std::signal(SIGINT, OnInterrupt);
    const UpdateNotice end = FetchRounds(device, newest, &sink, &worker);
    std::signal(SIGINT, previous);
    g_worker = nullptr;
    if (end != UpdateNoticeDone) {
        PrintLines(kUpdateAbnormalEndText);
        return 1;
    }

    // Once the rounds are fetched, the rest runs to its end: a Ctrl-C there would leave a
    // history that knows the new rounds with the sets of their weeks never checked, and no
    // later update would check them.
    CliFollowUp followUp(lucky, notify);
    previous = std::signal(SIGINT, SIG_IGN);
    const UpdateOutcome outcome = UpdateAfterFetch(updater, device, newest, followUp);
    std::signal(SIGINT, previous);
    if (outcome != UpdateOutcome::Completed) {
        PrintLines(kUpdateAbnormalEndText);
        return 1;
    }
    return followUp.Succeeded() ? 0 : 1;
}

}  // namespace

ORVEK_CLI_COMMAND(RunUpdateCommand, "update",
                  "bring the draw history up to date as the update screen does (--server 0 results site, 1 update "
                  "server; the choice is kept; --notify: a desktop notice per new round)",
                  {{CliArg::Option("--server", "0|1", "0|1"), CliArg::Flag("--lucky"), CliArg::Flag("--notify")}});
