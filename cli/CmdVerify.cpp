// orvek-cli verify N1 N2 N3 N4 N5 N6: judges the six numbers against the filters switched
// on in the settings, over the installed draw history, exactly as the combination screen
// does. Prints the six numbers and one line per filter; exit 0 done, 2 out of time, 1 failed.
#include <algorithm>
#include <string>

#include "Cli.h"
#include "VerifyRun.h"
#include "combination/VerifyReport.h"

namespace {

int RunVerifyCommand(const CliCall& call) {
    NumberArray set;
    std::string error;
    if (!ParseLottoNumbers(call.List("N"), &set, &error)) {
        CliErr("orvek-cli verify: " + error);
        return 1;
    }

    VerifyRequest request;
    request.set = set;
    request.mode = kVerifyModeVerify;
    const VerifyOutcome outcome = RunVerificationFromCli(request);
    if (const int failed = ReportVerifyOutcome(outcome, "verify", "verification")) return failed;
    for (const std::u16string& line : FormatVerifyReport(outcome.sets.front(), outcome.results)) CliOut(line);
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunVerifyCommand, "verify", "verify six numbers (1-45) with the filters",
                  {{CliArg::Many("N", 6, 6)}});
