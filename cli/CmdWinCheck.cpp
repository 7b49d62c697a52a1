// orvek-cli wincheck ROUND: the winning check of one round's week on its own (the seven
// days ending on that round's draw date), with the lines of "update".
// orvek-cli rank ROUND N1 ... N6: the rank and amount of a set against a round's draw,
// "RANK<TAB>AMOUNT" (99 and an empty amount when nothing is won).
#include <cstdio>
#include <string>

#include "Cli.h"
#include "CliWinCheck.h"
#include "base/NumberText.h"
#include "combination/VerifyReport.h"
#include "platform/CodePage.h"
#include "update/WinningCheck.h"

namespace {

bool ParseRound(const std::string& text, int* round) { return ParseDecimalInt(text, 1, 999999, round); }

int RunWinCheckCommand(const CliCall& call) {
    int round = 0;
    if (!ParseRound(call.Get("ROUND"), &round)) return call.Usage();
    WinningCheckJob job;
    job.SetRounds(round, round);
    return RunWinningCheckFromCli(job) ? 0 : 1;
}

int RunRankCommand(const CliCall& call) {
    int round = 0;
    if (!ParseRound(call.Get("ROUND"), &round)) return call.Usage();
    NumberArray set;
    std::string error;
    if (!ParseLottoNumbers(call.List("N"), &set, &error) || set.size() != 6) {
        CliErr("orvek-cli rank: " + (error.empty() ? std::string("give six numbers") : error));
        return 1;
    }
    UserNumberRecord record{};
    for (int i = 0; i < 6; ++i) record.numbers[i] = set[static_cast<std::size_t>(i)];
    int rank = 0;
    std::u16string amount;
    if (!RankFromMatches({record}, 0, round, &rank, &amount)) {
        CliErr("orvek-cli rank: round " + std::to_string(round) + " is not in the history");
        return 1;
    }
    CliOut(std::to_string(rank) + "\t" + platform::ToUtf8(amount));
    return 0;
}

}  // namespace

bool RunWinningCheckFromCli(WinningCheckJob& job) {
    if (job.Run(nullptr) != WinCheckEnd::Done) {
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
ORVEK_CLI_COMMAND(RunRankCommand, "rank", "rank and amount of a set against a round's draw",
                  {{CliArg::Value("ROUND"), CliArg::Many("N", 6, 6)}});
