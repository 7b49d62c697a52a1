#pragma once
// Ranking a saved set against a draw: the winning check, a ticket of a drawn round, the
// ledger, backtests and orvek-cli all rank through these, so they always agree.
#include <cstdint>
#include <string>
#include <vector>

#include "store/DrawRecords.h"
#include "store/UserRecords.h"

// Rank and amount of a set against a draw: 1 for six matches; five matches 2 with the
// bonus among the set, else 3; 4 for four; 5 for three; NoRank otherwise. The amount is the
// won tier's amount text, empty for NoRank.
void RankAgainstDraw(const std::uint16_t (&numbers)[6], const DrawRecord& draw, int* rank, std::u16string* amount);
// The same for record `index` of a day's records against the draw of `round`, read from
// the history. False when the index is outside the records or the round cannot be read.
bool RankFromMatches(const std::vector<UserNumberRecord>& records, int index, int round, int* rank,
                     std::u16string* amount);
