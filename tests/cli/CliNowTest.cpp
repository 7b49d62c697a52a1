// ORVEK_NOW fixes the day orvek-cli lives on: its log file and the stamps of its lines.
#include <gtest/gtest.h>

#include "KRCBL.h"
#include "base/Settings.h"
#include "support/TempInstall.h"

namespace {

TEST(CliNow, TheLogOfARunCarriesTheFixedDay) {
    TempInstall install;
    install.installCli();
    install.installShippedHistory();
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kLogKey, u"LogLvl", 3));  // the same hive the CLI uses
    const TempInstall::CliResult r = install.runCli("draw 359", "TZ=UTC ORVEK_NOW=2010-01-02T03:04:05");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string log = TempInstall::readFile(install.nativeRoot() + "/Log/Orvek.20100102.log");
    EXPECT_NE(log.find("[2010/01/02 03:04:05] "), std::string::npos) << log;

    // A value that is no date: said on stderr, the real clock runs.
    const TempInstall::CliResult bad = install.runCli("draw 359", "ORVEK_NOW=tomorrow");
    EXPECT_EQ(bad.exitCode, 0);
    EXPECT_NE(bad.err.find("ORVEK_NOW='tomorrow' is not YYYY-MM-DD[THH:MM:SS]"), std::string::npos) << bad.err;
}

}  // namespace
