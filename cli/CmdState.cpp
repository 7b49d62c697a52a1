// orvek-cli state YYYY-MM-DD awaiting|unused INDEX...: the day list's state change.
#include "Cli.h"
#include "CliDays.h"

namespace {

int RunState(const CliCall& call) { return RunDayEdit(call, false, call.Get("STATE") == "awaiting" ? 1 : 0); }

}  // namespace

ORVEK_CLI_COMMAND(RunState, "state", "change the draw state of sets (indexes as day lists them)",
                  {{CliArg::Value("YYYY-MM-DD"), CliArg::Choice("STATE", "awaiting|unused"),
                    CliArg::Many("INDEX", 1)}});
