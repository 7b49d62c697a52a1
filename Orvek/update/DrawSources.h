#pragma once
// Sources of draw facts behind one interface: our HTML pages (the results site and our
// update server, as the update fetches them), the operator's JSON results service and the
// public static mirror. Every answer passes CheckDrawFacts before a caller sees it, and
// CatchUp takes a round only when all the sources it is given agree on it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/DrawCsv.h"
#include "store/StoreCsv.h"
#include "update/DrawCheck.h"

enum class SourceStatus {
    Ok,
    Unreachable,  // no connection, a time-out, or an error status after the retries
    NotDrawn,     // a well-formed answer without the round
    Refused,      // an answer of the wrong shape or with facts that fail the check
};

struct SourceAnswer {
    SourceStatus status = SourceStatus::Unreachable;
    std::u16string message;  // why, naming the source, the round and the field
    bool ok() const { return status == SourceStatus::Ok; }
};

class DrawSource {
public:
    virtual ~DrawSource() = default;
    // "운영사", "미러", "제2서버", ...
    virtual std::u16string Name() const = 0;
    // The newest round it offers (checked, without a previous round).
    virtual SourceAnswer Newest(DrawFacts* facts) = 0;
    // One round, checked against `check` (whose round is the one asked for).
    virtual SourceAnswer Round(const DrawCheck& check, DrawFacts* facts) = 0;
    // The first-prize stores of a round (its facts as Round gave them).
    virtual SourceAnswer Stores(const DrawFacts& facts, std::vector<StoreFacts>* stores) = 0;
    // How this source names a field, for messages comparing sources.
    virtual std::u16string FieldName(DrawField field, int index) const = 0;
};

// The upstreams by their names on the command line: "operator", "mirror".
enum class UpstreamKind { Operator, Mirror };
bool ParseUpstreamKind(const std::string& name, UpstreamKind* kind);

// Base address (no trailing slash): the run-time override if set, else ORVEK_OPERATOR_BASE /
// ORVEK_MIRROR_BASE from the environment, else the build setting.
std::string UpstreamBaseAddress(UpstreamKind kind);
// Run-time overrides (--operator-base / --mirror-base); an empty text clears one.
void SetUpstreamBaseAddress(UpstreamKind kind, const std::string& base);

// Requests to one upstream go one at a time, at least this far apart (default 1000 ms,
// ORVEK_UPSTREAM_INTERVAL_MS); a failed request is tried twice more after a pause of two
// and four intervals.
int UpstreamIntervalMs();

// The user agent we send to upstreams: program name and version, and where it comes from.
std::string UpstreamUserAgent();

std::unique_ptr<DrawSource> MakeUpstreamSource(UpstreamKind kind);
// Our HTML pages as the update fetches them (source index 0 or 1 of the update screen).
std::unique_ptr<DrawSource> MakePageSource(int source);

// The newest round every source offers (the lowest of their newest rounds).
SourceAnswer NewestAgreedRound(const std::vector<DrawSource*>& sources, int* newest);
// The round after `previous` (whose date it must follow by 7 days) as all sources agree on
// it, with its first-prize stores from the first source that gives them.
SourceAnswer FetchAgreedRound(const std::vector<DrawSource*>& sources, const DrawFacts& previous, DrawFacts* taken,
                              std::vector<StoreFacts>* stores);

struct CatchUpResult {
    std::vector<DrawFacts> rounds;  // agreed rounds, ascending, each the one after the last
    StoreFactsByRound stores;       // their first-prize stores
    std::vector<std::u16string> notes;  // what held a round back or kept a source out
    int newestOffered = 0;          // the newest round every source offered (0: unknown)
};

// Every round after `held` (the newest round on our side, with its date) that all sources
// offer, in order, up to `maxRounds` (0: no limit); stops at the first round that any source
// refuses or that the sources disagree on. `onRound` (optional) hears each agreed round.
CatchUpResult CatchUp(const std::vector<DrawSource*>& sources, const DrawFacts& held, int maxRounds = 0,
                      const std::function<void(const DrawFacts&)>& onRound = {});

// One line per source for `orvek-cli sources`: name, reachable or not, newest round, shape
// (ok: reachable with an answer of the expected shape).
struct SourceLine {
    std::u16string text;
    bool ok = false;
};
std::vector<SourceLine> DescribeSources(const std::vector<DrawSource*>& sources);
