/*
 * Takes draw rounds from several upstream sources, accepting one only when their answers agree,
 * and turns the agreed facts into history records. Round keeps the facts and the store list it
 * took under the round's number. The next Round checks against those facts, and Stores answers
 * from the kept list without fetching, so Round must have succeeded for that round first. One
 * mutex is held through each public call, fetches included, so concurrent callers wait for each
 * other.
 */
#include "update/DirectResults.h"

#include "base/Globals.h"
#include "store/DrawFiles.h"

DirectResults::DirectResults() {
    sources_.push_back(MakeUpstreamSource(UpstreamKind::Operator));
    sources_.push_back(MakeUpstreamSource(UpstreamKind::Mirror));
}

DirectResults::DirectResults(std::vector<std::unique_ptr<DrawSource>> sources) : sources_(std::move(sources)) {}

DownloadResult DirectResults::Refused(const SourceAnswer& answer) {
    ORVEK_LOG(LOG_ERROR, u"%s\n", answer.message.c_str());
    return answer.status == SourceStatus::Unreachable ? DownloadNoConnection : DownloadParseFailed;
}

DownloadResult DirectResults::Newest(int* round) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<DrawSource*> sources;
    for (const auto& s : sources_) sources.push_back(s.get());
    const SourceAnswer a = NewestAgreedRound(sources, round);
    return a.ok() ? DownloadOk : Refused(a);
}

DownloadResult DirectResults::Round(int round, DrawRecord* record) {
    std::lock_guard<std::mutex> lock(mutex_);
    *record = DrawRecord{};
    DrawFacts previous;
    if (const auto it = taken_.find(round - 1); it != taken_.end()) {
        previous = it->second;
    } else {
        // The newest round of the history: its date is what the new round must follow.
        DrawRecord held{};
        if (round > 1 && ReadDrawRecord(round - 1, &held)) DrawFactsOfRecord(held, &previous);
        // Set after the read because DrawFactsOfRecord overwrites the whole struct; when nothing
        // was read, the facts carry this number and no date. Round 1 gives 0.
        previous.round = round - 1;
    }
    std::vector<DrawSource*> sources;
    for (const auto& s : sources_) sources.push_back(s.get());
    DrawFacts taken;
    std::vector<StoreFacts> stores;
    const SourceAnswer a = FetchAgreedRound(sources, previous, &taken, &stores);
    if (!a.ok()) return Refused(a);
    // Reached only after agreement, so a refused fetch leaves earlier entries as they were.
    taken_[round] = taken;
    stores_[round] = std::move(stores);
    *record = BuildDrawRecord(taken);
    return DownloadOk;
}

DownloadResult DirectResults::Stores(int round, DrawDetailRecord* record) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = stores_.find(round);
    if (it == stores_.end()) return DownloadParseFailed;
    *record = BuildDrawDetailRecord(it->second);
    return DownloadOk;
}
