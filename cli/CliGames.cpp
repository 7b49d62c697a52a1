#include "CliGames.h"

#include "base/NumberText.h"
#include "combination/CombinationSettings.h"
#include "combination/VerifyReport.h"

int CliGames::Take(const CliArgs& args, std::size_t i, std::string* error) {
    if (args[i] == "--seed") {
        std::uint64_t v = 0;
        if (seed || i + 1 >= args.size() || !ParseDecimalNumber(args[i + 1], 0xFFFFFFFFull, &v)) {
            *error = "--seed takes one whole number from 0 to 4294967295";
            return -1;
        }
        seed = static_cast<std::uint32_t>(v);
        return 2;
    }
    if (args[i] == "--count") {
        std::uint64_t n = 0;
        if (haveCount || i + 1 >= args.size() || !ParseDecimalNumber(args[i + 1], kMaxGameCount, &n) || n < 1) {
            *error = "--count takes a whole number from 1 to 5";
            return -1;
        }
        count = static_cast<int>(n);
        haveCount = true;
        return 2;
    }
    if (args[i] == "--exclude") {
        std::uint64_t mask = 0;
        const std::string& t = i + 1 < args.size() ? args[i + 1] : std::string();
        if (haveExclude || i + 1 >= args.size() || !ParseExcludeList(std::u16string(t.begin(), t.end()), &mask)) {
            *error = "--exclude takes numbers 1-45 separated by commas, each once, at most 39";
            return -1;
        }
        excluded = mask;
        haveExclude = true;
        return 2;
    }
    return 0;
}

bool CliGames::Check(const NumberArray& picks, std::string* error) const {
    std::uint64_t usable = 0;
    for (int v = 1; v <= 45; ++v) usable |= std::uint64_t(1) << v;
    usable &= ~excluded;
    for (std::uint16_t p : picks) {
        if (p < 64 && ((excluded >> p) & 1)) {
            *error = "a picked number cannot be excluded (" + std::to_string(p) + ")";
            return false;
        }
    }
    if (__builtin_popcountll(usable) < 6) {
        *error = "the excluded numbers leave fewer than six to draw from";
        return false;
    }
    return true;
}

void PrintFoundSets(const VerifyOutcome& outcome) {
    const auto& sets = outcome.sets;
    const auto& results = outcome.setResults;
    for (std::size_t i = 0; i < sets.size(); ++i)
        for (const std::u16string& line : FormatVerifyReport(sets[i], results[i])) CliOut(line);
}
