// orvek-cli generate [--seed S] [--count N] [--exclude LIST] [PICK ...]: completes up to five picks with random numbers
// until the set passes every filter switched on in the settings, as the combination screen's
// automatic pick does, never drawing an excluded number, N different sets within the one
// time limit. Without --seed the generator is seeded with the time in seconds.
// Prints, per set, the six numbers and one line per filter; exit 0 done, 2 out of time, 1 failed.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "Cli.h"
#include "CliGames.h"
#include "VerifyRun.h"
#include "base/NumberText.h"
#include "combination/VerifyReport.h"

namespace {

int RunGenerateCommand(const CliCall& call) {
    CliGames games;
    std::string gamesError;
    if (!games.Read(call, &gamesError)) {
        CliErr("orvek-cli generate: " + gamesError);
        return 1;
    }
    const std::vector<std::string>& pickTexts = call.List("PICK");
    if (pickTexts.size() > 5)
        return call.Usage("give at most five picks (got " + std::to_string(pickTexts.size()) + ")");
    NumberArray set;
    std::string error;
    if (!ParseLottoNumbers(pickTexts, &set, &error)) {
        CliErr("orvek-cli generate: " + error);
        return 1;
    }

    std::string error2;
    if (!games.Check(set, &error2)) {
        CliErr("orvek-cli generate: " + error2);
        return 1;
    }

    VerifyRequest request;
    request.set = set;
    request.mode = kVerifyModeGenerate;
    games.Apply(&request);
    const VerifyOutcome outcome = RunVerificationFromCli(request);
    if (const int failed = ReportVerifyOutcome(outcome, "generate", "generation")) return failed;
    PrintFoundSets(outcome);
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunGenerateCommand, "generate",
                  "complete 0 to 5 picks (1-45) to sets that pass the filters (LIST: numbers by commas)",
                  {{CliArg::Option("--seed", "S"), CliArg::Option("--count", "1-5"),
                    CliArg::Option("--exclude", "LIST"), CliArg::Many("PICK", 0)}});
