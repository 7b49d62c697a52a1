// orvek-cli generate [--seed S] [PICK ...]: completes up to five picks with random numbers
// until the set passes every filter switched on in the settings, as the combination screen's
// automatic pick does. Without --seed the generator is seeded with the time in seconds.
// Prints the six numbers and one line per filter; exit 0 done, 2 out of time, 1 failed.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "Cli.h"
#include "VerifyRun.h"
#include "combination/VerifyJob.h"
#include "combination/VerifyReport.h"

namespace {

constexpr const char* kUsage = "generate [--seed S] [PICK ...]   (0 to 5 picks, 1-45)";

bool ParseSeed(const std::string& text, std::uint32_t* seed) {
    if (text.empty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (v > 0xFFFFFFFFull) return false;
    *seed = static_cast<std::uint32_t>(v);
    return true;
}

int RunGenerateCommand(const CliArgs& args) {
    std::optional<std::uint32_t> seed;
    CliArgs pickTexts;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--seed") {
            std::uint32_t value = 0;
            if (seed || i + 1 >= args.size() || !ParseSeed(args[i + 1], &value)) {
                CliErr(std::string_view("orvek-cli generate: --seed takes one whole number from 0 to 4294967295"));
                return 1;
            }
            seed = value;
            ++i;
        } else {
            pickTexts.push_back(args[i]);
        }
    }
    if (pickTexts.size() > 5) {
        CliErr("orvek-cli generate: give at most five picks (got " + std::to_string(pickTexts.size()) + ")");
        CliErr(std::string("usage: orvek-cli ") + kUsage);
        return 1;
    }
    NumberArray set;
    std::string error;
    if (!ParseLottoNumbers(pickTexts, &set, &error)) {
        CliErr("orvek-cli generate: " + error);
        return 1;
    }

    VerifyJob job;
    job.SetNumberSet(&set);
    job.SetMode(kVerifyModeGenerate);
    job.SetSeed(seed);
    if (const int failed = RunVerifyJobFromCli(job, "generate", "generation")) return failed;
    for (const std::u16string& line : FormatVerifyReport(set, job.Results())) CliOut(line);
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND("generate", kUsage, RunGenerateCommand);
