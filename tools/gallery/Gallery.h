#pragma once
// orvek-gallery renders every screen of the program to a PNG file on fixture data, without
// a display. Each area adds its screens in a file of its own in this folder:
//
//     ORVEK_GALLERY_SCREEN(statistics_sum) {
//         ctx.ShootModal("statistics_sum", [] { CViewStatisticsSheet sheet; sheet.DoModal(); });
//     }
//
// and, when it needs data of its own in the fixture install (saved sets, settings):
//
//     ORVEK_GALLERY_FIXTURE(saved_sets) { ... write through the store ... }
//
// Fixtures run once, in name order, after the install folder is laid out (shipped history,
// skins, first-start settings, a lucky number) and the skin pictures are loaded; screens
// run in name order after that. Message boxes are answered "yes" and recorded, never shown.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QWidget;
namespace platform::ui {
class Dialog;
}

class GalleryContext {
public:
    // Resolution factor of the screen the gallery renders for (1 or 2).
    int factor() const;
    // Device path of the fixture install folder, ends with a backslash.
    std::u16string installPath() const;

    // Saves what the widget shows as OUT/<name>.png and reports the file on stdout; what lies
    // outside the screen, overlaps or is cut off goes to standard error (exit status 2).
    void Shot(QWidget& widget, const std::string& name);

    // Runs `open`, which opens a modal dialog (e.g. `dlg.DoModal()`). When the dialog `depth`
    // levels above the modal stack at the call is shown, pending events are processed,
    // `prepare` runs on it (pick a page, tap cells, fill a list), events are processed
    // again, the dialog is saved as `name`, and it is ended with IDCANCEL.
    void ShootModal(const std::string& name, const std::function<void()>& open,
                    const std::function<void(platform::ui::Dialog&)>& prepare = {}, int depth = 1);

    // Texts of the message boxes answered since the last call (what a screen said).
    std::vector<std::u16string> TakeMessages();

    // Runs pending events (layouts, posted messages, timers that are due).
    static void ProcessEvents(int milliseconds = 0);

    // Internal: set by the gallery's main.
    std::string outDir;
    int screenFactor = 2;
    std::vector<std::u16string> messages;
    int failures = 0;
    int layoutProblems = 0;
};

using GalleryFunction = void (*)(GalleryContext&);
int RegisterGalleryScreen(const char* name, GalleryFunction run);
int RegisterGalleryFixture(const char* name, GalleryFunction run);

#define ORVEK_GALLERY_SCREEN(ident)                                                                     \
    static void gallery_##ident(GalleryContext& ctx);                                                   \
    [[maybe_unused]] static const int ident##_gallery = RegisterGalleryScreen(#ident, gallery_##ident); \
    static void gallery_##ident([[maybe_unused]] GalleryContext& ctx)

#define ORVEK_GALLERY_FIXTURE(ident)                                                                     \
    static void gallery_##ident(GalleryContext& ctx);                                                    \
    [[maybe_unused]] static const int ident##_fixture = RegisterGalleryFixture(#ident, gallery_##ident); \
    static void gallery_##ident([[maybe_unused]] GalleryContext& ctx)
