// orvek-cli import FILE [--again]: the sets of a CSV file added to the saved sets, all or
// nothing; a file imported before is refused unless --again.
#include <string>

#include "Cli.h"
#include "saved/SavedCsv.h"
#include "store/SavedSetsChange.h"

namespace {

int RunImport(const CliCall& call) {
    std::u16string error;
    int sets = 0;
    if (!ImportSavedSetsFile(call.Get("FILE"), call.Has("--again"), &error, &sets)) {
        CliErr(error);
        if (error == kMessageBusy) CliErr(BusyHolderLine());
        return 1;
    }
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunImport, "import",
                  "append the sets of a CSV file (at most 64 MB; a file imported before only with --again)",
                  {{CliArg::Value("FILE"), CliArg::Flag("--again")}});
