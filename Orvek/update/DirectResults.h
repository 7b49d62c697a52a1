#pragma once
// The update's third source, "공식결과(직접)": the operator's results service and the public
// mirror read directly, a round taken only when both answers pass the checks and agree (the
// same rules as our update server's follower). It hands the update the records our pages
// would give for the same facts.
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "store/DrawRecords.h"
#include "update/Download.h"
#include "update/DrawSources.h"

class DirectResults {
public:
    // Both upstreams (tests may give their own sources).
    DirectResults();
    explicit DirectResults(std::vector<std::unique_ptr<DrawSource>> sources);

    // The newest round both offer. No connection: DownloadNoConnection; a refused answer:
    // DownloadParseFailed, with the refusal logged.
    DownloadResult Newest(int* round);
    // One round as both agree on it, after the round before (the one fetched last, or the
    // newest of the history), as its history record.
    DownloadResult Round(int round, DrawRecord* record);
    // The first-prize stores of a round that Round took.
    DownloadResult Stores(int round, DrawDetailRecord* record);

private:
    DownloadResult Refused(const SourceAnswer& answer);

    std::mutex mutex_;
    std::vector<std::unique_ptr<DrawSource>> sources_;
    std::map<int, DrawFacts> taken_;
    std::map<int, std::vector<StoreFacts>> stores_;
};
