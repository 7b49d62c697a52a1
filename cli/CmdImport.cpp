// orvek-cli import FILE: the sets of a CSV file added to the saved sets.
#include <fstream>
#include <sstream>
#include <string>

#include "Cli.h"
#include "saved/SavedCsv.h"

namespace {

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

ORVEK_CLI_COMMAND(RunImport, "import", "append the sets of a CSV file", {{CliArg::Value("FILE")}});
