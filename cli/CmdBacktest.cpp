// orvek-cli backtest N1 ... N6: the past rounds a set would have won.
#include <string>

#include "Cli.h"
#include "base/NumberText.h"
#include "saved/Ledger.h"
#include "saved/SavedDay.h"

namespace {

// The first bad value ends both loops and leads to the usage text, so BacktestSet gets only six
// different numbers from 1 to 45.
int RunBacktest(const CliCall& call) {
    const std::vector<std::string>& args = call.List("N");
    std::uint16_t numbers[6] = {};
    bool ok = true;
    for (std::size_t i = 0; ok && i < 6; ++i) {
        int n = 0;
        ok = ParseDecimalInt(args[i], 1, 45, &n);
        numbers[i] = static_cast<std::uint16_t>(n);
        // Each number is compared with those before it: for 3 7 3 the third pass finds numbers[0]
        // equal to numbers[2] and clears ok.
        for (std::size_t j = 0; ok && j < i; ++j) ok = numbers[j] != numbers[i];
    }
    if (!ok) return call.Usage("give six distinct numbers 1-45");
    BacktestResult result;
    std::u16string error;
    if (!BacktestSet(numbers, &result, &error)) {
        CliErr(error);
        return 1;
    }
    for (const BacktestHit& hit : result.hits)
        CliOut(DecimalText(hit.round) + u"\t" + IsoDateText(hit.date) + u"\t" + RankText(hit.rank) + u"\t" +
               hit.amount);
    // Ranks count from 1 and rankCounts from 0, so rank 5 reads rankCounts[4]. A rank without hits
    // still gets its line.
    for (int rank = 1; rank <= 5; ++rank)
        CliOut(RankText(rank) + u"\t" + DecimalText(result.rankCounts[static_cast<std::size_t>(rank - 1)]));
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunBacktest, "backtest", "the rounds the set would have won", {{CliArg::Many("N", 6, 6)}});
