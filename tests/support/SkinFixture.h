#pragma once
// An install folder with the shipped skins (archives and button pictures), history and a
// fresh settings tree.
#include <filesystem>
#include <string>

#include "app/Startup.h"
#include "app/ui/Skins.h"
#include "base/Globals.h"
#include "platform/Screen.h"
#include "support/TempInstall.h"

inline void InstallShippedSkins(const TempInstall& install) {
    namespace fs = std::filesystem;
    fs::create_directories(install.nativeRoot() + "/Skins");
    // the archives and the button pictures beside them
    for (const auto& e : fs::directory_iterator(std::string(ORVEK_INSTALL_DIR) + "/Skins"))
        if (e.is_regular_file())
            fs::copy_file(e.path(), install.nativeRoot() + "/Skins/" + e.path().filename().string(),
                          fs::copy_options::overwrite_existing);
}

// The settings tree as a first start writes it; the test's log settings stay.
inline bool WriteFirstStartSettings() {
    LogSettings keep = g_logSettings;
    std::u16string error;
    bool ok = RunHeadlessStartup(&error);
    g_logSettings = keep;
    return ok;
}

inline constexpr const char16_t* kLottoInfoKey = u"\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo";

// Screen size for one test; back to the default afterwards.
class ScopedScreen {
public:
    explicit ScopedScreen(int factor) {
        platform::SetScreenSize(factor == 1 ? platform::ScreenSize{240, 320} : platform::ScreenSize{480, 640});
    }
    ~ScopedScreen() { platform::SetScreenSize({480, 640}); }
};
