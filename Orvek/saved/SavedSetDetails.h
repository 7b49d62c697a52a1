#pragma once
// The rows of the saved-set details: the basic information (five rows) and the outcome of
// the nine verification filters. The details sheet and orvek-cli "details" show them.
#include <array>
#include <string>
#include <utility>

#include "store/UserRecords.h"

using DetailRow = std::pair<std::u16string, std::u16string>;  // item, content

// 등록일자, 상태, 당첨회차, 순위, 당첨금액.
std::array<DetailRow, 5> BasicInfoRows(const UserNumberRecord& record);
// One row per filter in filter order: its name and "합격", "불합격" or "미검증".
std::array<DetailRow, 9> VerifyResultRows(const UserNumberRecord& record);

// The state as the details show it: like the day list, but a win without its rank.
std::u16string DetailStateText(const UserNumberRecord& record);

// Cell of number n in the ball sheet (column, row); numbers outside 1 ... 45 have none
// and are not drawn.
bool BallSheetCell(int number, int* column, int* row);
