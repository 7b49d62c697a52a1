// Every fuzz target's entry over its seed corpus and its regression inputs (findings of
// earlier fuzzing runs and inputs that once broke the program), without libFuzzer. Under
// the sanitizer build a fault is reported here as it would be while fuzzing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> InputsIn(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().filename() != "README.md") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

class FuzzReplay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplay, SeedsAndRegressionInputsRunCleanly) {
    const FuzzTarget& target = GetParam();
    const fs::path fuzz = fs::path(ORVEK_SOURCE_DIR) / "fuzz";
    const std::vector<std::string> seeds = InputsIn(fuzz / "corpus" / target.name);
    EXPECT_FALSE(seeds.empty()) << "no seed corpus for " << target.name;
    std::vector<std::string> inputs = seeds;
    for (const std::string& r : InputsIn(fuzz / "regressions" / target.name)) inputs.push_back(r);

    TempInstall install(0);
    for (const std::string& path : inputs) {
        SCOPED_TRACE(path);
        const std::string bytes = TempInstall::readFile(path);
        EXPECT_EQ(target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(FuzzTargets()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

}  // namespace
