// Which screens the program runs on: every row of the resolution table in both
// orientations and the square screen, chosen by ORVEK_SCREEN alone in a fresh process;
// anything else is refused by each front end with the same list of sizes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/Screen.h"
#include "support/TempInstall.h"

TEST(ScreenFromEnvironment, EveryRowOfTheTableInAProcessThatOnlySetsTheVariable) {
    struct Case {
        const char* screen;
        int factor, notTaller, w, h;
    } cases[] = {
        {"240x320", 1, 0, 240, 320},
        {"320x240", 1, 1, 320, 240},
        {"480x640", 2, 0, 480, 640},
        {"640x480", 2, 1, 640, 480},
        {"480x800", 2, 0, 480, 800},
        {"800x480", 2, 1, 800, 480},
        {"240x240", 1, 1, 240, 240},
        // not accepted: the process keeps the default screen
        {"480x480", 2, 0, 480, 640},
        {"big", 2, 0, 480, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const ShellRun r =
            RunShellJoined(std::string("env -i ORVEK_SCREEN=") + c.screen + " '" ORVEK_TEST_PROGRAM "' --probe");
        ASSERT_EQ(r.exitCode, 0) << r.out;
        char expected[64];
        std::snprintf(expected, sizeof expected, "%d %d %d %d\n", c.factor, c.notTaller, c.w, c.h);
        EXPECT_EQ(r.out, expected);
    }
}

TEST(ScreenFromEnvironment, SetScreenSizeBeforeTheFirstQuestionWinsOverTheVariable) {
    // (this process: the variable is read only when nobody chose the screen first)
    setenv("ORVEK_SCREEN", "320x240", 1);
    platform::SetScreenSize({480, 800});
    EXPECT_EQ(platform::GetScreenSize().height, 800);
    platform::RotateScreen();
    EXPECT_EQ(platform::GetScreenSize().width, 800);
    EXPECT_EQ(platform::GetScreenSize().height, 480);
    EXPECT_EQ(platform::ResolutionFactor(), 2);
    EXPECT_TRUE(platform::IsPortrait());
    unsetenv("ORVEK_SCREEN");
    platform::SetScreenSize({480, 640});
}

TEST(ScreenRefusal, EveryFrontEndRefusesOtherSizesWithTheSameList) {
    const std::string sizes = "240x320, 320x240, 480x640, 640x480, 480x800, 800x480 or 240x240";
    EXPECT_EQ(platform::AcceptedScreenSizes(), sizes);
    struct Case {
        std::string program, name;
    } cases[] = {
        {std::string(ORVEK_INSTALL_DIR) + "/orvek-cli", "orvek-cli"},
        {std::string(ORVEK_INSTALL_DIR) + "/Orvek", "Orvek"},
        {std::string(ORVEK_TOOLS_DIR) + "/orvek-gallery", "orvek-gallery"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refusal = c.name + ": --screen and ORVEK_SCREEN take " + sizes + "\n";
        ShellRun r = RunShellJoined("'" + c.program + "' --screen 480x480 status");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, refusal);
        r = RunShellJoined("env ORVEK_SCREEN=1x1 '" + c.program + "' status");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, refusal);
    }
}
