// orvek-cli sources: whether each source of draws is reachable, its newest round and whether
// its answer has the expected shape, so a user sees at once which source broke: the update
// screen's two page sources, then the two results services.
#include <memory>
#include <string>
#include <vector>

#include "Cli.h"
#include "update/DrawSources.h"

namespace {

int RunSources(const CliCall& call) {
    if (call.Has("--operator-base")) SetUpstreamBaseAddress(UpstreamKind::Operator, call.Get("--operator-base"));
    if (call.Has("--mirror-base")) SetUpstreamBaseAddress(UpstreamKind::Mirror, call.Get("--mirror-base"));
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

ORVEK_CLI_COMMAND(RunSources, "sources", "each source of draws: reachable, newest round, expected shape",
                  {{CliArg::Option("--operator-base", "URL"), CliArg::Option("--mirror-base", "URL")}});
