// orvek-cli history reads the history in one pass: a range running past the newest round
// prints the rounds it holds, then names the first one it does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempInstall.h"

namespace {

class CliHistoryRead : public InstallTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(std::string(ORVEK_INSTALL_DIR) + "/orvek-cli"));
        install.installShippedHistory();
        install.installCli();
    }
};

TEST_F(CliHistoryRead, ARangePastTheNewestPrintsWhatIsHeldThenFails) {
    TempInstall::CliResult r = install.runCli("history 357 362");
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.out.rfind("357\t", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\n358\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n359\t"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\n360\t"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("round 360 cannot be read (the history holds rounds 1 to 359)"), std::string::npos) << r.err;
    // A whole read equals the rows one range at a time.
    const std::string all = install.runCli("history").out;
    EXPECT_EQ(all, install.runCli("history 1 100").out + install.runCli("history 101 359").out);
}

}  // namespace
