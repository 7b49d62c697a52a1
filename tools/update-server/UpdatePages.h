#pragma once
// The pages of the update server, built from the facts of draws.csv and stores.csv: the
// newest-result page, the result page and first-prize store page of every round, in the
// markup the program parses, encoded in code page 949.
#include <map>
#include <string>
#include <vector>

#include "store/DrawCsv.h"
#include "store/StoreCsv.h"

class UpdatePages {
public:
    // lastRound 0 = the newest round of the facts; otherwise the pages pretend that round
    // is the newest (it must lie within the facts).
    // `stores` are the first-prize stores of each round (a round without facts lists none).
    bool Load(std::vector<DrawFacts> facts, StoreFactsByRound stores, int lastRound, std::string* error);
    bool Load(std::vector<DrawFacts> facts, int lastRound, std::string* error) {
        return Load(std::move(facts), {}, lastRound, error);
    }

    int NewestRound() const { return newest_; }

    // Answers one request: status 200 with a body, or 404. path is the decoded path, query
    // its parameters. contentType receives the body's type.
    int Answer(const std::string& path, const std::multimap<std::string, std::string>& query, std::string* body,
               std::string* contentType) const;

    // Every address of the page tree that needs no query, so that a plain web server can
    // hold it as a file: the newest-result page, then each round's result and store page.
    std::vector<std::string> PageTreePaths() const;

    // The page texts before encoding (tests compare what the program parsed with them).
    static std::u16string ResultPageText(const DrawFacts& facts);
    std::u16string StorePageText(const DrawFacts& facts) const;
    // The store rows a round's page shows (all of them, also beyond 20): name, selection
    // kind, address.
    struct StoreRow {
        std::u16string name, kind, address;
    };
    std::vector<StoreRow> StoreRows(const DrawFacts& facts) const;

private:
    const DrawFacts* Round(int round) const;

    std::vector<DrawFacts> facts_;
    StoreFactsByRound stores_;
    int newest_ = 0;
};
