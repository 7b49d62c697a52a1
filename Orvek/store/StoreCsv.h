#pragma once
// The stores that sold each round's first-prize tickets (data/stores.csv), and the detail
// record a round's stores make.
//
// Columns: round,seq,name,kind,address,lat,lng (UTF-8, one line per first-prize ticket, rounds
// ascending, seq 1, 2, ... within a round, quoted where a field holds a comma). A round
// without a line has no store facts.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "store/DrawRecords.h"

struct StoreFacts {
    int round = 0;
    int seq = 0;
    std::u16string name, kind, address;  // kind: "자동", "수동" or "반자동"
};

// round -> its stores in list order.
using StoreFactsByRound = std::map<int, std::vector<StoreFacts>>;

// Parses the whole file text. Every line is checked (field count, quoting, round, seq counting
// up from 1 within a round, rounds ascending, a known kind, a name or an address, position
// empty or a number). On the first bad line *error names the line and the fault, *out is left
// empty and the result is false.
bool ParseStoreCsv(std::string_view text, StoreFactsByRound* out, std::string* error);
bool ReadStoreCsv(const std::string& nativePath, StoreFactsByRound* out, std::string* error);

// The detail record of a round: its first 20 stores; names and addresses longer than their
// fields are cut at a character boundary.
DrawDetailRecord BuildDrawDetailRecord(const std::vector<StoreFacts>& stores);

// One line of the file for a store, without the line end; fields holding a comma or a
// quote are quoted. The position is left empty.
std::string StoreCsvLine(const StoreFacts& store);
