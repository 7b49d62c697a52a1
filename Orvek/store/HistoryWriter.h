#pragma once
// Turns the facts of draws.csv into the three history files for a range of rounds:
// "stcs.lif" and "info.lif" hold every round of the range, "infod.lif" the rounds from 262
// on, each with the round's first-prize stores from stores.csv (all zero for a round without
// store facts, or when no stores are given). The build uses it for the shipped history
// (rounds 1 to 359); tests and the update server use it for other ranges.
#include <cstdint>
#include <string>
#include <vector>

#include "store/DrawCsv.h"
#include "store/StoreCsv.h"

struct HistoryFileBytes {
    std::vector<std::uint8_t> statistics;  // "stcs.lif"
    std::vector<std::uint8_t> info;        // "info.lif"
    std::vector<std::uint8_t> detail;      // "infod.lif"
};

// Rounds from..to (both included) must lie within the facts; facts[i] is round i + 1.
bool BuildHistoryFiles(const std::vector<DrawFacts>& facts, int from, int to, HistoryFileBytes* out, std::string* error,
                       const StoreFactsByRound* stores = nullptr);

// Writes the three files into a native folder (created when missing). Each file is written
// to a sibling and renamed into place, so a failure never leaves a half-written file.
bool WriteHistoryFiles(const std::vector<DrawFacts>& facts, int from, int to, const std::string& outFolder,
                       std::string* error, const StoreFactsByRound* stores = nullptr);
