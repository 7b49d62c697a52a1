/*
 * Builds StatisticsInfo records from the shipped draw list and packs such records into the byte
 * layout of a history file.
 */
#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include "store/DrawCsv.h"

std::vector<StatisticsInfo> RealHistory() {
    std::vector<DrawFacts> facts;
    std::string error;
    EXPECT_TRUE(ReadDrawCsv(std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv", &facts, &error)) << error;
    std::vector<StatisticsInfo> history;
    for (const DrawFacts& f : facts) history.push_back(BuildStatisticsInfo(f));
    return history;
}

std::string HistoryFileBytes(const std::vector<StatisticsInfo>& history) {
    std::string bytes(history.size() * sizeof(StatisticsInfo), '\0');
    for (std::size_t i = 0; i < history.size(); ++i) {
        const StatisticsInfo& r = history[i];
        for (int p = 0; p < 7; ++p) {
            const std::uint16_t v = p < 6 ? r.numbers[p] : r.bonus;
            // Seven little-endian 16-bit values make up a 14-byte record, so StatisticsInfo must
            // keep that size; the bonus of record 1 lands at bytes 26 and 27.
            bytes[i * 14 + p * 2] = static_cast<char>(v & 0xFF);
            bytes[i * 14 + p * 2 + 1] = static_cast<char>(v >> 8);
        }
    }
    return bytes;
}
