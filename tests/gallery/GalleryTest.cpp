// orvek-gallery renders every screen to a PNG without a display, at every screen size, and
// finds nothing outside the screen, over a neighbour or cut off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

// Width and height from a PNG's header; 0 x 0 when it is none.
std::pair<int, int> PngSize(const std::string& bytes) {
    // In a PNG the 8-byte signature is followed by the header chunk's 4-byte length and 4-byte
    // type, so the width starts at byte 16, the height at byte 20, and both end at byte 24. The
    // size is tested first so that no shorter input is indexed past its end.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](std::size_t at) {
        // The unsigned cast matters from 128 up: 480 is stored as 00 00 01 E0, and E0 as a signed
        // char would turn the whole result negative.
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

TEST(Gallery, RendersEveryScreenWholeAtEverySize) {
    TempInstall install;
    const std::vector<std::tuple<std::string, int, int>> screens = {
        {"240x320", 240, 320}, {"480x640", 480, 640}, {"480x800", 480, 800}, {"640x480", 640, 480},
        {"320x240", 320, 240}, {"800x480", 800, 480}, {"240x240", 240, 240}};
    // One gallery per size, side by side: each takes seconds on its own.
    std::vector<int> codes(screens.size(), -1);
    std::vector<std::thread> runs;
    for (size_t i = 0; i < screens.size(); ++i) {
        runs.emplace_back([&, i] {
            const std::string& screen = std::get<0>(screens[i]);
            const std::string out = install.nativeRoot() + "/gallery-" + screen;
            const std::string cmd = "QT_QPA_PLATFORM=offscreen " + std::string(ORVEK_TOOLS_DIR) +
                                    "/orvek-gallery --screen " + screen + " --out " + out + " >" + out +
                                    ".txt 2>&1";
            codes[i] = std::system(cmd.c_str());
        });
    }
    for (std::thread& t : runs) t.join();
    for (size_t i = 0; i < screens.size(); ++i) {
        const auto& [screen, w, h] = screens[i];
        SCOPED_TRACE(screen);
        const std::string out = install.nativeRoot() + "/gallery-" + screen;
        // Exit 2 lists the controls a user would find outside the screen or cut off.
        EXPECT_EQ(codes[i], 0) << TempInstall::readFile(out + ".txt");
        for (const char* name :
             {"main", "about", "statistics_count", "statistics_sum", "statistics_lastdigit", "statistics_oddeven",
              "statistics_spread", "statistics_recent", "draw_details", "draw_details_no_store", "saved_manager",
              "saved_daylist", "saved_search", "combination_board", "settings_verify_option", "update_before",
              "file_picture", "file_csv_export"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(PngSize(TempInstall::readFile(out + "/" + name + ".png")), std::make_pair(w, h));
        }
        // Pop-ups are smaller than the screen, but there.
        const auto popup = PngSize(TempInstall::readFile(out + "/draw_details_search.png"));
        EXPECT_GT(popup.first, 0);
        EXPECT_LT(popup.first, w);
    }
}

}  // namespace
