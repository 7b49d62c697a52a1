// orvek-cli draw ROUND: what the draw details screen shows for a round: title, numbers,
// the five prize tiers and the first-prize stores (or the text that there are none).
#include <string>

#include "Cli.h"
#include "update/DrawDetails.h"

namespace {

int RunDraw(const CliCall& call) {
    const std::string& roundText = call.Get("ROUND");
    const std::u16string text(roundText.begin(), roundText.end());
    const int round = ParseRoundEntry(text);
    const int newest = ReadNewestDetailsRound();
    std::u16string message;
    if (CheckRoundSearch(round, newest, &message) != RoundSearchOutcome::Show) {
        // The message box of the round search, its two lines as two lines.
        for (std::size_t at; (at = message.find(u"\r\n")) != std::u16string::npos;) message.replace(at, 2, u"\n");
        CliErr(message);
        return 1;
    }
    DrawDetails details;
    if (!LoadDrawDetails(round, &details)) {
        CliErr("orvek-cli draw: round " + roundText + " cannot be read from the history");
        return 1;
    }
    CliOut(DrawTitleText(details.record));
    CliOut(DrawNumbersText(details.record));
    for (const TierRow& t : DrawTierRows(details.record)) CliOut(t.rank + u"\t" + t.winners + u"\t" + t.amount);
    const std::vector<StoreRow> stores = DrawStoreRows(details.detail);
    if (stores.empty()) CliOut(kNoStoreText);
    for (const StoreRow& s : stores) CliOut(s.name + u"\t" + s.kind + u"\t" + s.address);
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunDraw, "draw", "a round's result, prize tiers and first-prize stores", {{CliArg::Value("ROUND")}});
