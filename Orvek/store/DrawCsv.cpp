/*
 * Reads the draw history from CSV into DrawFacts, and turns DrawFacts into the fixed records or
 * back into a CSV line. ReadDrawCsv loads the file and ParseDrawCsv checks it line by line,
 * handing over the list only when every line is good. Rounds must run 1, 2, 3 and so on, so the
 * facts at index i are round i + 1. The column order is fixed in kHeader, kFieldCount, ParseLine
 * and DrawCsvLine, which have to change together.
 */
#include "store/DrawCsv.h"

#include <cstdio>

#include "base/NumberText.h"
#include "store/CalendarDate.h"
#include "store/CsvLines.h"

namespace {

constexpr std::string_view kHeader =
    "round,date,n1,n2,n3,n4,n5,n6,bonus,w1,p1,w2,p2,w3,p3,w4,p4,w5,p5,auto1,semi1,manual1";
// Round and date, six numbers, the bonus, five pairs of winners and prize, and three counts: 2 + 6
// + 1 + 10 + 3.
constexpr std::size_t kFieldCount = 22;

bool ParseDate(std::string_view text, DrawFacts* f) {
    CalendarDate date;
    // The minimum year 1 replaces the default of 100, which is there for day file names.
    if (!ParseIsoDate(text, &date, 1)) return false;
    f->year = date.year;
    f->month = date.month;
    f->day = date.day;
    return true;
}

// Checks one data line; returns an empty text when it is good.
std::string ParseLine(std::string_view line, int expectedRound, DrawFacts* f) {
    std::vector<std::string> fields;
    std::string fault;
    SplitCsvLine(line, CsvQuotes::Plain, &fields, &fault);  // cannot fail without quoting
    // The fixed indexes 0 to 21 below rely on this count.
    if (fields.size() != kFieldCount)
        return "expected " + std::to_string(kFieldCount) + " fields, found " + std::to_string(fields.size());
    std::int64_t v = 0;
    if (!ParseCsvInt(fields[0], &v) || v < 1) return "bad round '" + std::string(fields[0]) + "'";
    if (v != expectedRound)
        return "round " + std::to_string(v) + " where round " + std::to_string(expectedRound) +
               " was expected (rounds must be ascending without gaps)";
    f->round = static_cast<int>(v);
    if (!ParseDate(fields[1], f)) return "bad date '" + std::string(fields[1]) + "'";
    for (int i = 0; i < 6; ++i) {
        if (!ParseCsvInt(fields[2 + i], &v) || v < 1 || v > 45)
            return "bad number '" + std::string(fields[2 + i]) + "' (1 to 45)";
        f->numbers[i] = static_cast<std::uint16_t>(v);
        // One comparison with the number before rejects both a repeat and a wrong order: 7 after 7
        // fails just as 5 after 7 does.
        if (i > 0 && f->numbers[i] <= f->numbers[i - 1]) return "the six numbers must be distinct and ascending";
    }
    if (!ParseCsvInt(fields[8], &v) || v < 1 || v > 45) return "bad bonus '" + std::string(fields[8]) + "' (1 to 45)";
    f->bonus = static_cast<std::uint16_t>(v);
    for (std::uint16_t n : f->numbers)
        if (n == f->bonus) return "the bonus repeats a winning number";
    // Each tier takes two columns from 9 on, so t = 0 reads 9 and 10, and t = 4 reads 17 and 18.
    for (int t = 0; t < 5; ++t) {
        if (!ParseCsvInt(fields[9 + 2 * t], &v) || v < 0)
            return "bad winners of tier " + std::to_string(t + 1) + " '" + std::string(fields[9 + 2 * t]) + "'";
        f->winners[t] = v;
        if (!ParseCsvInt(fields[10 + 2 * t], &v) || v < 0)
            return "bad prize of tier " + std::to_string(t + 1) + " '" + std::string(fields[10 + 2 * t]) + "'";
        f->prize[t] = v;
    }
    // The order here must match columns 19 to 21.
    std::optional<std::int64_t>* kinds[] = {&f->auto1, &f->semi1, &f->manual1};
    for (int k = 0; k < 3; ++k) {
        std::string_view text = fields[19 + k];
        // An empty column means the count is not given, which stays distinct from a count of 0.
        if (text.empty()) {
            kinds[k]->reset();
            continue;
        }
        if (!ParseCsvInt(text, &v) || v < 0) return "bad first-prize count '" + std::string(text) + "'";
        *kinds[k] = v;
    }
    return {};
}

}  // namespace

bool ParseDrawCsv(std::string_view text, std::vector<DrawFacts>* out, std::string* error) {
    out->clear();
    std::vector<DrawFacts> facts;
    const bool ok = ForEachCsvLine(
        text, kHeader,
        [&](std::string_view line) {
            DrawFacts f;
            // Only good lines are added, so the size plus one is the round due next; the header
            // and blank lines do not shift it.
            std::string fault = ParseLine(line, static_cast<int>(facts.size()) + 1, &f);
            if (fault.empty()) facts.push_back(f);
            return fault;
        },
        error);
    if (!ok) return false;
    *out = std::move(facts);
    return true;
}

bool ReadDrawCsv(const std::string& nativePath, std::vector<DrawFacts>* out, std::string* error) {
    out->clear();
    std::string text;
    if (!ReadCsvFileText(nativePath, &text, error)) return false;
    if (!ParseDrawCsv(text, out, error)) {
        *error = nativePath + ": " + *error;
        return false;
    }
    return true;
}

std::u16string RankLabel(int rank) { return DecimalText(rank) + u"등"; }

StatisticsInfo BuildStatisticsInfo(const DrawFacts& facts) {
    StatisticsInfo info{};
    for (int i = 0; i < 6; ++i) info.numbers[i] = facts.numbers[i];
    info.bonus = facts.bonus;
    return info;
}

DrawRecord BuildDrawRecord(const DrawFacts& facts) {
    DrawRecord record{};
    for (int t = 0; t < 5; ++t) {
        // Tiers are stored from 0 but labelled from 1, so tiers[0] reads "1등".
        SetFixedText(record.tiers[t].rank, RankLabel(t + 1));
        SetFixedText(record.tiers[t].winners, FormatWinners(facts.winners[t]));
        SetFixedText(record.tiers[t].amount, FormatAmount(facts.prize[t]));
    }
    record.round = facts.round;
    SetFixedText(record.date, FormatDrawDate(facts.year, facts.month, facts.day));
    record.numbers = BuildStatisticsInfo(facts);
    return record;
}

std::string DrawCsvLine(const DrawFacts& f) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", f.year, f.month, f.day);
    std::string line = std::to_string(f.round) + "," + date;
    for (const std::uint16_t n : f.numbers) line += "," + std::to_string(n);
    line += "," + std::to_string(f.bonus);
    for (int t = 0; t < 5; ++t) line += "," + std::to_string(f.winners[t]) + "," + std::to_string(f.prize[t]);
    // A missing count still writes its comma, so the line keeps 22 fields and ParseLine reads the
    // count back as missing.
    for (const auto* c : {&f.auto1, &f.semi1, &f.manual1}) line += "," + (*c ? std::to_string(**c) : std::string());
    return line;
}
