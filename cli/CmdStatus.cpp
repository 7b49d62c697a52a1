// orvek-cli status: where this install lives and the values start-up depends on.
#include <string>

#include "Cli.h"
#include "base/Settings.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"

namespace {

// "name<TAB>value" of one setting.
std::string DwordLine(const setting::DwordSetting& s) {
    DWORD v = 0;
    return platform::ToUtf8(s.name) + "\t" + (TryReadRegDword(s, &v) ? std::to_string(v) : std::string("(missing)"));
}

int RunStatus(const CliCall&) {
    CliOut("install folder\t" + platform::ToNativePath(g_appGlobals.installPath));
    CliOut("hive file\t" + platform::HivePath());
    CliOut(DwordLine(setting::kSetupMode));
    CliOut(DwordLine(setting::kCurRound));
    CliOut(DwordLine(setting::kLogLevel));
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunStatus, "status", "install folder, hive file, SetupMode, CurRound, LogLvl", {CliForm{}});
