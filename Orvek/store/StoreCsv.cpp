#include "store/StoreCsv.h"

#include <charconv>

#include "platform/CodePage.h"
#include "store/CsvLines.h"

namespace {

constexpr std::string_view kHeader = "round,seq,name,kind,address,lat,lng";
constexpr std::size_t kFieldCount = 7;

bool IsCoordinate(std::string_view text) {
    if (text.empty()) return true;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed, so "37.5x" fails. A parsed NaN fails too, because both
    // range comparisons are false for it. Latitude and longitude share the one range.
    return ec == std::errc() && end == text.data() + text.size() && v >= -180 && v <= 180;
}

// True when the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the sequence length: 0xEC >> 4 is 14, so three
        // bytes. A continuation byte such as 0x90 in lead position matches no case and gives 0,
        // which is refused.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

std::string ParseLine(std::string_view line, const StoreFacts* previous, StoreFacts* f) {
    std::vector<std::string> fields;
    std::string fault;
    if (!SplitCsvLine(line, CsvQuotes::Fields, &fields, &fault)) return fault;
    if (fields.size() != kFieldCount)
        return "expected " + std::to_string(kFieldCount) + " fields, found " + std::to_string(fields.size());
    std::int64_t v = 0;
    if (!ParseCsvInt(fields[0], &v) || v < 1 || v > 1000000) return "bad round '" + fields[0] + "'";
    f->round = static_cast<int>(v);
    if (!ParseCsvInt(fields[1], &v) || v < 1 || v > 10000) return "bad seq '" + fields[1] + "'";
    f->seq = static_cast<int>(v);
    const int expectedSeq = previous && previous->round == f->round ? previous->seq + 1 : 1;
    if (previous && f->round < previous->round)
        return "round " + std::to_string(f->round) + " after round " + std::to_string(previous->round) +
               " (rounds must be ascending)";
    if (f->seq != expectedSeq)
        return "seq " + std::to_string(f->seq) + " where " + std::to_string(expectedSeq) + " was expected";
    for (int k = 2; k <= 4; ++k)
        if (!IsUtf8(fields[k])) return "a text that is not UTF-8";
    if (fields[3] != "자동" && fields[3] != "수동" && fields[3] != "반자동")
        return "bad kind '" + fields[3] + "' (자동, 수동 or 반자동)";
    if (fields[2].empty() && fields[4].empty()) return "a store without name and address";
    if (!IsCoordinate(fields[5]) || !IsCoordinate(fields[6]))
        return "bad position '" + fields[5] + "," + fields[6] + "'";
    f->name = platform::FromUtf8(fields[2]);
    f->kind = platform::FromUtf8(fields[3]);
    f->address = platform::FromUtf8(fields[4]);
    return {};
}

}  // namespace

bool ParseStoreCsv(std::string_view text, StoreFactsByRound* out, std::string* error) {
    out->clear();
    StoreFactsByRound stores;
    const StoreFacts* previous = nullptr;
    const bool ok = ForEachCsvLine(
        text, kHeader,
        [&](std::string_view line) {
            StoreFacts f;
            std::string fault = ParseLine(line, previous, &f);
            if (!fault.empty()) return fault;
            std::vector<StoreFacts>& round = stores[f.round];
            round.push_back(std::move(f));
            // Points into the vector that has just grown. A later push_back may move the elements,
            // so the pointer is set anew after each one and is read only before the next. Adding
            // rounds to the map does not move existing vectors.
            previous = &round.back();
            return std::string();
        },
        error);
    // Lines before the bad one are in the local map only, so *out stays empty as cleared above.
    if (!ok) return false;
    *out = std::move(stores);
    return true;
}

bool ReadStoreCsv(const std::string& nativePath, StoreFactsByRound* out, std::string* error) {
    out->clear();
    std::string text;
    if (!ReadCsvFileText(nativePath, &text, error)) return false;
    if (!ParseStoreCsv(text, out, error)) {
        *error = nativePath + ": " + *error;
        return false;
    }
    return true;
}

DrawDetailRecord BuildDrawDetailRecord(const std::vector<StoreFacts>& stores) {
    DrawDetailRecord record{};
    // Stores past kStoreEntryCount are dropped; entries without a store stay zero from the
    // initialisation.
    for (std::size_t i = 0; i < stores.size() && i < kStoreEntryCount; ++i) {
        SetFixedText(record.entries[i].name, stores[i].name);
        SetFixedText(record.entries[i].kind, stores[i].kind);
        SetFixedText(record.entries[i].address, stores[i].address);
    }
    return record;
}

std::string StoreCsvLine(const StoreFacts& s) {
    auto field = [](const std::u16string& text) {
        std::string v = platform::ToUtf8(text);
        if (v.find_first_of(",\"\r\n") == std::string::npos) return v;
        std::string quoted = "\"";
        for (const char c : v) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        return quoted + "\"";
    };
    return std::to_string(s.round) + "," + std::to_string(s.seq) + "," + field(s.name) + "," + field(s.kind) + "," +
           field(s.address) + ",,";
}
