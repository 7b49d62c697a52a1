// orvek-cli status: where this install lives and the values start-up depends on.
#include <string>

#include "Cli.h"
#include "base/Settings.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"

namespace {

std::string DwordText(const char16_t* key, const char16_t* name) {
    DWORD v = 0;
    return TryReadRegDword(key, name, &v) ? std::to_string(v) : std::string("(missing)");
}

int RunStatus(const CliCall&) {
    CliOut("install folder\t" + platform::ToNativePath(g_appGlobals.installPath));
    CliOut("hive file\t" + platform::HivePath());
    CliOut("SetupMode\t" + DwordText(kRegRoot, u"SetupMode"));
    CliOut("CurRound\t" + DwordText(kRegLottoInfo, u"CurRound"));
    CliOut("LogLvl\t" + DwordText(kRegLog, u"LogLvl"));
    return 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunStatus, "status", "install folder, hive file, SetupMode, CurRound, LogLvl", {CliForm{}});
