// Clock, code page 949 and the emulated screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Screen.h"

using namespace platform;

// Compares the clock, the text conversions and the emulated screen size with fixed expected
// results. The clock and screen tests change process-wide state (TZ, the fixed time, ORVEK_SCREEN,
// the screen size) and reset it as their last steps, because later tests in the same process would
// inherit it. The conversions and the size parser run from tables, while the argument handling
// gets a hand-built argv that it edits in place.
TEST(Clock, FixedNowGivesUtcAndLocalTime) {
    setenv("TZ", "Asia/Seoul", 1);
    tzset();
    SetFixedNow(1255786200);  // 2009-10-17 13:30:00 UTC
    SYSTEMTIME utc{}, local{};
    GetSystemTime(&utc);
    GetLocalTime(&local);
    EXPECT_EQ(Now(), 1255786200);
    EXPECT_EQ(utc.wYear, 2009);
    EXPECT_EQ(utc.wMonth, 10);
    EXPECT_EQ(utc.wDay, 17);
    EXPECT_EQ(utc.wHour, 13);
    EXPECT_EQ(utc.wMinute, 30);
    EXPECT_EQ(utc.wDayOfWeek, 6);  // Saturday
    EXPECT_EQ(local.wHour, 22);    // +9 hours
    // With no value the clock follows real time again; the tolerance covers a second turning over
    // between the two reads.
    SetFixedNow(std::nullopt);
    EXPECT_NEAR(static_cast<double>(Now()), static_cast<double>(std::time(nullptr)), 2.0);
    unsetenv("TZ");
    tzset();
}

TEST(CodePage, Cp949BothWays) {
    struct Case {
        std::u16string wide;
        std::string ansi;
    } cases[] = {
        {u"", ""},
        {u"abc 123", "abc 123"},
        {u"회차", "\xC8\xB8\xC2\xF7"},
        {u"제1서버",
         "\xC1\xA6"
         "1"
         "\xBC\xAD\xB9\xF6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideToAnsi(c.wide), c.ansi);
        EXPECT_EQ(AnsiToWide(c.ansi), c.wide);
    }
    // What the code page lacks becomes '?', one per character.
    EXPECT_EQ(WideToAnsi(u"a\u0E01\U0001F600b"), "a??b");
    // The literal is split because a hex escape swallows every hex digit after it, and b is one.
    EXPECT_EQ(AnsiToWide("a\xFF"
                         "b"),
              u"a?b");
    EXPECT_EQ(AnsiToWide("\xC8"), u"?");  // cut in the middle of a character
}

TEST(CodePage, Utf8Helpers) {
    EXPECT_EQ(ToUtf8(u"가\U0001F600"), "\xEA\xB0\x80\xF0\x9F\x98\x80");
    EXPECT_EQ(FromUtf8("\xEA\xB0\x80\xF0\x9F\x98\x80"), u"가\U0001F600");
    // A lone surrogate has no UTF-8 form, so it becomes U+FFFD, which is EF BF BD.
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
    EXPECT_EQ(FromUtf8("a\xC0\xAF"
                       "b"),
              u"a\uFFFD\uFFFDb");  // overlong form refused
}

TEST(Screen, SizesFromArgumentsAndEnvironment) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    } cases[] = {
        {"240x320", true, 240, 320}, {"480x640", true, 480, 640}, {"480X800", true, 480, 800},
        {"320x240", true, 320, 240}, {"640x480", true, 640, 480}, {"800x480", true, 800, 480},
        {"240x240", true, 240, 240}, {"480x480", false, 0, 0},    {"320x320", false, 0, 0},
        {"240x480", false, 0, 0},    {"480x", false, 0, 0},       {"x640", false, 0, 0},
        {"48ax640", false, 0, 0},    {"", false, 0, 0},           {"99999999999x1", false, 0, 0},
    };
    // Being well formed is not enough: 320x320 has two valid numbers and is still refused.
    for (const Case& c : cases) {
        ScreenSize s{};
        EXPECT_EQ(ParseScreenSize(c.text, &s), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(s.width, c.w) << c.text;
            EXPECT_EQ(s.height, c.h) << c.text;
        }
    }

    unsetenv("ORVEK_SCREEN");
    SetScreenSize({480, 640});
    char a0[] = "prog", a1[] = "--screen", a2[] = "240x320", a3[] = "status";
    char* argv[] = {a0, a1, a2, a3, nullptr};
    int argc = 4;
    ASSERT_TRUE(ConfigureScreenFromArgs(argc, argv));
    // The option and its value are both taken out, so argc drops from 4 to 2 and the null
    // terminator moves up.
    EXPECT_EQ(argc, 2);
    EXPECT_STREQ(argv[1], "status");
    EXPECT_EQ(argv[2], nullptr);
    EXPECT_EQ(GetScreenSize().width, 240);

    setenv("ORVEK_SCREEN", "480x800", 1);
    char* argv2[] = {a0, a3, nullptr};
    argc = 2;
    ASSERT_TRUE(ConfigureScreenFromArgs(argc, argv2));
    EXPECT_EQ(GetScreenSize().height, 800);
    EXPECT_EQ(GetScreenDpi(), 192);
    setenv("ORVEK_SCREEN", "big", 1);
    // An unreadable variable is reported as a failure, not passed over.
    EXPECT_FALSE(ConfigureScreenFromArgs(argc, argv2));
    unsetenv("ORVEK_SCREEN");
    SetScreenSize({480, 640});
}
