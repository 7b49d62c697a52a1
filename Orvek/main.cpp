// Orvek: the program. Emulates the handheld screen chosen with --screen WxH (240x320,
// 480x640 or 480x800; ORVEK_SCREEN works too) and runs one instance per install folder.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

#include "app/ui/CMainApp.h"
#include "app/ui/CMainDlg.h"
#include "app/ui/SingleInstance.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Screen.h"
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
        std::fprintf(stderr, "Orvek: --screen takes 240x320, 480x640 or 480x800\n");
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
    QApplication app(argc, argv);
    platform::ui::InitApplication(app);
    RegisterProgramIcon();
    app.setWindowIcon(QIcon(platform::ui::LoadIconResource(IDI_PROGRAM)));

    // One instance per install folder: a second start brings the first to the front.
    std::u16string module = platform::GetModuleFileName();
    SingleInstance guard(platform::ToUtf8(module.substr(0, module.find_last_of(u'\\') + 1)));
    if (!guard.Acquire()) return 0;
    guard.SetActivationHandler(RaiseProgramWindow);

    CMainApp theApp;
    theApp.InitInstance();
    return 0;
}
