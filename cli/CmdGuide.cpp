// orvek-cli guide N: what the option guide shows for filter N (0-8): its name (the
// guide's title), then its explanation.
#include <string>

#include "Cli.h"
#include "combination/OptionGuide.h"

namespace {

int RunGuide(const CliArgs& args) {
    if (args.size() != 1 || args[0].size() != 1 || args[0][0] < '0' || args[0][0] > '8') {
        CliErr(std::string_view("orvek-cli guide: give one filter number from 0 to 8"));
        return 1;
    }
    const int filter = args[0][0] - '0';
    CliOut(std::u16string_view(kVerifyFilterNames[filter]));
    CliOut(OptionGuideText(static_cast<std::uint16_t>(filter)));
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND("guide", "guide N   the option guide's title and explanation of filter N (0-8)", RunGuide);
