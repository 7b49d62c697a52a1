// orvek-gallery --screen WxH --out DIR [--only NAME] [--install DIR]
// Lays out a throw-away install folder (the shipped history and skins, a first start's
// settings, whatever the fixtures add), opens every screen on it, saves each as
// DIR/<name>.png and closes it again. Runs on Qt's offscreen platform unless a platform is
// chosen. "Now" is fixed (ORVEK_NOW, else 2009-10-19 10:00) so pictures of a day are
// repeatable. Controls outside the screen, over one another or with cut texts are listed on
// standard error and make the exit status 2.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Gallery.h"
#include "KRCBL.h"
#include "app/SkinArchive.h"
#include "app/Startup.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Skins.h"
#include "base/Globals.h"
#include "base/Settings.h"
#include "controls/KitLayout.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/Screen.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Ui.h"

namespace fs = std::filesystem;
using platform::ui::Dialog;

namespace {

// The map is built on first use, so a registration made during another file's static
// initialisation finds it ready. It is sorted by name, which sets the running order:
// update_1_before comes before update_3_after, which changes the stored rounds.
std::map<std::string, GalleryFunction>& Screens() {
    static std::map<std::string, GalleryFunction> m;
    return m;
}
std::map<std::string, GalleryFunction>& Fixtures() {
    static std::map<std::string, GalleryFunction> m;
    return m;
}

// One picture waiting for its dialog. level is the size the modal stack must have when that dialog
// appears, and prepare points at the caller's function, which lives as long as the ShootModal
// call.
struct PendingShot {
    std::string name;
    size_t level;
    const std::function<void(Dialog&)>* prepare;
    bool taken = false;
};
// Innermost request last. The entries point at locals of running ShootModal calls, which take them
// out again before returning.
std::vector<PendingShot*> g_pending;
GalleryContext* g_context = nullptr;

// Runs for each modal dialog shown and gives it to the newest untaken shot of its level. With a
// depth of 1, a shot asked for on an empty stack waits for size 1, and one asked for from its
// prepare step waits for size 2.
void OnModalShown(Dialog& dlg) {
    for (auto it = g_pending.rbegin(); it != g_pending.rend(); ++it) {
        PendingShot* shot = *it;
        if (shot->taken || Dialog::ModalStack().size() != shot->level) continue;
        // Marked before prepare runs, since prepare may open further dialogs that enter this hook
        // again.
        shot->taken = true;
        GalleryContext::ProcessEvents(20);
        if (shot->prepare && *shot->prepare) (*shot->prepare)(dlg);
        GalleryContext::ProcessEvents(20);
        // The dialog may have ended itself during prepare or the event turns, as a progress pop-up
        // does when its job finishes; then there is nothing left to grab.
        if (dlg.IsModalRunning()) {
            g_context->Shot(dlg, shot->name);
            // Ending the dialog lets DoModal return inside open, which lets ShootModal go on.
            dlg.EndDialog(platform::ui::IDCANCEL);
        }
        return;
    }
}

bool CopyShipped(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::create_directories(to + "/Data/System", ec);
    fs::create_directories(to + "/Skins", ec);
    fs::create_directories(to + "/Log", ec);
    // The skin folder whole: the archives and the button pictures beside them.
    std::vector<std::string> names = {"Data/System/stcs.lif", "Data/System/info.lif", "Data/System/infod.lif"};
    for (const auto& e : fs::directory_iterator(from + "/Skins", ec))
        if (e.is_regular_file()) names.push_back("Skins/" + e.path().filename().string());
    // When the folder cannot be opened the loop above has no turns and ec holds the reason, so it
    // is checked before the copies reuse it.
    if (ec) {
        std::fprintf(stderr, "orvek-gallery: cannot read %s/Skins: %s\n", from.c_str(), ec.message().c_str());
        return false;
    }
    for (const std::string& name : names) {
        fs::copy_file(from + "/" + name, to + "/" + name, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "orvek-gallery: cannot copy %s/%s: %s\n", from.c_str(), name.c_str(),
                         ec.message().c_str());
            return false;
        }
    }
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: orvek-gallery [--screen WxH] --out DIR [--only NAME] [--install DIR]\n");
    return 1;
}

}  // namespace

// A second registration under the same name replaces the first.
int RegisterGalleryScreen(const char* name, GalleryFunction run) {
    Screens()[name] = run;
    return 0;
}
int RegisterGalleryFixture(const char* name, GalleryFunction run) {
    Fixtures()[name] = run;
    return 0;
}

int GalleryContext::factor() const { return screenFactor; }
std::u16string GalleryContext::installPath() const { return g_appGlobals.installPath; }

// Serves events until the time is up; even 0 milliseconds gives one pass.
void GalleryContext::ProcessEvents(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (timer.elapsed() < milliseconds);
}

// A picture that cannot be saved counts as a failure and skips the layout check. Layout problems
// have their own counter because they lead to a different exit status.
void GalleryContext::Shot(QWidget& widget, const std::string& name) {
    QImage picture = widget.grab().toImage();
    QString file = QDir(QString::fromStdString(outDir)).filePath(QString::fromStdString(name) + QStringLiteral(".png"));
    if (picture.isNull() || !picture.save(file)) {
        std::fprintf(stderr, "orvek-gallery: could not save %s\n", name.c_str());
        ++failures;
        return;
    }
    std::printf("%s\t%dx%d\n", file.toLocal8Bit().constData(), picture.width(), picture.height());
    // What a user of this screen would find cut off, overlapping or off the screen.
    for (const QString& problem : kit::LayoutProblems(widget, platform::ui::ScreenRect())) {
        std::fprintf(stderr, "orvek-gallery: %s: %s\n", name.c_str(), problem.toUtf8().constData());
        ++layoutProblems;
    }
}

