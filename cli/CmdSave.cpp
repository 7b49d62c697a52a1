// orvek-cli save YYYY-MM-DD N1 ... N6: saves a set under a day, as the verify result screen
// does (appended to the day file with the day recounted in the month summary, in one change).
#include <algorithm>
#include <cstdlib>
#include <string>

#include "Cli.h"
#include "LottoTypes.h"
#include "base/NumberText.h"
#include "base/TextKit.h"
#include "combination/VerifiedSetSaver.h"
#include "store/DayFileStore.h"

namespace {

int Fail(const std::string& message) {
    CliErr("orvek-cli save: " + message);
    return 1;
}

int RunSave(const CliCall& call) {
    const std::vector<std::string>& args = call.Positionals();  // the day, then the six numbers
    CalendarDate date;
    if (!ParseIsoDate(args[0], &date)) return Fail("'" + args[0] + "' is not a real date (YYYY-MM-DD)");
    NumberArray numbers;
    for (std::size_t i = 1; i < args.size(); ++i) {
        int v = 0;
        if (!ParseDecimalInt(args[i], 1, 45, &v)) return Fail("'" + args[i] + "' is not a number from 1 to 45");
        numbers.push_back(static_cast<std::uint16_t>(v));
    }
    std::sort(numbers.begin(), numbers.end());
    if (std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end())
        return Fail("the six numbers must be distinct");
    // Saved without verification: every filter result "not verified".
    NumberArray verify(kVerifyFilterCount, VerifyNotVerified);

    // The same saving as the verify result screen's.
    VerifiedSetSaver saver(&numbers, &verify, date);
    if (!saver.Save()) {
        if (saver.LastEnd() != SavedChangeEnd::Busy) return Fail("the set could not be saved (see the log)");
        CliErr(std::u16string_view(kMessageBusy));
        CliErr(BusyHolderLine());
        return 1;
    }

    CliOut(FormatText("saved %02d %02d %02d %02d %02d %02d under %s: ", numbers[0], numbers[1], numbers[2], numbers[3],
                      numbers[4], numbers[5], args[0].c_str()) +
           saver.StateText());
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunSave, "save", "save a set under that day",
                  {{CliArg::Value("YYYY-MM-DD"), CliArg::Many("N", 6, 6)}});
