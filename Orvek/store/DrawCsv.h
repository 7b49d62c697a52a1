#pragma once
// The public record of the draws (data/draws.csv) and the texts our history files and the
// update server's pages show for its facts.
//
// Columns: round,date,n1..n6,bonus,w1,p1,...,w5,p5,auto1,semi1,manual1 (one line per round,
// round 1 first, no gaps). w/p are winners and prize per winner of each tier; the last three
// are first-prize winners by how the numbers were chosen, empty where not recorded.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/TextKit.h"
#include "store/DrawRecords.h"

struct DrawFacts {
    int round = 0;
    int year = 0, month = 0, day = 0;
    std::uint16_t numbers[6] = {};  // ascending
    std::uint16_t bonus = 0;
    std::int64_t winners[5] = {};  // tier 1 first
    std::int64_t prize[5] = {};    // won per winner
    // First-prize winners by selection kind; nullopt = unknown (empty in the file).
    std::optional<std::int64_t> auto1, semi1, manual1;
};

// Parses the whole file text. Every line is checked (field count, numbers 1-45 ascending and
// distinct, bonus 1-45 and not among them, a real date, counts and amounts non-negative,
// rounds 1, 2, 3 ... without gaps). On the first bad line *error names the line and the fault,
// *out is left empty and the result is false.
bool ParseDrawCsv(std::string_view text, std::vector<DrawFacts>* out, std::string* error);
// Reads and parses a file given by its native path.
bool ReadDrawCsv(const std::string& nativePath, std::vector<DrawFacts>* out, std::string* error);

// Winner counts, amounts and draw dates are written by the text kit (FormatWinners,
// FormatAmount, FormatDrawDate).
// 1 -> u"1등" ... 5 -> u"5등".
std::u16string RankLabel(int rank);

// The records of one round as the history files hold them.
StatisticsInfo BuildStatisticsInfo(const DrawFacts& facts);
DrawRecord BuildDrawRecord(const DrawFacts& facts);

// One line of the file for a round, without the line end (empty fields for unknown
// selection counts), as the file holds it.
std::string DrawCsvLine(const DrawFacts& facts);
