// orvek-cli sources: whether each source of draws is reachable, its newest round and whether
// its answer has the expected shape, so a user sees at once which source broke: the update
// screen's two page sources, then the two results services.
#include <memory>
#include <string>
#include <vector>

#include "Cli.h"
#include "update/DrawSources.h"

namespace {

constexpr const char* kUsage = "usage: orvek-cli sources [--operator-base URL] [--mirror-base URL]";

int RunSources(const CliArgs& args) {
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size() || (args[i] != "--operator-base" && args[i] != "--mirror-base") ||
            args[i + 1].empty()) {
            CliErr(std::string_view(kUsage));
            return 1;
        }
        SetUpstreamBaseAddress(args[i] == "--operator-base" ? UpstreamKind::Operator : UpstreamKind::Mirror,
                               args[i + 1]);
    }
    std::vector<std::unique_ptr<DrawSource>> owned;
    owned.push_back(MakePageSource(0));
    owned.push_back(MakePageSource(1));
    owned.push_back(MakeUpstreamSource(UpstreamKind::Operator));
    owned.push_back(MakeUpstreamSource(UpstreamKind::Mirror));
    std::vector<DrawSource*> sources;
    for (const auto& s : owned) sources.push_back(s.get());
    int status = 0;
    for (const SourceLine& line : DescribeSources(sources)) {
        CliOut(line.text);
        if (!line.ok) status = 1;
    }
    return status;
}

}  // namespace

ORVEK_CLI_COMMAND("sources", "sources  [--operator-base URL] [--mirror-base URL]  each source of draws: reachable, newest round, shape",
                  RunSources);
