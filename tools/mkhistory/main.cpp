// orvek-mkhistory: writes the draw history files for a range of rounds from draws.csv, the
// detail records with the first-prize stores of stores.csv.
//   orvek-mkhistory --csv data/draws.csv [--stores data/stores.csv] --out DIR [--from A] [--to B]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "store/HistoryWriter.h"

namespace {

// Returns 2, the exit code for a bad command line, so that main can pass it straight on; failed
// reading or writing ends with 1 instead.
int Usage() {
    std::fprintf(stderr,
                 "usage: orvek-mkhistory --csv FILE [--stores FILE] --out DIR [--from ROUND] [--to ROUND]\n"
                 "  writes stcs.lif, info.lif and infod.lif for rounds FROM..TO (default: all);\n"
                 "  the stores default to stores.csv beside the draws\n");
    return 2;
}

bool ParseRound(const char* text, int* round) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // The *text test refuses an empty argument and *end anything left after the digits, so "359"
    // passes and "359a" fails. *round is written only on success.
    if (!*text || *end || v < 1 || v > 100000) return false;
    *round = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string csv, stores, out;
    int from = 1, to = 0;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Options come in pairs, so a last argument without a value ends in the usage text
        // whatever its name is.
        if (i + 1 >= argc) return Usage();
        const char* v = argv[++i];
        if (a == "--csv") {
            csv = v;
        } else if (a == "--stores") {
            stores = v;
        } else if (a == "--out") {
            out = v;
        } else if (a == "--from" || a == "--to") {
            if (!ParseRound(v, a == "--from" ? &from : &to)) {
                // i already stands on the value here, so argv[i - 1] is the option's name.
                std::fprintf(stderr, "orvek-mkhistory: %s takes a round number, not '%s'\n", argv[i - 1], v);
                return 2;
            }
        } else {
            return Usage();
        }
    }
    if (csv.empty() || out.empty()) return Usage();

    std::vector<DrawFacts> facts;
    std::string error;
    if (!ReadDrawCsv(csv, &facts, &error)) {
        std::fprintf(stderr, "orvek-mkhistory: %s\n", error.c_str());
        return 1;
    }
    // For a bare "draws.csv" the parent path is empty and the result is plain "stores.csv" in the
    // current directory.
    if (stores.empty()) stores = (std::filesystem::path(csv).parent_path() / "stores.csv").string();
    StoreFactsByRound storeFacts;
    if (!ReadStoreCsv(stores, &storeFacts, &error)) {
        std::fprintf(stderr, "orvek-mkhistory: %s\n", error.c_str());
        return 1;
    }
    // 0 can only mean that --to was not given, because ParseRound refuses it. The number of draws
    // read then serves as the last round.
    if (to == 0) to = static_cast<int>(facts.size());
    if (!WriteHistoryFiles(facts, from, to, out, &error, &storeFacts)) {
        std::fprintf(stderr, "orvek-mkhistory: %s\n", error.c_str());
        return 1;
    }
    std::printf("rounds %d to %d written to %s\n", from, to, out.c_str());
    return 0;
}
