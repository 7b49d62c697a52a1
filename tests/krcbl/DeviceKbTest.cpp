// Screen class, orientation, font size and the other device answers.
#include <gtest/gtest.h>

#include "KRCBL.h"
#include "platform/Screen.h"
#include "support/TempInstall.h"

namespace {
// Sets a pretend screen size or a registry value, then compares what the KB_ device calls answer
// with fixed tables. The screen size outlives the test that sets it, so tests that change it hold
// a guard whose destructor puts 480x640 back on every way out. The storage tests use the
// InstallTest fixture instead, which gives them a real folder to measure.
struct ScreenGuard {
    ~ScreenGuard() { platform::SetScreenSize({480, 640}); }
};
}  // namespace

TEST(Device, ResolutionTableAndOrientation) {
    ScreenGuard guard;
    struct Case {
        int w, h;
        WORD factor;
        BOOL portraitFlag;  // 1 when not higher than wide
    } cases[] = {
        {240, 320, 1, 0}, {480, 640, 2, 0}, {480, 800, 2, 0}, {640, 480, 2, 1}, {800, 480, 2, 1},
        {320, 240, 1, 1}, {240, 240, 1, 1}, {480, 480, 1, 1}, {600, 800, 1, 0}, {1, 1, 1, 1},
    };
    // Width alone does not decide the factor: 480x640 gives 2 but 480x480 gives 1, and the larger
    // 600x800 also gives 1.
    for (const Case& c : cases) {
        platform::SetScreenSize({c.w, c.h});
        EXPECT_EQ(KB_GetCurResolution(), c.factor) << c.w << "x" << c.h;
        EXPECT_EQ(KB_IsPortrait(), c.portraitFlag) << c.w << "x" << c.h;
        int w = 0, h = 0;
        EXPECT_TRUE(KB_GetSysMetrics(&w, &h));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

TEST(Device, DpiAndSystemFont) {
    ScreenGuard guard;
    struct Case {
        int w, h, dpi, points100, pixels;
    } cases[] = {{240, 320, 96, 900, 12}, {480, 640, 192, 900, 24}, {480, 800, 192, 900, 24}};
    // The font columns agree with each other: 900 is 9 points in hundredths, and 9 * 96 / 72 = 12
    // pixels, or 24 at 192 DPI.
    for (const Case& c : cases) {
        platform::SetScreenSize({c.w, c.h});
        EXPECT_EQ(KB_GetSystemDPI(), c.dpi);
        EXPECT_EQ(KB_GetSystemFontSize(1), c.points100);
        EXPECT_EQ(KB_GetSystemFontSize(2), c.pixels);
        // Selectors other than 1 and 2 answer 0.
        EXPECT_EQ(KB_GetSystemFontSize(3), 0);
        EXPECT_EQ(KB_GetSystemFontSize(0), 0);
    }
}

TEST(Device, TextsVersionAndReset) {
    WCHAR oem[256] = {}, type[256] = {};
    EXPECT_TRUE(KB_GetOEMInfo(oem));
    EXPECT_TRUE(KB_GetPlatformType(type));
    EXPECT_EQ(std::u16string(oem), u"Orvek Linux Handheld");
    EXPECT_EQ(std::u16string(type), u"PocketPC");
    DWORD major = 9, minor = 9, build = 9;
    EXPECT_TRUE(KB_GetOSVersion(&major, &minor, &build));
    EXPECT_GT(major, 0u);
    EXPECT_FALSE(KB_ResetPocketPC());
}

using DeviceStorageTest = InstallTest;

TEST_F(DeviceStorageTest, DiskSpaceAndStorageFolders) {
    double freeMB = -1, totalMB = -1;
    EXPECT_TRUE(KB_GetDiskSpace(install.installPath().c_str(), &freeMB, &totalMB));
    EXPECT_GT(totalMB, 0.0);
    EXPECT_LE(freeMB, totalMB);
    // A failed query must overwrite the figures from the successful call above with zeros.
    EXPECT_FALSE(KB_GetDiskSpace(install.devicePath(u"missing").c_str(), &freeMB, &totalMB));
    EXPECT_EQ(freeMB, 0.0);
    EXPECT_EQ(totalMB, 0.0);

    // No Linux folder carries the storage-card mark, so both lists come back empty.
    KBStringArray folders{u"stale"};
    // The stale entry proves that the list is emptied even when nothing is found.
    EXPECT_TRUE(KB_GetExternalMemoryPath(&folders));
    EXPECT_TRUE(folders.empty());
    folders = {u"stale"};
    EXPECT_TRUE(KB_GetInternalMemoryPath(&folders));
    EXPECT_TRUE(folders.empty());
}

TEST_F(DeviceStorageTest, InternalMemoryRule) {
    const char16_t* key = u"\\System\\StorageManager\\Profiles\\SDMemory";
    EXPECT_FALSE(KB_IsInternalMemory(u"Internal"));  // no "Folder" value
    ASSERT_TRUE(KB_SetRegSZ(HKEY_LOCAL_MACHINE, key, u"Folder", u"SD"));
    struct Case {
        const char16_t* name;
        BOOL internal;
    } cases[] = {{u"Internal", 1}, {u"Storage Card", 0}, {u"메모리카드", 0}, {u"SD Memory", 0}, {u"card", 1}};
    // "card" counts as internal although "Storage Card" does not, so those four letters in lower
    // case are not enough.
    for (const Case& c : cases) EXPECT_EQ(KB_IsInternalMemory(c.name), c.internal);
}
