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

namespace {

int RunTicket(const CliCall& call) {
    const bool dryRun = call.Has("--dry-run");
    const std::string& source = call.Get("FILE|TEXT");
    TicketCode code;
    TicketPlan plan;
    std::u16string error;
    if (!ReadTicket(source, &code, &error) || !PlanTicket(code, &plan, &error)) {
        CliErr(error);
        return 1;
    }
    CliOut(u"round\t" + DecimalText(plan.round));
    CliOut(u"date\t" + IsoDateText(plan.day));
    for (std::size_t i = 0; i < plan.records.size(); ++i)
        CliOut(std::u16string(1, static_cast<char16_t>(plan.letters[i])) + u"\t" + SetNumbersText(plan.records[i]) +
               u"\t" + DrawStateText(plan.records[i]));
    if (dryRun) return 0;
    if (!SaveTicket(plan, &error)) {
        CliErr(error);
        return 1;
    }
    return 0;
}

int RunBacktest(const CliCall& call) {
    const std::vector<std::string>& args = call.List("N");
    std::uint16_t numbers[6] = {};
    bool ok = true;
    for (std::size_t i = 0; ok && i < 6; ++i) {
        int n = 0;
        ok = ParseDecimalInt(args[i], 1, 45, &n);
        numbers[i] = static_cast<std::uint16_t>(n);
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
    for (int rank = 1; rank <= 5; ++rank)
        CliOut(RankText(rank) + u"\t" + DecimalText(result.rankCounts[static_cast<std::size_t>(rank - 1)]));
    return 0;
}

bool ParseRange(const CliCall& call, CalendarDate* from, CalendarDate* to) {
    return ParseIsoDate(call.Get("FROM"), from) && ParseIsoDate(call.Get("TO"), to);
}

int RunLedger(const CliCall& call) {
    CalendarDate from, to, failed;
    if (!ParseRange(call, &from, &to)) return call.Usage("FROM and TO are days (YYYY-MM-DD)");
    LedgerSums sums;
    if (!LedgerForRange(from, to, &sums, &failed)) {
        CliErr(DayReadFailedMessage(failed));
        return 1;
    }
    CliOut(u"spent\t" + AmountText(sums.spent));
    CliOut(u"won\t" + AmountText(sums.won));
    CliOut(u"balance\t" + AmountText(sums.Balance()));
    return 0;
}

int RunExport(const CliCall& call) {
    CalendarDate from, to, failed;
    if (!ParseRange(call, &from, &to)) return call.Usage("FROM and TO are days (YYYY-MM-DD)");
    std::string csv;
    if (!ExportSavedSets(from, to, &csv, &failed)) {
        CliErr(DayReadFailedMessage(failed));
        return 1;
    }
    if (!call.Has("FILE")) {
        CliWrite(csv);  // main checks that it reached standard output
        return 0;
    }
    return CliWriteFile("export", call.Get("FILE"), csv) ? 0 : 1;
}

int RunImport(const CliCall& call) {
    const std::string& file = call.Get("FILE");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        CliErr("orvek-cli import: cannot read " + file);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::u16string error;
    std::vector<CalendarDate> written;
    int sets = 0;
    if (!ImportSavedSets(text.str(), &error, &written, &sets)) {
        CliErr(error);
        return 1;
    }
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunTicket, "ticket", "register a ticket from its QR picture or address",
                  {{CliArg::Value("FILE|TEXT"), CliArg::Flag("--dry-run")}});
ORVEK_CLI_COMMAND(RunBacktest, "backtest", "the rounds the set would have won", {{CliArg::Many("N", 6, 6)}});
ORVEK_CLI_COMMAND(RunLedger, "ledger", "spent, won and balance of the sets saved then",
                  {{CliArg::Value("FROM"), CliArg::Value("TO")}});
ORVEK_CLI_COMMAND(RunExport, "export", "saved sets as CSV, to FILE or standard output",
                  {{CliArg::Value("FROM"), CliArg::Value("TO"), CliArg::Optional("FILE")}});
ORVEK_CLI_COMMAND(RunImport, "import", "append the sets of a CSV file", {{CliArg::Value("FILE")}});
