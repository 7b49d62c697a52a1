/*
 * Checks the skin archive reader from both ends: small archives built in memory are unpacked
 * through ExtractSkinArchive, and whole skins are loaded through LoadSkinImages and looked at with
 * SkinQImage. MakeArchive lays out header, directory and data, and its tweak spoils the directory
 * for the failing cases. The fixture puts the bytes into a temporary install, and FilesBelow then
 * tells whether unpacked files stayed behind. Screen size and loaded pictures outlive a single
 * test, so the tests that choose another screen set 480x640 again at their end.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/MainLayout.h"
#include "app/SkinArchive.h"
#include "app/ui/Skins.h"
#include "base/Globals.h"
#include "platform/Screen.h"
#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

// The name takes at most 32 UTF-16 units in the directory: a longer one is cut, and one of exactly
// 32 has no terminating zero.
struct Entry {
    std::u16string name;
    std::string data;
};

// A small archive in the format the program reads; `tweak` may spoil the directory.
std::string MakeArchive(const std::vector<Entry>& entries,
                        const std::function<void(SkinArchiveHeader&, std::vector<SkinArchiveEntry>&)>& tweak = {}) {
    SkinArchiveHeader header{};
    header.entryCount = static_cast<std::int32_t>(entries.size());
    // The directory has its full number of slots however few are used; the spare ones stay zero.
    // The loop indexes it unchecked, so callers must not pass more than kSkinArchiveSlots entries.
    std::vector<SkinArchiveEntry> dir(kSkinArchiveSlots);
    std::string data;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::memcpy(dir[i].name, entries[i].name.data(),
                    std::min<std::size_t>(entries[i].name.size(), 32) * sizeof(char16_t));
        dir[i].size = static_cast<std::int32_t>(entries[i].data.size());
        // Offsets count from the start of the file, past header and directory. With the data
        // "aaaa" and "bbbb" the entries get kSkinArchiveMinBytes and kSkinArchiveMinBytes + 4.
        dir[i].offset = static_cast<std::uint32_t>(kSkinArchiveMinBytes + data.size());
        data += entries[i].data;
    }
    // Runs once everything is filled in, so whatever it sets wins over the computed fields; the
    // data itself is out of its reach.
    if (tweak) tweak(header, dir);
    std::string out(reinterpret_cast<const char*>(&header), sizeof header);
    out.append(reinterpret_cast<const char*>(dir.data()), kSkinArchiveDirectoryBytes);
    return out + data;
}

// True when an image format plugin of Qt is mapped into this process.
bool FormatPluginLoaded() {
    // Linux lists the mapped files here with their paths, and Qt keeps these plugins in a folder
    // called imageformats.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/imageformats/") != std::string::npos) return true;
    return false;
}

// Every picture of the skin as one small picture in the given format.
std::vector<Entry> EveryPictureAs(const char* format, QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    std::vector<Entry> entries;
    for (int i = 0; i < SkinImageCount; ++i) entries.push_back({kSkinImageNames[i], bytes.toStdString()});
    return entries;
}

// A missing root throws instead of giving an empty list. The result is sorted because directory
// iteration has no fixed order.
std::vector<std::string> FilesBelow(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

class SkinArchiveTest : public InstallTest {
protected:
    std::u16string archivePath() const { return install.devicePath(u"Skins\\test.skn"); }
    void writeArchive(const std::string& bytes) const {
        TempInstall::writeFile(install.nativePath(u"Skins\\test.skn"), bytes);
    }
    bool extract() const { return ExtractSkinArchive(u"%sSkins\\%s.img", archivePath().c_str()); }
};

}  // namespace

TEST_F(SkinArchiveTest, UnpacksEveryEntryByteForByte) {
    // The binary entry needs its explicit length, since a literal starting with \0 would otherwise
    // give an empty string. The last entry has size 0 and starts after 5 + 3 data bytes, exactly
    // at the end of the file, which must still be accepted.
    writeArchive(MakeArchive({{u"01_main", "first"}, {u"extra_entry", std::string("\0\1\2", 3)}, {u"empty", ""}}));
    ASSERT_TRUE(extract());
    EXPECT_EQ(TempInstall::readFile(install.nativePath(u"Skins\\01_main.img")), "first");
    EXPECT_EQ(TempInstall::readFile(install.nativePath(u"Skins\\extra_entry.img")), std::string("\0\1\2", 3));
    EXPECT_TRUE(fs::exists(install.nativePath(u"Skins\\empty.img")));

    DeleteExtractedSkinImages();
    EXPECT_EQ(FilesBelow(install.nativePath(u"Skins")), std::vector<std::string>{"test.skn"});
}

TEST_F(SkinArchiveTest, NoEntriesIsAnEmptySkin) {
    // A negative count is read as no entries, not as damage.
    writeArchive(MakeArchive({}, [](SkinArchiveHeader& h, auto&) { h.entryCount = -3; }));
    EXPECT_TRUE(extract());
}

TEST_F(SkinArchiveTest, BadArchivesFailWithoutWritingAnything) {
    auto name = [](SkinArchiveEntry& e, std::u16string text) {
        // Clears the whole field first: writing ".." over "02_menu_lu" alone would leave
        // ".._menu_lu", which is a different case.
        std::memset(e.name, 0, sizeof e.name);
        std::memcpy(e.name, text.data(), std::min<std::size_t>(text.size(), 32) * 2);
    };
    // Where a single entry is spoilt it is the second, while the first stays valid. A reader that
    // checked and unpacked entry by entry would leave 01_main.img behind, so the whole directory
    // has to be checked before the first write.
    const std::vector<Entry> two = {{u"01_main", "aaaa"}, {u"02_menu_lu", "bbbb"}};
    struct Case {
        const char* what;
        std::string bytes;
    };
    // There are eight data bytes and the second entry starts at the fifth: size 4 just fits, size
    // 5 is one too many. The 32-letter name fills its field and leaves no room for the terminating
    // zero.
    const std::vector<Case> cases = {
        {"more than 50 entries", MakeArchive(two, [](auto& h, auto&) { h.entryCount = 51; })},
        {"backslash in a name", MakeArchive(two, [&](auto&, auto& d) { name(d[1], u"..\\evil"); })},
        {"slash in a name", MakeArchive(two, [&](auto&, auto& d) { name(d[1], u"sub/evil"); })},
        {"dot-dot name", MakeArchive(two, [&](auto&, auto& d) { name(d[1], u".."); })},
        {"drive prefix", MakeArchive(two, [&](auto&, auto& d) { name(d[1], u"C:evil"); })},
        {"empty name", MakeArchive(two, [&](auto&, auto& d) { name(d[1], u""); })},
        {"name without terminator", MakeArchive(two, [&](auto&, auto& d) { name(d[1], std::u16string(32, u'a')); })},
        {"negative size", MakeArchive(two, [](auto&, auto& d) { d[1].size = -1; })},
        {"data past the end", MakeArchive(two, [](auto&, auto& d) { d[1].size = 5; })},
        {"offset past the end", MakeArchive(two, [](auto&, auto& d) { d[1].offset = 0xFFFFFFF0u; })},
        {"directory cut short", MakeArchive(two).substr(0, kSkinArchiveMinBytes - 1)},
        {"header only", std::string(16, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(install.nativePath(u"Skins"));
        writeArchive(c.bytes);
        EXPECT_FALSE(extract());
        EXPECT_EQ(FilesBelow(install.nativeRoot() + "/Skins"), std::vector<std::string>{"test.skn"});
        // Skins\..\evil.img would land here, one level above the folder just listed.
        EXPECT_FALSE(fs::exists(install.nativeRoot() + "/evil.img"));
    }
}

TEST_F(SkinArchiveTest, MissingArchiveFailsAndIsNotCreated) {
    EXPECT_FALSE(extract());
    EXPECT_FALSE(fs::exists(install.nativePath(u"Skins\\test.skn")));
}

// The skins the build draws load completely for both screen classes, at twice the size on VGA.
TEST_F(SkinArchiveTest, ShippedSkinsLoadForBothScreenClasses) {
    // The archive name serves only the trace and LoadSkinImages picks the file itself. In this
    // table a shorter side of 240 goes with the small skin and factor 1, one of 480 with the large
    // skin and factor 2, whichever way the screen is turned.
    struct Case {
        platform::ScreenSize screen;
        const char* archive;
        int f;
    } cases[] = {{{240, 320}, "default_qvga.skn", 1}, {{480, 640}, "default_vga.skn", 2},
                 {{480, 800}, "default_vga.skn", 2},  {{320, 240}, "default_qvga.skn", 1},
                 {{640, 480}, "default_vga.skn", 2},  {{800, 480}, "default_vga.skn", 2},
                 {{240, 240}, "default_qvga.skn", 1}};
    fs::create_directories(install.nativeRoot() + "/Skins");
    for (const char* a : {"default_qvga.skn", "default_vga.skn"})
        fs::copy_file(std::string(ORVEK_INSTALL_DIR) + "/Skins/" + a, install.nativeRoot() + "/Skins/" + a);
    TempInstall::writeFile(install.nativePath(u"Skins\\leftover.img"), "old");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        platform::SetScreenSize(c.screen);
        ASSERT_TRUE(LoadSkinImages());
        EXPECT_EQ(SkinQImage(SkinMain).size(), QSize(240 * c.f, 260 * c.f));
        EXPECT_EQ(SkinQImage(SkinMenuStatistics).size(), QSize(82 * c.f, 32 * c.f));
        EXPECT_EQ(SkinQImage(SkinBall).size(), QSize(300 * c.f, 150 * c.f));
        EXPECT_EQ(SkinQImage(SkinBallMask).size(), QSize(300 * c.f, 150 * c.f));
        EXPECT_EQ(SkinQImage(SkinRoundDigits).size(), QSize(100 * c.f, 14 * c.f));
        EXPECT_EQ(SkinQImage(SkinAmountDigitsMask).size(), QSize(104 * c.f, 14 * c.f));
        EXPECT_EQ(SkinQImage(SkinNumberBoard).size(), QSize(119 * c.f, 230 * c.f));
        EXPECT_EQ(SkinQImage(SkinPlus).size(), QSize(20 * c.f, 20 * c.f));
        // the turned home screen's pictures, sized by its layout
        EXPECT_EQ(SkinQImage(SkinMainWide).size(), QSize(240 * c.f, 214 * c.f));
        // The wide pressed pictures have consecutive ids from SkinMenuUpdateWide on, in the order
        // of the layout's areas; reordering one without the other breaks this.
        for (int k = 0; k < kMainAreaCount; ++k)
            EXPECT_EQ(SkinQImage(SkinMenuUpdateWide + k).size(),
                      QSize(kMainLayoutLandscape.pressed[k].width * c.f, kMainLayoutLandscape.pressed[k].height * c.f));
        for (int i = 0; i < SkinImageCount; ++i) EXPECT_NE(g_appGlobals.skinImages[i], nullptr);
        EXPECT_EQ(FilesBelow(install.nativeRoot() + "/Skins"),
                  (std::vector<std::string>{"default_qvga.skn", "default_vga.skn"}));
    }
    // Our pictures are read by their own format's decoder: no format plugin was loaded.
    EXPECT_FALSE(FormatPluginLoaded());
    platform::SetScreenSize({480, 640});
}

// A released picture is decoded again from the archive the start checked, which stays open:
// the same pixels, also when the archive's file has been replaced meanwhile.
TEST_F(SkinArchiveTest, ReleasedPicturesComeBackFromTheCheckedArchive) {
    fs::create_directories(install.nativeRoot() + "/Skins");
    const std::string archive = install.nativeRoot() + "/Skins/default_vga.skn";
    fs::copy_file(std::string(ORVEK_INSTALL_DIR) + "/Skins/default_vga.skn", archive);
    ASSERT_TRUE(LoadSkinImages());
    const int pictures[] = {SkinMain, SkinBallMask, SkinPlus, SkinMenuManagerWide};
    std::map<int, QImage> before;
    // A copy with pixels of its own, so that releasing or decoding again can't touch it.
    for (int i : pictures) before[i] = SkinQImage(i).copy();

    ReleaseSkinImages();
    // Looks at the raw slot because SkinQImage would bring the picture back. The slot keeps its
    // pointer; only the image behind it becomes null.
    for (int i : pictures) EXPECT_TRUE(reinterpret_cast<const QImage*>(g_appGlobals.skinImages[i])->isNull()) << i;
    // The new file takes over the name by removal and rename. Writing into the old file would
    // change the bytes that the open archive still reads.
    fs::remove(archive);
    writeArchive("not the archive");
    fs::rename(install.nativePath(u"Skins\\test.skn"), archive);
    for (int i : pictures) {
        EXPECT_EQ(SkinQImage(i), before[i]) << i;
        EXPECT_EQ(SkinQImage(i).format(), before[i].format()) << i;
    }
}

// Pictures of other formats than the shipped PNGs load too, named by their first bytes or,
// without a known signature, recognised by the image reader.
TEST_F(SkinArchiveTest, PicturesOfOtherFormatsLoad) {
    platform::SetScreenSize({240, 320});
    for (const char* format : {"BMP", "JPEG", "PPM"}) {
        SCOPED_TRACE(format);
        TempInstall::writeFile(install.nativePath(u"Skins\\default_qvga.skn"),
                               MakeArchive(EveryPictureAs(format, QSize(8, 6))));
        ASSERT_TRUE(LoadSkinImages());
        for (int i = 0; i < SkinImageCount; ++i) EXPECT_EQ(SkinQImage(i).size(), QSize(8, 6)) << i;
    }
    platform::SetScreenSize({480, 640});
}

TEST_F(SkinArchiveTest, AnArchiveWithoutThePlusSignFailsAndLeavesNoFiles) {
    std::vector<Entry> entries;
    for (int i = 0; i < SkinImageCount; ++i) {
        // Each other picture is present and can be decoded, so only the missing one can make the
        // load fail.
        if (i == SkinPlus) continue;
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::white);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        entries.push_back({kSkinImageNames[i], png.toStdString()});
    }
    platform::SetScreenSize({240, 320});
    TempInstall::writeFile(install.nativePath(u"Skins\\default_qvga.skn"), MakeArchive(entries));
    EXPECT_FALSE(LoadSkinImages());
    EXPECT_EQ(FilesBelow(install.nativeRoot() + "/Skins"), std::vector<std::string>{"default_qvga.skn"});
    platform::SetScreenSize({480, 640});
}
