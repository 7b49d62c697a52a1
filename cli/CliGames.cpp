/*
 * Reads the options that steer the automatic pick into a CliGames, checks picked numbers against
 * the exclusions, and prints the sets a finished job found. Read has to come before Check, which
 * works on the exclusion mask that Read stores; with no exclusions given the mask stays 0.
 */
#include "CliGames.h"

#include "base/NumberText.h"
#include "combination/CombinationSettings.h"
#include "combination/VerifyReport.h"

bool CliGames::Read(const CliCall& call, std::string* error) {
    if (call.Has("--seed")) {
        std::uint64_t v = 0;
        if (!ParseDecimalNumber(call.Get("--seed"), 0xFFFFFFFFull, &v)) {
            *error = "--seed takes one whole number from 0 to 4294967295";
            return false;
        }
        seed = static_cast<std::uint32_t>(v);
    }
    if (call.Has("--count")) {
        std::uint64_t n = 0;
        // The parser bounds the value from above only, so 0 is refused separately.
        if (!ParseDecimalNumber(call.Get("--count"), kMaxGameCount, &n) || n < 1) {
            *error = "--count takes a whole number from 1 to 5";
            return false;
        }
        count = static_cast<int>(n);
        haveCount = true;
    }
    if (call.Has("--exclude")) {
        std::uint64_t mask = 0;
        const std::string& t = call.Get("--exclude");
        if (!ParseExcludeList(std::u16string(t.begin(), t.end()), &mask)) {
            *error = "--exclude takes numbers 1-45 separated by commas, each once, at most 39";
            return false;
        }
        excluded = mask;
        haveExclude = true;
    }
    return true;
}

bool CliGames::Check(const NumberArray& picks, std::string* error) const {
    std::uint64_t usable = 0;
    // Bit v stands for number v, so bits 1 to 45 are set and bit 0 stays clear, which keeps the
    // count below to real numbers.
    for (int v = 1; v <= 45; ++v) usable |= std::uint64_t(1) << v;
    usable &= ~excluded;
    for (std::uint16_t p : picks) {
        // Shifting a 64-bit mask by 64 or more is undefined, so larger values skip the test.
        if (p < 64 && ((excluded >> p) & 1)) {
            *error = "a picked number cannot be excluded (" + std::to_string(p) + ")";
            return false;
        }
    }
    // With 40 numbers excluded, 45 - 40 = 5 remain and no set of six can be drawn.
    if (__builtin_popcountll(usable) < 6) {
        *error = "the excluded numbers leave fewer than six to draw from";
        return false;
    }
    return true;
}

void PrintFoundSets(const VerifyOutcome& outcome) {
    const auto& sets = outcome.sets;
    const auto& results = outcome.setResults;
    // Sets and results are paired by index, so there must be a result for each set.
    for (std::size_t i = 0; i < sets.size(); ++i)
        for (const std::u16string& line : FormatVerifyReport(sets[i], results[i])) CliOut(line);
}
