/*
 * Lays out a run of rounds as three in-memory byte arrays, then puts each array on disk as its own
 * file. BuildHistoryFiles does the checking and places each record at an offset computed from its
 * round number. WriteHistoryFiles calls it first, so bad input is refused before the folder or a
 * file is touched. Both report a failure through a false result and *error.
 */
#include "store/HistoryWriter.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/FileSystem.h"

namespace fs = std::filesystem;

bool BuildHistoryFiles(const std::vector<DrawFacts>& facts, int from, int to, HistoryFileBytes* out, std::string* error,
                       const StoreFactsByRound* stores) {
    *out = HistoryFileBytes{};
    // The facts start at round 1 without gaps, so their count is also the newest round number.
    // With no facts it is 0, and every range is refused below.
    const int newest = static_cast<int>(facts.size());
    if (from < 1 || to < from || to > newest) {
        *error = "rounds " + std::to_string(from) + " to " + std::to_string(to) +
                 " are not within the recorded rounds 1 to " + std::to_string(newest);
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(to - from + 1);
    out->statistics.resize(count * kStatisticsInfoSize);
    out->info.resize(count * kDrawRecordSize);
    for (int round = from; round <= to; ++round) {
        const DrawFacts& f = facts[static_cast<std::size_t>(round - 1)];
        // Offsets come from the round number alone, so one misplaced entry would put a record
        // under the wrong round. The half-filled output is cleared before returning.
        if (f.round != round) {
            *error = "the facts of round " + std::to_string(round) + " are out of place";
            *out = HistoryFileBytes{};
            return false;
        }
        const std::size_t i = static_cast<std::size_t>(round - from);
        SerializeStatisticsInfo(BuildStatisticsInfo(f), &out->statistics[i * kStatisticsInfoSize]);
        SerializeDrawRecord(BuildDrawRecord(f), &out->info[i * kDrawRecordSize]);
    }
    // With FirstDetailRound at 262, rounds 260 to 264 give three detail records, and round 263
    // lands at index 1. For a range ending at 261 the array stays empty and the store loop below
    // does not run.
    const int firstDetail = std::max(from, FirstDetailRound);
    if (to >= firstDetail)
        out->detail.assign(static_cast<std::size_t>(to - firstDetail + 1) * kDrawDetailRecordSize, 0);
    if (stores) {
        for (auto it = stores->lower_bound(firstDetail); it != stores->end() && it->first <= to; ++it)
            SerializeDrawDetailRecord(
                BuildDrawDetailRecord(it->second),
                &out->detail[static_cast<std::size_t>(it->first - firstDetail) * kDrawDetailRecordSize]);
    }
    return true;
}

namespace {

bool WriteWhole(const fs::path& target, const std::vector<std::uint8_t>& bytes, std::string* error) {
    if (!platform::ReplaceFileDurably(target.string(), {{bytes.data(), bytes.size()}})) {
        *error = "cannot write " + target.string();
        return false;
    }
    return true;
}

}  // namespace

bool WriteHistoryFiles(const std::vector<DrawFacts>& facts, int from, int to, const std::string& outFolder,
                       std::string* error, const StoreFactsByRound* stores) {
    HistoryFileBytes bytes;
    if (!BuildHistoryFiles(facts, from, to, &bytes, error, stores)) return false;
    std::error_code ec;
    fs::create_directories(outFolder, ec);
    if (ec) {
        *error = "cannot create the folder " + outFolder + ": " + ec.message();
        return false;
    }
    const fs::path folder(outFolder);
    // Stops at the first failure: files written before it keep their new content, and later ones
    // are not attempted.
    return WriteWhole(folder / "stcs.lif", bytes.statistics, error) &&
           WriteWhole(folder / "info.lif", bytes.info, error) && WriteWhole(folder / "infod.lif", bytes.detail, error);
}
