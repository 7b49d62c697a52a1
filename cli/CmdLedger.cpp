// orvek-cli ledger FROM TO: spent, won and balance of the sets saved then.
#include <string>

#include "Cli.h"
#include "CliDays.h"
#include "base/NumberText.h"
#include "saved/Ledger.h"
#include "saved/SavedDay.h"

namespace {

int RunLedger(const CliCall& call) {
    CalendarDate from, to, failed;
    if (!ParseDayRange(call, &from, &to)) return call.Usage("FROM and TO are days (YYYY-MM-DD)");
    LedgerSums sums;
    // The sums are printed only when the call succeeds for the whole range. Otherwise the message
    // is made from the day left in failed, and standard output gets no partial figures.
    if (!LedgerForRange(from, to, &sums, &failed)) {
        CliErr(DayReadFailedMessage(failed));
        return 1;
    }
    // Each line is a fixed label, a tab and the amount, so a script can pick a line by its label.
    CliOut(u"spent\t" + AmountText(sums.spent));
    CliOut(u"won\t" + AmountText(sums.won));
    CliOut(u"balance\t" + AmountText(sums.Balance()));
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunLedger, "ledger", "spent, won and balance of the sets saved then",
                  {{CliArg::Value("FROM"), CliArg::Value("TO")}});
