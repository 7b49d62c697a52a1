#pragma once
// The facts the project ships in data/ (draws.csv, stores.csv), read once per test program,
// and the split of a request target that the update server's tests share.
#include <map>
#include <string>
#include <vector>

#include "store/DrawCsv.h"
#include "store/StoreCsv.h"

// The facts of data/draws.csv, read once (throws when the file is bad).
const std::vector<DrawFacts>& AllFacts();
// The first-prize stores of data/stores.csv, read once (throws when the file is bad).
const StoreFactsByRound& AllStores();

// "path?a=1&b" -> path "path", params {a: "1", b: ""}, as the server splits a query.
void SplitTarget(const std::string& target, std::string* path, std::multimap<std::string, std::string>* params);
