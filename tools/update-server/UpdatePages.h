#pragma once
// The pages of the update server, built from the facts of draws.csv: the newest-result page,
// the result page and first-prize store page of every round, in the markup the program
// parses, encoded in code page 949.
#include <map>
#include <string>
#include <vector>

#include "store/DrawCsv.h"

class UpdatePages {
public:
    // lastRound 0 = the newest round of the facts; otherwise the pages pretend that round
    // is the newest (it must lie within the facts).
    bool Load(std::vector<DrawFacts> facts, int lastRound, std::string* error);

    int NewestRound() const { return newest_; }

    // Answers one request: status 200 with a body, or 404. path is the decoded path, query
    // its parameters. contentType receives the body's type.
    int Answer(const std::string& path, const std::multimap<std::string, std::string>& query,
               std::string* body, std::string* contentType) const;

    // The page texts before encoding (tests compare what the program parsed with them).
    static std::u16string ResultPageText(const DrawFacts& facts);
    static std::u16string StorePageText(const DrawFacts& facts);
    // The store rows a round's page shows: name, selection kind, address.
    struct StoreRow {
        std::u16string name, kind, address;
    };
    static std::vector<StoreRow> StoreRows(const DrawFacts& facts);

private:
    const DrawFacts* Round(int round) const;

    std::vector<DrawFacts> facts_;
    int newest_ = 0;
};
