// orvek-cli ticket FILE|TEXT [--dry-run]: a bought ticket read from its QR picture or address,
// and its games saved under the draw's day.
#include <string>

#include "Cli.h"
#include "store/SavedSetsChange.h"
#include "base/NumberText.h"
#include "saved/Ledger.h"
#include "saved/SavedDay.h"
#include "saved/Ticket.h"

namespace {

// Reading, planning, printing and saving run in that order, so the round, date and games are on
// stdout even when the save then fails with exit 1.
int RunTicket(const CliCall& call) {
    const bool dryRun = call.Has("--dry-run");
    const std::string& source = call.Get("FILE|TEXT");
    TicketCode code;
    TicketPlan plan;
    std::u16string error;
    // The || stops at the first failure: PlanTicket sees only a code that ReadTicket accepted, and
    // the one branch prints the text of whichever step failed.
    if (!ReadTicket(source, &code, &error) || !PlanTicket(code, &plan, &error)) {
        CliErr(error);
        return 1;
    }
    CliOut(u"round\t" + DecimalText(plan.round));
    CliOut(u"date\t" + IsoDateText(plan.day));
    for (std::size_t i = 0; i < plan.records.size(); ++i)
        CliOut(std::u16string(1, static_cast<char16_t>(plan.letters[i])) + u"\t" + SetNumbersText(plan.records[i]) +
               u"\t" + DrawStateText(plan.records[i]));
    // A dry run has passed the same reading and planning as a real one; only SaveTicket is left
    // out.
    if (dryRun) return 0;
    if (!SaveTicket(plan, &error)) {
        CliErr(error);
        if (error == kMessageBusy) CliErr(BusyHolderLine());
        return 1;
    }
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunTicket, "ticket", "register a ticket from its QR picture or address",
                  {{CliArg::Value("FILE|TEXT"), CliArg::Flag("--dry-run")}});
