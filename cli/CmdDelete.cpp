// orvek-cli delete YYYY-MM-DD INDEX...: the day list's delete.
#include "Cli.h"
#include "CliDays.h"

namespace {

int RunDelete(const CliCall& call) { return RunDayEdit(call, true, 0); }

}  // namespace

ORVEK_CLI_COMMAND(RunDelete, "delete", "delete sets (indexes as day lists them)",
                  {{CliArg::Value("YYYY-MM-DD"), CliArg::Many("INDEX", 1)}});
