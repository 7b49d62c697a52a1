#pragma once
// --seed, --count and --exclude of generate and combine: the generator's seed, how many sets
// the automatic pick finds and which numbers it never draws, read and checked once for both
// commands.
#include <cstdint>
#include <optional>
#include <string>

#include "Cli.h"
#include "LottoTypes.h"
#include "combination/Verification.h"

struct CliGames {
    int count = 1;
    std::uint64_t excluded = 0;
    bool haveCount = false, haveExclude = false;
    std::optional<std::uint32_t> seed;  // none: the job seeds with the time

    // Reads the option at args[i] if it is one of ours: returns the arguments taken
    // (2), 0 when args[i] is not ours, -1 with *error for a bad value.
    int Take(const CliArgs& args, std::size_t i, std::string* error);
    // The picks against the excluded numbers: none excluded, six left to complete them.
    bool Check(const NumberArray& picks, std::string* error) const;
    void Apply(VerifyRequest* request) const {
        request->seed = seed;
        request->excluded = excluded;
        request->gameCount = count;
    }
};

// Per set found: its line and its nine result lines.
void PrintFoundSets(const VerifyOutcome& outcome);
