// orvek-cli ticket / backtest / ledger / export / import: tickets, the ledger and CSV over
// the same logic as the saved-numbers screens.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Cli.h"
#include "base/NumberText.h"
#include "saved/Ledger.h"
#include "saved/SavedCsv.h"
#include "saved/SavedDay.h"
#include "saved/Ticket.h"
#include "store/SavedSetsChange.h"

namespace {

// Arguments are sorted by hand before the ticket goes through ReadTicket, PlanTicket and, unless
// it is a dry run, SaveTicket. The plan is printed before the save, so its lines appear even if
// saving fails.
int RunTicket(const CliArgs& args) {
    bool dryRun = false;
    std::string source;
    int sources = 0;
    for (const std::string& a : args) {
        if (a == "--dry-run") {
            dryRun = true;
        } else {
            // Whatever is not exactly "--dry-run" counts as a source, a misspelled flag included:
            // "t.png --dryrun" gives two sources and ends in the usage line. The flag may stand
            // before or after the source.
            source = a;
            ++sources;
        }
    }
    if (sources != 1) {
        CliErr(std::string_view("usage: orvek-cli ticket FILE|TEXT [--dry-run]"));
        return 1;
    }
    TicketCode code;
    TicketPlan plan;
    std::u16string error;
    if (!ReadTicket(source, &code, &error) || !PlanTicket(code, &plan, &error)) {
        CliErr(error);
        return 1;
    }
    CliOut(u"round\t" + DecimalText(plan.round));
    CliOut(u"date\t" + IsoDateText(plan.day));
    // letters and records run in parallel: index i must name the same game in both, so letters
    // needs at least as many entries as records.
    for (std::size_t i = 0; i < plan.records.size(); ++i)
        CliOut(std::u16string(1, static_cast<char16_t>(plan.letters[i])) + u"\t" + SetNumbersText(plan.records[i]) +
               u"\t" + DrawStateText(plan.records[i]));
    if (dryRun) return 0;
    if (!SaveTicket(plan, &error)) {
        CliErr(error);
        // Only the busy error gets a second line, taken from BusyHolderLine; other save errors
        // print their own text alone.
        if (error == kMessageBusy) CliErr(BusyHolderLine());
        return 1;
    }
    return 0;
}

// Nothing is looked up until all six arguments have parsed and proved distinct. The output is one
// line per hit, followed by the totals for ranks 1 to 5, which are printed even when a count is
// zero.
int RunBacktest(const CliArgs& args) {
    std::uint16_t numbers[6] = {};
    bool ok = args.size() == 6;
    // ok guards both loops, so the first bad argument ends the parsing. Each number is compared
    // with those before it: for 3 11 3 the third pass (i = 2) finds numbers[0] equal at j = 0 and
    // the set is refused.
    for (std::size_t i = 0; ok && i < 6; ++i) {
        int n = 0;
        ok = ParseDecimalInt(args[i], 1, 45, &n);
        numbers[i] = static_cast<std::uint16_t>(n);
        for (std::size_t j = 0; ok && j < i; ++j) ok = numbers[j] != numbers[i];
    }
    if (!ok) {
        CliErr(std::string_view("usage: orvek-cli backtest N1 N2 N3 N4 N5 N6 (six distinct numbers 1-45)"));
        return 1;
    }
    BacktestResult result;
    std::u16string error;
    if (!BacktestSet(numbers, &result, &error)) {
        CliErr(error);
        return 1;
    }
    for (const BacktestHit& hit : result.hits)
        CliOut(DecimalText(hit.round) + u"\t" + IsoDateText(hit.date) + u"\t" + RankText(hit.rank) + u"\t" +
               hit.amount);
    // Ranks count from 1 and rankCounts from 0, so rank 1 reads entry 0 and rank 5 entry 4.
    for (int rank = 1; rank <= 5; ++rank)
        CliOut(RankText(rank) + u"\t" + DecimalText(result.rankCounts[static_cast<std::size_t>(rank - 1)]));
    return 0;
}

// Shared by ledger and export. The size test comes first, which keeps args[0] and args[1] in
// bounds; on false, from may already be set while to is not, so callers must use neither.
bool ParseRange(const CliArgs& args, CalendarDate* from, CalendarDate* to) {
    return args.size() == 2 && ParseIsoDate(args[0], from) && ParseIsoDate(args[1], to);
}

int RunLedger(const CliArgs& args) {
    CalendarDate from, to, failed;
    if (!ParseRange(args, &from, &to)) {
        CliErr(std::string_view("usage: orvek-cli ledger FROM TO (YYYY-MM-DD)"));
        return 1;
    }
    LedgerSums sums;
    // failed carries the day that could not be read and is used only on this path; no partial sums
    // are printed.
    if (!LedgerForRange(from, to, &sums, &failed)) {
        CliErr(DayReadFailedMessage(failed));
        return 1;
    }
    CliOut(u"spent\t" + AmountText(sums.spent));
    CliOut(u"won\t" + AmountText(sums.won));
    CliOut(u"balance\t" + AmountText(sums.Balance()));
    return 0;
}

int RunExport(const CliArgs& args) {
    CalendarDate from, to, failed;
    if (!ParseRange(args, &from, &to)) {
        CliErr(std::string_view("usage: orvek-cli export FROM TO > FILE"));
        return 1;
    }
    // The whole CSV is gathered in memory before a byte is written, so a day that cannot be read
    // leaves stdout empty instead of a cut-off file.
    std::string csv;
    if (!ExportSavedSets(from, to, &csv, &failed)) {
        CliErr(DayReadFailedMessage(failed));
        return 1;
    }
    // Written by length and without an added line end, so the redirected file receives the text
    // just as ExportSavedSets built it.
    std::fwrite(csv.data(), 1, csv.size(), stdout);
    return 0;
}

int RunImport(const CliArgs& args) {
    // --again is accepted only as the second argument; "--again FILE" has two arguments but fails
    // this test and gets the usage line.
    const bool again = args.size() == 2 && args[1] == "--again";
    if (args.size() != 1 && !again) {
        CliErr(std::string_view("usage: orvek-cli import FILE [--again]"));
        return 1;
    }
    std::u16string error;
    int sets = 0;
    if (!ImportSavedSetsFile(args[0], again, &error, &sets)) {
        CliErr(error);
        if (error == kMessageBusy) CliErr(BusyHolderLine());
        return 1;
    }
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND("ticket", "ticket FILE|TEXT [--dry-run]   register a ticket from its QR picture or address",
                  RunTicket);
ORVEK_CLI_COMMAND("backtest", "backtest N1 ... N6   the rounds the set would have won", RunBacktest);
ORVEK_CLI_COMMAND("ledger", "ledger FROM TO   spent, won and balance of the sets saved then", RunLedger);
ORVEK_CLI_COMMAND("export", "export FROM TO > FILE   saved sets as CSV", RunExport);
ORVEK_CLI_COMMAND(
    "import",
    "import FILE [--again]   append the sets of a CSV file (at most 64 MB; a file imported before only with --again)",
    RunImport);
