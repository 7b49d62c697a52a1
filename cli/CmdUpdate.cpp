// orvek-cli update [--server 0|1]: brings the draw history up to date the way the update
// screen does: the update check, then (when newer rounds exist) the worker, the file update,
// the settings update and the usage notice. Prints the check's text, one line per round and
// the outcome. Exit 0 when the history is up to date afterwards, 1 otherwise.
// Ctrl-C sets the stop flag: the round under way is finished and the update ends unchanged.
#include <csignal>
#include <future>
#include <string>

#include "Cli.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "update/LottoDataUpdater.h"

namespace {

constexpr const char* kUsage = "update [--server 0|1]   (0 results site, 1 update server; the choice is kept)";

// Prints the worker's round texts as they come and hands over how it ended.
class CliNoticeSink : public IUpdateNoticeSink {
public:
    void PostNotice(UpdateNotice notice, const std::u16string& text) override {
        if (notice == UpdateNoticeText) {
            CliOut(text);
        } else if (notice == UpdateNoticeDone || notice == UpdateNoticeFailure || notice == UpdateNoticeStop) {
            end_.set_value(notice);
        }
    }
    UpdateNotice WaitForEnd() { return end_.get_future().get(); }

private:
    std::promise<UpdateNotice> end_;
};

void OnInterrupt(int) { g_updateStopFlag.store(1); }

std::u16string LotteryDate() { return ReadRegText(kRegLottoInfo, u"CurLotteryDate"); }

void PrintCheck(CheckResult result, int newest, int device) {
    const std::u16string date = LotteryDate();
    std::u16string text = CheckResultText(result, newest, device, date);
    // The screen shows a line break as "\r\n"; the terminal wants plain lines.
    std::size_t at;
    while ((at = text.find(u"\r\n")) != std::u16string::npos) {
        CliOut(std::u16string_view(text).substr(0, at));
        text.erase(0, at + 2);
    }
    CliOut(text);
}

int RunUpdateCommand(const CliArgs& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--server" && i + 1 < args.size() && (args[i + 1] == "0" || args[i + 1] == "1")) {
            // Choosing a server is remembered, as on the update screen.
            if (!WriteRegDword(kRegUpdate, u"UpdateServer", args[i + 1] == "1" ? 1 : 0)) {
                CliErr(std::string_view("orvek-cli update: the server choice could not be stored"));
                return 1;
            }
            ++i;
        } else {
            CliErr("orvek-cli update: unexpected argument '" + args[i] + "'");
            CliErr(std::string("usage: orvek-cli ") + kUsage);
            return 1;
        }
    }

    CLottoDataUpdater updater;
    int newest = 0, device = 0;
    const CheckResult check = updater.CheckUpdate(&newest, &device);
    PrintCheck(check, newest, device);
    if (check == CheckUpToDate) return 0;
    if (check != CheckNewRounds) return 1;

    g_updateStopFlag.store(0);
    g_appGlobals.updateState = UpdateRunning;
    auto previous = std::signal(SIGINT, OnInterrupt);
    CliNoticeSink sink;
    UpdateWorkerThread worker;
    worker.Start(device, newest, &sink);
    const UpdateNotice end = sink.WaitForEnd();
    worker.Join();
    std::signal(SIGINT, previous);
    g_updateStopFlag.store(1);

    if (end != UpdateNoticeDone) {
        updater.DeleteTempInfoFiles();
        if (end == UpdateNoticeStop) {
            g_appGlobals.updateState = UpdateIdle;
            ORVEK_LOG(LOG_PROGRESS, u"사용자에 의해 업데이트가 종료되었습니다.\n");
        } else {
            g_appGlobals.updateState = UpdateAbnormal;
            ORVEK_LOG(LOG_PROGRESS, u"업데이트가 비정상 종료되었습니다.\n");
        }
        CliOut(std::u16string_view(u"업데이트가 비정상 종료되었습니다."));
        return 1;
    }
    g_appGlobals.updateState = UpdateIdle;
    ORVEK_LOG(LOG_PROGRESS, u"업데이트가 정상 종료되었습니다.\n");

    int exitCode = 1;
    if (!updater.FileUpdate()) {
        ORVEK_LOG(LOG_ERROR, u"파일업데이트 처리에 실패했습니다.\n");
        CliOut(std::u16string_view(u"업데이트가 비정상 종료되었습니다."));
    } else if (!updater.SettingsUpdate(newest)) {
        ORVEK_LOG(LOG_ERROR, u"레지스트리업데이트 처리에 실패했습니다.\n");
        CliOut(std::u16string_view(u"업데이트가 비정상 종료되었습니다."));
    } else {
        int nowNewest = 0, nowDevice = 0;
        const CheckResult after = updater.CheckUpdate(&nowNewest, &nowDevice);
        PrintCheck(after, nowNewest, nowDevice);
        exitCode = after == CheckUpToDate ? 0 : 1;
    }
    SendUsageNotice();
    WriteRegDword(kRegLottoInfo, u"LstRndLN", static_cast<DWORD>(device));
    return exitCode;
}

}  // namespace

ORVEK_CLI_COMMAND("update", kUsage, RunUpdateCommand);
