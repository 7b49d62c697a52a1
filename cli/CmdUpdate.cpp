// orvek-cli update [--server 0|1|2] [--lucky]: brings the draw history up to date the way the
// update screen does: the update check, then (when newer rounds exist) the fetch and the
// whole sequence after it (files, settings, usage notice, the winning check of every new
// round's week, "LstRndLN"). Prints the check's text, one line per round, the check again,
// then one line per checked set; with --lucky it refreshes the lucky number and prints it.
// Exit 0 when the history is up to date afterwards and the check ran, 1 otherwise; a
// damaged history is refused with its text before anything is fetched (see "repair").
// Ctrl-C stops the fetch: the round under way is abandoned and the update ends unchanged;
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
#include "update/DrawSources.h"
#include "update/UpdateSequence.h"

namespace {

// Ctrl-C during the fetch: only the stop flag, which a signal handler may set.
Job* g_fetch = nullptr;
void OnInterrupt(int) {
    if (g_fetch) g_fetch->RaiseStopFlag();
}

void PrintLines(std::u16string text) {
    // The screen's texts break lines with "\r\n" or "\n"; the terminal wants plain lines.
    if (!text.empty() && text.back() == u'\n') text.pop_back();
    if (!text.empty() && text.back() == u'\r') text.pop_back();
    std::size_t at;
    while ((at = text.find(u'\n')) != std::u16string::npos) {
        const std::size_t end = at > 0 && text[at - 1] == u'\r' ? at - 1 : at;
        CliOut(std::u16string_view(text).substr(0, end));
        text.erase(0, at + 1);
    }
    CliOut(text);
}

void PrintCheck(CheckResult result, int newest, int device) {
    // Only the up-to-date text names the draw date; like the screen, read it only then.
    const std::u16string date = result == CheckUpToDate ? ReadRegText(setting::kCurLotteryDate) : std::u16string();
    PrintLines(CheckResultText(result, newest, device, date));
}

class CliFrontEnd : public UpdateFrontEnd, private JobSink {
public:
    CliFrontEnd(const UpdateSourceChoice& source, bool lucky, bool notify)
        : source_(source), lucky_(lucky), notify_(notify) {}

    void OnCheck(const UpdateCheck& check) override { PrintCheck(check.result, check.newest, check.device); }
    void OnHistoryDamaged(const HistoryHealth& health) override { PrintLines(HistoryDamageText(health)); }
    JobEnd RunFetch(UpdateFetchJob& fetch) override {
        g_fetch = &fetch;
        const auto previous = std::signal(SIGINT, OnInterrupt);
        fetch.Start(this);
        fetch.Join();
        // Once the rounds are fetched, the rest runs to its end: a Ctrl-C there would leave
        // a history that knows the new rounds with the sets of their weeks never checked,
        // and no later update would check them.
        std::signal(SIGINT, fetch.End() == JobEnd::Done ? SIG_IGN : previous);
        previous_ = previous;
        g_fetch = nullptr;
        return fetch.End();
    }
    void OnHistoryUpdated() override {
        const UpdateCheck after = CheckForUpdate(source_);
        PrintCheck(after.result, after.newest, after.device);
        upToDate_ = after.result == CheckUpToDate;
    }
    void RunWinningCheck(WinningCheckJob& job, int) override {
        checked_ = RunWinningCheckFromCli(job);
        if (checked_ && notify_) SendDrawNotices(job.FirstRound(), job.LastRound(), job.Results());
    }
    void OfferLuckyNumber() override {
        if (!lucky_) return;
        VerifyFrontEnd plain;
        VerifyOutcome outcome;
        const LuckyNumberResult result = GenerateLuckyNumber(plain, &outcome);
        if (result != LuckyNumberResult::Stored) {
            ReportVerifyOutcome(outcome, "update", "lucky-number generation");
            CliOut(std::u16string_view(u"금주의 행운번호를 갱신 중 에러가 발생했습니다."));
            luckyFailed_ = true;
            return;
        }
        CliOut(std::u16string_view(u"금주의 행운번호를 갱신하였습니다. 메인화면의 금주의 행운번호를 확인해 주세요."));
        CliOut(FormatLuckyNumber(outcome.set));
    }
    bool Succeeded() const { return upToDate_ && checked_ && !luckyFailed_; }
    // The Ctrl-C handling as it was before the update.
    void RestoreInterrupt() {
        if (previous_ != SIG_ERR) std::signal(SIGINT, previous_);
    }

private:
    // The fetched rounds' texts as they come.
    void OnJobText(int, std::u16string_view text) override { CliOut(text); }

    UpdateSourceChoice source_;
    bool lucky_;
    bool notify_;
    bool upToDate_ = false;
    bool checked_ = false;
    bool luckyFailed_ = false;
    void (*previous_)(int) = SIG_ERR;
};

int RunUpdateCommand(const CliCall& call) {
    const bool lucky = call.Has("--lucky"), notify = call.Has("--notify");
    if (call.Has("--operator-base")) SetUpstreamBaseAddress(UpstreamKind::Operator, call.Get("--operator-base"));
    if (call.Has("--mirror-base")) SetUpstreamBaseAddress(UpstreamKind::Mirror, call.Get("--mirror-base"));
    UpdateSourceChoice source;
    if (call.Has("--server")) {
        source.server = call.Get("--server")[0] - '0';
        // The update runs from the source given; the choice is also remembered, as the
        // update screen remembers it.
        if (!WriteRegDword(setting::kUpdateServer, static_cast<DWORD>(source.server))) {
            CliErr(std::string_view("orvek-cli update: the server choice could not be stored"));
            return 1;
        }
    } else {
        source = StoredSourceChoice();
    }

    CliFrontEnd frontEnd(source, lucky, notify);
    const UpdateOutcome outcome = RunUpdate(source, frontEnd);
    frontEnd.RestoreInterrupt();
    switch (outcome) {
    case UpdateOutcome::UpToDate: return 0;
    case UpdateOutcome::NotChecked:
    case UpdateOutcome::HistoryDamaged: return 1;
    case UpdateOutcome::Completed: return frontEnd.Succeeded() ? 0 : 1;
    default: PrintLines(kUpdateAbnormalEndText); return 1;
    }
}

}  // namespace

ORVEK_CLI_COMMAND(RunUpdateCommand, "update",
                  "bring the draw history up to date as the update screen does (--server 0 results site, 1 update "
                  "server, 2 the results services directly; the choice is kept; --notify: a desktop notice per new "
                  "round)",
                  {{CliArg::Option("--server", "0|1|2", "0|1|2"), CliArg::Flag("--lucky"), CliArg::Flag("--notify"),
                    CliArg::Option("--operator-base", "URL"), CliArg::Option("--mirror-base", "URL")}});
