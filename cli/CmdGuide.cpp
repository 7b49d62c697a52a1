// orvek-cli guide N: what the option guide shows for filter N (0-8): its name (the
// guide's title), then its explanation.
#include <string>

#include "Cli.h"
#include "combination/OptionGuide.h"

namespace {

int RunGuide(const CliCall& call) {
    const std::string& n = call.Get("N");
    if (n.size() != 1 || n[0] < '0' || n[0] > '8') return call.Usage("give one filter number from 0 to 8");
    const int filter = n[0] - '0';
    CliOut(std::u16string_view(kVerifyFilterNames[filter]));
    CliOut(OptionGuideText(static_cast<std::uint16_t>(filter)));
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunGuide, "guide", "the option guide's title and explanation of filter N (0-8)",
                  {{CliArg::Value("N")}});
