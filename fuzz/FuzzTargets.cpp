/*
 * Lists the fuzz entries by name and prepares the install folder they run in. FindFuzzTarget
 * searches the one list that FuzzTargets builds on first use, so its pointers stay valid while the
 * process runs. SetUpFuzzInstall has to run before an entry that relies on the install path or the
 * hive.
 */
#include "FuzzTargets.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "base/Globals.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"

const std::vector<FuzzTarget>& FuzzTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"codepage", FuzzCodePage},        {"result_page", FuzzResultPage},
        {"store_page", FuzzStorePage},     {"http_answer", FuzzHttpAnswer},
        {"skin_archive", FuzzSkinArchive}, {"draw_csv", FuzzDrawCsv},
        {"store_csv", FuzzStoreCsv},       {"history_files", FuzzHistoryFiles},
        {"day_files", FuzzDayFiles},       {"hive", FuzzHive},
        {"decrypt", FuzzDecrypt},          {"ticket_address", FuzzTicketAddress},
        {"saved_csv", FuzzSavedCsv},       {"operator_json", FuzzOperatorJson},
        {"mirror_json", FuzzMirrorJson},
    };
    return targets;
}

const FuzzTarget* FindFuzzTarget(std::string_view name) {
    for (const FuzzTarget& t : FuzzTargets())
        if (name == t.name) return &t;
    return nullptr;
}

void SetUpFuzzInstall() {
    namespace fs = std::filesystem;
    // mkdtemp replaces the XXXXXX in place, so the string must be writable and holds the real
    // folder name afterwards.
    std::string tmpl = (fs::temp_directory_path() / "orvek-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    const std::string root = tmpl + "/Orvek";
    fs::create_directories(root);
    // The trailing backslash lets file names be appended directly, as the next line does with
    // orvek-fuzz.
    const std::u16string install = platform::FromNativePath(root) + u"\\";
    platform::SetModuleFileNameOverride(install + u"orvek-fuzz");
    platform::SetHivePath(root + "/registry.db");
    g_appGlobals = AppGlobals{};
    // copy writes no terminator; the limit of size - 1 keeps it off the array's last element.
    install.copy(g_appGlobals.installPath, std::size(g_appGlobals.installPath) - 1);
    g_logSettings = LogSettings{};
    g_logSettings.level = 0;  // millions of runs: no log lines
}
