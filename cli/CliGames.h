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

    // Reads the three options where given; false with *error for a bad value.
    bool Read(const CliCall& call, std::string* error);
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