// Queues the shot, then blocks in open while OnModalShown prepares, grabs and closes the dialog.
// Calls may nest: the level is counted from the stack as it is now.
void GalleryContext::ShootModal(const std::string& name, const std::function<void()>& open,
                                const std::function<void(Dialog&)>& prepare, int depth) {
    PendingShot shot{name, Dialog::ModalStack().size() + static_cast<size_t>(depth), &prepare};
    g_pending.push_back(&shot);
    open();
    g_pending.erase(std::find(g_pending.begin(), g_pending.end(), &shot));
    // open may return without showing a dialog, for example when its data does not load.
    if (!shot.taken) {
        std::fprintf(stderr, "orvek-gallery: %s: no dialog was shown\n", name.c_str());
        ++failures;
    }
}

std::vector<std::u16string> GalleryContext::TakeMessages() {
    std::vector<std::u16string> out;
    out.swap(messages);
    return out;
}

int main(int argc, char** argv) {
    // The option loop below has no case for --screen and would answer it with the usage text, so
    // this call has to come first.
    if (!platform::ConfigureScreenFromArgs(argc, argv)) {
        std::fprintf(stderr, "%s\n", platform::ScreenSizeRefusal("orvek-gallery").c_str());
        return 1;
    }
    std::string out, only, source = ORVEK_INSTALL_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option in last place has no value, fails the i + 1 test and ends in Usage.
        if (i + 1 < argc && a == "--out") out = argv[++i];
        else if (i + 1 < argc && a == "--only") only = argv[++i];
        else if (i + 1 < argc && a == "--install") source = argv[++i];
        else return Usage();
    }
    if (out.empty()) return Usage();
    std::error_code ec;
    fs::create_directories(out, ec);
    if (!fs::is_directory(out)) {
        std::fprintf(stderr, "orvek-gallery: cannot create %s\n", out.c_str());
        return 1;
    }
    // Qt reads the variable while QApplication is constructed, so it is set before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::ui::InitApplication(app);

    std::string tmpl = (fs::temp_directory_path() / "orvek-gallery-XXXXXX").string();
    // mkdtemp replaces the six X in place, so from here tmpl is the real folder.
    if (!mkdtemp(tmpl.data())) return 1;
    const std::string root = tmpl + "/Orvek";
    if (!CopyShipped(source, root)) return 1;
    platform::SetModuleFileNameOverride(platform::FromNativePath(root) + u"\\Orvek");
    platform::SetHivePath(root + "/registry.db");
    if (qEnvironmentVariableIsEmpty("ORVEK_NOW")) {
        std::tm day{};
        day.tm_year = 2009 - 1900;
        // Months count from 0, so 9 is October; -1 leaves daylight saving time to mktime.
        day.tm_mon = 9;
        day.tm_mday = 19;
        day.tm_hour = 10;
        day.tm_isdst = -1;
        platform::SetFixedNow(std::mktime(&day));
    }

    GalleryContext ctx;
    ctx.outDir = out;
    ctx.screenFactor = platform::ResolutionFactor();
    g_context = &ctx;
    // Answers message boxes with a confirmation at once, so no question holds up the run. It
    // refers to ctx and is taken off again before ctx goes.
    SetMessageBoxHandler([&ctx](const std::u16string& text, int) {
        ctx.messages.push_back(text);
        return kMessageBoxConfirmed;
    });
    Dialog::SetModalHook(OnModalShown);

    std::u16string error;
    int rc = 0;
    if (!RunHeadlessStartup(&error)) {
        std::fprintf(stderr, "orvek-gallery: start-up failed: %s\n", platform::ToUtf8(error).c_str());
        rc = 1;
    } else {
        KB_SetRegSZ(HKEY_LOCAL_MACHINE, setting::kLuckyNumber.key, setting::kLuckyNumber.name, u"03,14,27,33,41,45");
        if (!LoadSkinImages()) {
            std::fprintf(stderr, "orvek-gallery: the skin pictures could not be loaded\n");
            rc = 1;
        } else {
            // Fixtures run even with --only, before the first screen, because the screens read
            // what they store.
            for (auto& [name, run] : Fixtures()) run(ctx);
            for (auto& [name, run] : Screens()) {
                // Any part of a registered name matches: "wheel" runs wheel_pool, wheel_progress
                // and wheel_result.
                if (!only.empty() && name.find(only) == std::string::npos) continue;
                run(ctx);
                ctx.messages.clear();
            }
            DeleteExtractedSkinImages();
        }
    }
    Dialog::SetModalHook(nullptr);
    SetMessageBoxHandler(nullptr);
    // The registry file lies inside the folder removed next, so the path is changed first.
    platform::SetHivePath("");
    fs::remove_all(tmpl, ec);
    // Failures outrank layout problems: one failure and three problems give 1, three problems
    // alone give 2.
    if (ctx.failures) rc = 1;
    else if (ctx.layoutProblems && rc == 0) rc = 2;
    return rc;
}
