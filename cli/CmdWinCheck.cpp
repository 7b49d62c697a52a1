// orvek-cli wincheck ROUND: the winning check of one round's week on its own (the seven
// days ending on that round's draw date), with the lines of "update".
#include <cstdio>
#include <string>

#include "Cli.h"
#include "CliWinCheck.h"
#include "base/NumberText.h"
#include "combination/VerifyReport.h"
#include "platform/CodePage.h"
#include "update/WinningCheck.h"

namespace {

int RunWinCheckCommand(const CliCall& call) {
    int round = 0;
    if (!ParseDecimalInt(call.Get("ROUND"), 1, 999999, &round)) return call.Usage();
    WinningCheckJob job;
    job.SetRounds(round, round);
    return RunWinningCheckFromCli(job) ? 0 : 1;
}

}  // namespace

bool RunWinningCheckFromCli(WinningCheckJob& job) {
    if (job.Run(nullptr) != JobEnd::Done) {
        CliOut(std::u16string_view(u"당첨결과 확인처리중 에러가 발생했습니다."));
        return false;
    }
    for (const UserNumberRecord& r : job.Results()) {
        char date[32];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", r.year, r.month, r.day);
        CliOut(std::string(date) + "\t" + platform::ToUtf8(FormatSetNumbers(r)) + "\t" +
               platform::ToUtf8(DrawStateText(r)) + "\t" + platform::ToUtf8(FixedText(r.amount)));
    }
    return true;
}

ORVEK_CLI_COMMAND(RunWinCheckCommand, "wincheck", "the winning check of the saved sets of that round's week",
                  {{CliArg::Value("ROUND")}});
