// orvek-cli combine YYYY-MM-DD [--auto] [--seed S] [--filters all|none|LIST] [--count N]
// [--exclude LIST] [--save] [N ...]:
// what the combination screen does with the numbers tapped on its board and the ticks of
// its option list: verifies six picks, or with --auto completes up to five, prints the six
// numbers and one line per filter (per set: --count finds several), and with --save saves
// them under the day as the result screen does. --exclude keeps numbers out of the
// automatic pick and is kept in the settings as the board keeps it; without it the stored
// ones count. Exit 0 done, 2 out of time, 1 refused or failed.
#include <algorithm>
#include <optional>
#include <string>

#include "Cli.h"
#include "CliGames.h"
#include "VerifyRun.h"
#include "base/NumberText.h"
#include "combination/CombinationBoard.h"
#include "combination/CombinationSettings.h"
#include "combination/VerifiedSetSaver.h"
#include "combination/VerifyReport.h"
#include "store/CalendarDate.h"

namespace {

int Fail(const std::string& message) {
    CliErr("orvek-cli combine: " + message);
    return 1;
}

int RunCombine(const CliCall& call) {
    const std::string& dayText = call.Get("YYYY-MM-DD");
    CalendarDate day;
    if (!ParseIsoDate(dayText, &day)) return Fail("'" + dayText + "' is not a real date (YYYY-MM-DD)");
    const bool autoPick = call.Has("--auto"), save = call.Has("--save");
    std::optional<FilterSwitches> ticks;
    CliGames games;
    std::string gamesError;
    if (!games.Read(call, &gamesError)) return Fail(gamesError);
    if (call.Has("--filters")) {
        FilterSwitches t{};
        if (!ParseFilterList(call.Get("--filters"), &t))
            return Fail("--filters takes all, none or filter numbers 0-8 separated by commas");
        ticks = t;
    }
    NumberArray numbers;
    std::string error;
    if (!ParseLottoNumbers(call.List("N"), &numbers, &error)) return Fail(error);
    if (numbers.size() > 6)
        return Fail("the board takes at most six numbers (got " + std::to_string(numbers.size()) + ")");
    if (autoPick && numbers.size() > 5)
        return Fail("the automatic pick takes at most five numbers (got " + std::to_string(numbers.size()) + ")");

    if (games.haveCount && games.count > 1 && !autoPick) return Fail("--count takes --auto (several sets are drawn)");
    if (games.haveExclude) {
        std::string error2;
        if (!games.Check(numbers, &error2)) return Fail(error2);
    }

    // The numbers are tapped on the board, then the automatic pick (the question answered yes);
    // the excluded numbers are held down as the board keeps them.
    CombinationBoard board;
    for (std::uint16_t n : numbers) board.Tap(n - 1);
    if (autoPick) board.Tap(kBoardAutoCell);
    if (games.haveExclude) StoreExcludeNumbers(games.excluded);
    board.SetExcludedMask(games.haveExclude ? games.excluded : ReadExcludeNumbers());

    // The ticks as the list would show them; stored as the screen stores them, and handed
    // to the job directly.
    const FilterSwitches switches = ticks ? *ticks : ReadFilterTicks();
    StoreFilterTicks(switches);

    CombinationRequest request;
    std::u16string message;
    if (!PrepareCombinationRequest(board, &request, &message)) {
        CliErr(message);
        return 1;
    }
    VerifyRequest verify;
    verify.set = request.set;
    verify.mode = request.mode;
    verify.switches = switches;
    games.Apply(&verify);
    verify.excluded = request.excluded;
    const VerifyOutcome outcome = RunVerificationFromCli(verify);
    if (outcome.status == VerifyStatus::NoHistory) {
        CliErr(std::u16string_view(kMessageNoHistory));
        return 1;
    }
    if (const int failed = ReportVerifyOutcome(outcome, "combine", "verification")) return failed;
    std::vector<NumberArray> sets{outcome.set}, setResults{outcome.results};
    if (request.mode == kVerifyModeGenerate) {
        sets = outcome.sets;
        setResults = outcome.setResults;
    }
    for (std::size_t k = 0; k < sets.size(); ++k)
        for (const std::u16string& line : FormatVerifyReport(sets[k], setResults[k])) CliOut(line);
    if (!save) return 0;

    VerifiedSetSaver saver(&sets, &setResults, day);
    if (!saver.Save()) {
        CliErr(saver.FailureMessage());
        if (saver.LastEnd() == SavedChangeEnd::Busy) CliErr(BusyHolderLine());
        return 1;
    }
    CliOut(saver.StateText());
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(
    RunCombine, "combine",
    "the combination screen: six picks checked, or --auto completing them (--filters LIST: 0-8 by commas; "
    "--exclude LIST: 1-45 by commas); --save saves under the day",
    {{CliArg::Value("YYYY-MM-DD"), CliArg::Flag("--auto"), CliArg::Option("--seed", "S"),
      CliArg::Option("--filters", "all|none|LIST"), CliArg::Option("--count", "1-5"),
      CliArg::Option("--exclude", "LIST"), CliArg::Flag("--save"), CliArg::Many("N", 0)}});
