/*
 * Loads the shipped draw and store lists on first use and keeps them for the rest of the program,
 * and splits request targets into a path and parameters.
 */
#include "support/ShippedData.h"

#include <stdexcept>

const std::vector<DrawFacts>& AllFacts() {
    // A throw leaves the static uninitialised, so the next call reads the file again instead of
    // returning a partial list.
    static const std::vector<DrawFacts> facts = [] {
        std::vector<DrawFacts> f;
        std::string error;
        if (!ReadDrawCsv(std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv", &f, &error))
            throw std::runtime_error("draws.csv: " + error);
        return f;
    }();
    return facts;
}

const StoreFactsByRound& AllStores() {
    static const StoreFactsByRound stores = [] {
        StoreFactsByRound s;
        std::string error;
        if (!ReadStoreCsv(std::string(ORVEK_SOURCE_DIR) + "/data/stores.csv", &s, &error))
            throw std::runtime_error("stores.csv: " + error);
        return s;
    }();
    return stores;
}

void SplitTarget(const std::string& target, std::string* path, std::multimap<std::string, std::string>* params) {
    std::string query;
    *path = target;
    params->clear();
    if (const std::size_t q = target.find('?'); q != std::string::npos) {
        *path = target.substr(0, q);
        query = target.substr(q + 1);
    }
    for (std::size_t start = 0; start < query.size();) {
        const std::size_t amp = query.find('&', start);
        const std::string part = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        const std::size_t eq = part.find('=');
        // Only the first '=' separates, so "a=1=2" gives a the value "1=2"; repeated names are all
        // kept, and nothing is percent-decoded.
        params->emplace(part.substr(0, eq), eq == std::string::npos ? std::string() : part.substr(eq + 1));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
}
