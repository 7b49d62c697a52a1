// orvek-cli rank ROUND N1 ... N6: the rank and amount of a set against a round's draw,
// "RANK<TAB>AMOUNT" (99 and an empty amount when nothing is won).
#include <string>

#include "Cli.h"
#include "base/NumberText.h"
#include "combination/VerifyReport.h"
#include "platform/CodePage.h"
#include "update/WinningCheck.h"

namespace {

int RunRankCommand(const CliCall& call) {
    int round = 0;
    if (!ParseDecimalInt(call.Get("ROUND"), 1, 999999, &round)) return call.Usage();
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

ORVEK_CLI_COMMAND(RunRankCommand, "rank", "rank and amount of a set against a round's draw",
                  {{CliArg::Value("ROUND"), CliArg::Many("N", 6, 6)}});
