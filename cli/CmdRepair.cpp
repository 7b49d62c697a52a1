// orvek-cli repair [--check]: whether the draw history can be trusted, and its repair.
#include <string>

#include "Cli.h"
#include "base/NumberText.h"
#include "update/HistoryCheck.h"

namespace {

// Each line of a text on a line of its own, as the message box shows them.
void OutLines(const std::u16string& text) {
    size_t start = 0;
    while (true) {
        size_t end = text.find(u'\n', start);
        CliOut(
            std::u16string_view(text).substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
}

int RunRepair(const CliCall& call) {
    const bool checkOnly = call.Has("--check");
    const HistoryHealth health = CheckHistory();
    if (health.ok) {
        CliOut(u"당첨정보 파일이 정상입니다.\t" + DecimalText(health.rounds));
        return 0;
    }
    OutLines(HistoryDamageText(health));
    if (checkOnly) return 1;
    std::u16string error;
    int round = 0;
    if (!RepairHistory(&error, &round)) {
        OutLines(error);
        return 1;
    }
    CliOut(HistoryRepairedText(round));
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunRepair, "repair", "check the draw history; put it right when damaged",
                  {{CliArg::Flag("--check")}});
