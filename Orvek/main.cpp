// Orvek: the program. Emulates the handheld screen chosen with --screen WxH (240x320,
// 480x640, 480x800, either way round, or 240x240; ORVEK_SCREEN works too) and runs one
// instance per install folder. "Orvek --rotate" turns the screen of the running instance.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/ui/CMainApp.h"
#include "app/ui/CMainDlg.h"
#include "app/ui/MessageBox.h"
#include "app/ui/SingleInstance.h"
#include "base/NumberText.h"
#include "base/PackageInstall.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Screen.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Ui.h"

namespace {
bool HasDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}
}  // namespace

int main(int argc, char** argv) {
    if (!platform::ConfigureScreenFromArgs(argc, argv)) {
        std::fprintf(stderr, "%s\n", platform::ScreenSizeRefusal("Orvek").c_str());
        return 1;
    }
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "Orvek: no display to open the window on.\n"
                     "  Start it on a virtual display:  xvfb-run -a -s \"-screen 0 1024x900x24\" %s\n"
                     "  or through Qt's VNC platform:   QT_QPA_PLATFORM=vnc:size=480x640:port=5900 %s\n"
                     "    (then connect a VNC viewer to port 5900; that plugin listens on every network\n"
                     "     interface, so use it only on a machine no one else can reach)\n",
                     argv[0], argv[0]);
        return 2;
    }
    // "--rotate": turn the screen of the instance that runs (or start turned).
    bool rotate = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rotate") != 0) continue;
        rotate = true;
        for (int k = i; k < argc; ++k) argv[k] = argv[k + 1];
        --argc;
        break;
    }
    // "--wincheck-result FIRST LAST": opened from the after-draw notice.
    int resultFirst = 0, resultLast = -1;
    for (int i = 1; i + 2 < argc; ++i) {
        if (std::strcmp(argv[i], "--wincheck-result") != 0) continue;
        if (!ParseDecimalInt(argv[i + 1], 1, 100000, &resultFirst) || !ParseDecimalInt(argv[i + 2], 1, 100000, &resultLast))
            resultFirst = 0, resultLast = -1;
        for (int k = i; k + 3 <= argc; ++k) argv[k] = argv[k + 3];
        argc -= 3;
        break;
    }
    QApplication app(argc, argv);
    platform::ui::InitApplication(app);
    RegisterProgramIcon();
    app.setWindowIcon(QIcon(platform::ui::LoadIconResource(IDI_PROGRAM)));

    // Installed from a package: run from the user's own install folder.
    UserInstall user;
    std::string userError;
    if (!PrepareUserInstall(&user, &userError)) {
        std::fprintf(stderr, "Orvek: %s\n", userError.c_str());
        ShowMessageBox(u"초기화 작업에 실패했습니다.", MessageBoxNotice);
        return 1;
    }
    // One instance per install folder: a second start brings the first to the front.
    std::u16string module = platform::GetModuleFileName();
    SingleInstance guard(platform::ToUtf8(module.substr(0, module.find_last_of(u'\\') + 1)));
    if (!guard.Acquire(rotate ? SingleInstance::kTurnScreen : SingleInstance::kRaise)) return 0;
    guard.SetActivationHandler(RaiseProgramWindow);
    guard.SetTurnScreenHandler(platform::ui::TurnScreen);
    if (rotate) platform::RotateScreen();

    CMainApp theApp;
    theApp.ShowResultAtStart(resultFirst, resultLast);
    theApp.InitInstance();
    return 0;
}
