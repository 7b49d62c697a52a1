// File and folder helpers: path splitting, folder creation, the deletion rules, copy,
// move, size, listing and the module path.
#include <gtest/gtest.h>

#include <filesystem>

#include "KRCBL.h"
#include "platform/FileSystem.h"
#include "support/TempInstall.h"

namespace fs = std::filesystem;

// Runs the file and folder helpers on real files in a temporary install and checks the outcome
// through std::filesystem, independently of the code under test. The fixture turns one relative
// name into two paths: p() for the device form the KB_ calls take, n() for the Linux form used to
// prepare and inspect files. The path-splitting test needs no files and stands outside the
// fixture. Much of what is checked is where "nothing there" counts as success and where as
// failure, since this differs from call to call.
class FilesKbTest : public InstallTest {
protected:
    std::u16string p(std::u16string_view rel) { return install.devicePath(rel); }
    std::string n(std::u16string_view rel) { return install.nativePath(rel); }
    void touch(std::u16string_view rel, std::string_view bytes = "x") { TempInstall::writeFile(n(rel), bytes); }
    void readOnly(std::u16string_view rel) {
        // A failed ASSERT in a helper leaves the helper, not the test that called it.
        ASSERT_TRUE(platform::SetFileAttributes(p(rel).c_str(), FILE_ATTRIBUTE_READONLY));
    }
};

TEST(PathHelpers, DirAndFileName) {
    struct Case {
        const char16_t* path;
        BOOL dirOk;
        const char16_t* dir;
        BOOL nameOk;
        const char16_t* name;
    } cases[] = {
        {u"\\a\\b\\c.txt", 1, u"\\a\\b", 1, u"c.txt"},
        {u"\\file.lif", 1, u"\\", 1, u"file.lif"},
        {u"\\a\\b\\", 1, u"\\a\\b", 1, u""},
        {u"\\", 1, u"\\", 0, u""},
        {u"nobackslash", 0, u"", 0, u""},
        {u"", 0, u"", 0, u""},
    };
    // The split is at the last backslash. A folder directly under the root keeps its backslash, a
    // path ending in one gives an empty name with success, and the root by itself has a folder but
    // no name. Without a backslash both calls fail.
    for (const Case& c : cases) {
        WCHAR dir[256] = {}, name[256] = {};
        EXPECT_EQ(KB_GetFilePathToDirPath(c.path, dir), c.dirOk) << platform::ToNativePath(c.path);
        EXPECT_EQ(std::u16string(dir), c.dir) << platform::ToNativePath(c.path);
        EXPECT_EQ(KB_GetFilePathToFileName(c.path, name), c.nameOk) << platform::ToNativePath(c.path);
        EXPECT_EQ(std::u16string(name), c.name) << platform::ToNativePath(c.path);
    }
}

TEST_F(FilesKbTest, ModulePathAndName) {
    WCHAR out[256] = {};
    platform::SetModuleFileNameOverride(install.installPath() + u"Orvek.test.exe");
    EXPECT_TRUE(KB_GetModulePath(out, 1));
    // With flag 1 the answer is the folder including its final backslash, so a file name can be
    // appended directly.
    EXPECT_EQ(std::u16string(out), install.installPath());
    EXPECT_TRUE(KB_GetModulePath(out, 0));
    EXPECT_EQ(std::u16string(out), install.installPath() + u"Orvek.test.exe");
    EXPECT_TRUE(KB_GetModuleName(out, 0));
    EXPECT_EQ(std::u16string(out), u"Orvek.test.exe");
    EXPECT_TRUE(KB_GetModuleName(out, 1));
    // The name is cut at the first dot: "Orvek.test.exe" becomes "Orvek", not "Orvek.test".
    EXPECT_EQ(std::u16string(out), u"Orvek");
    // A path that would not fit the 256-character buffer is refused, not cut.
    platform::SetModuleFileNameOverride(u"\\" + std::u16string(300, u'd') + u"\\Orvek");
    // The folder part alone is over 300 characters, so leaving out the file name does not make it
    // fit.
    EXPECT_FALSE(KB_GetModulePath(out, 1));
}

TEST_F(FilesKbTest, ExistenceTests) {
    touch(u"f");
    EXPECT_TRUE(KB_IsFileExist(p(u"f").c_str()));
    EXPECT_TRUE(KB_IsDirExist(p(u"f").c_str()));  // true for files too
    // The file test is just as wide: it accepts the folder "Log".
    EXPECT_TRUE(KB_IsFileExist(p(u"Log").c_str()));
    EXPECT_FALSE(KB_IsFileExist(p(u"g").c_str()));
    EXPECT_FALSE(KB_IsDirExist(p(u"g").c_str()));
}

TEST_F(FilesKbTest, CreateDirectoryMakesParentsAndAcceptsExisting) {
    EXPECT_TRUE(KB_CreateDirectory(p(u"Log").c_str()));
    EXPECT_TRUE(KB_CreateDirectory(p(u"a\\b\\c").c_str()));
    EXPECT_TRUE(fs::is_directory(n(u"a\\b\\c")));
    // A trailing backslash is accepted and adds no extra level.
    EXPECT_TRUE(KB_CreateDirectory(p(u"x\\y\\").c_str()));
    EXPECT_TRUE(fs::is_directory(n(u"x\\y")));
    touch(u"file");
    // A file stands where a parent folder is needed, so the folder cannot be made.
    EXPECT_FALSE(KB_CreateDirectory(p(u"file\\sub").c_str()));
}

TEST_F(FilesKbTest, CreateFileMakesMissingFoldersFirst) {
    HANDLE h = KB_CreateFile(p(u"Data\\User\\2009\\10.udf").c_str(), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    EXPECT_TRUE(KB_WriteFile(h, "abc", 3, &done));
    EXPECT_TRUE(KB_CloseFile(h));
    EXPECT_EQ(TempInstall::readFile(n(u"Data\\User\\2009\\10.udf")), "abc");

    // OPEN_ALWAYS keeps the content of an existing file, whereas CREATE_ALWAYS above would have
    // emptied it.
    h = KB_OpenFile(p(u"Data\\User\\2009\\10.udf").c_str(), GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buf[8] = {};
    EXPECT_TRUE(KB_ReadFile(h, buf, sizeof buf, &done));
    // Asking for 8 bytes of a 3-byte file succeeds; the count in "done", not the size asked for,
    // says how much is valid.
    EXPECT_EQ(std::string(buf, done), "abc");
    KB_CloseFile(h);

    // The bare name has no folder part and is refused, even with CREATE_ALWAYS.
    EXPECT_EQ(KB_CreateFile(u"nofolder.txt", GENERIC_WRITE, CREATE_ALWAYS, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(KB_OpenFile(p(u"Data\\missing.lif").c_str(), GENERIC_READ, OPEN_EXISTING, 0), INVALID_HANDLE_VALUE);
    touch(u"blocker");
    EXPECT_EQ(KB_CreateFile(p(u"blocker\\x\\y.txt").c_str(), GENERIC_WRITE, CREATE_ALWAYS, 0), INVALID_HANDLE_VALUE);
}

TEST_F(FilesKbTest, DeleteFileRules) {
    // A file that is already gone counts as deleted.
    EXPECT_TRUE(KB_DeleteFile(p(u"missing").c_str(), 0));
    touch(u"plain");
    EXPECT_TRUE(KB_DeleteFile(p(u"plain").c_str(), 0));
    EXPECT_FALSE(fs::exists(n(u"plain")));
    touch(u"ro");
    readOnly(u"ro");
    EXPECT_FALSE(KB_DeleteFile(p(u"ro").c_str(), 0));
    EXPECT_TRUE(fs::exists(n(u"ro")));
    // The second argument 1 forces the deletion of a read-only file, which 0 refuses.
    EXPECT_TRUE(KB_DeleteFile(p(u"ro").c_str(), 1));
    EXPECT_FALSE(fs::exists(n(u"ro")));
}

TEST_F(FilesKbTest, DeleteFilesInDirectoryRecursesAndKeepsFolders) {
    touch(u"Skins\\a.img");
    touch(u"Skins\\b.img");
    touch(u"Skins\\keep.skn");
    touch(u"Skins\\sub\\c.img");
    readOnly(u"Skins\\b.img");  // forced
    // The pattern is applied to folder names as well, so it also decides which subfolders are
    // entered.
    EXPECT_TRUE(KB_DeleteFilesInDirectory(p(u"Skins").c_str(), u"*.img"));
    EXPECT_FALSE(fs::exists(n(u"Skins\\a.img")));
    EXPECT_FALSE(fs::exists(n(u"Skins\\b.img")));
    EXPECT_TRUE(fs::exists(n(u"Skins\\keep.skn")));
    EXPECT_TRUE(fs::exists(n(u"Skins\\sub\\c.img")));  // "sub" does not match "*.img"

    // "*" matches "sub", so its files go too, but the folders themselves remain.
    EXPECT_TRUE(KB_DeleteFilesInDirectory(p(u"Skins").c_str(), u"*"));
    EXPECT_FALSE(fs::exists(n(u"Skins\\sub\\c.img")));
    EXPECT_TRUE(fs::is_directory(n(u"Skins\\sub")));
    EXPECT_TRUE(fs::is_directory(n(u"Skins")));

    // Unlike KB_DeleteFile on a missing file, finding nothing to delete is reported as failure
    // here.
    EXPECT_FALSE(KB_DeleteFilesInDirectory(p(u"Skins").c_str(), u"*.zip"));  // nothing matched
    EXPECT_FALSE(KB_DeleteFilesInDirectory(p(u"Nope").c_str(), u"*"));
}

TEST_F(FilesKbTest, DeleteDirectoryRemovesTheFolder) {
    touch(u"Temp\\tmp.ltf");
    touch(u"Temp\\deep\\tmpd.ltf");
    readOnly(u"Temp\\tmp.ltf");
    EXPECT_TRUE(KB_DeleteDirectory(p(u"Temp").c_str(), u"*"));
    EXPECT_FALSE(fs::exists(n(u"Temp")));

    fs::create_directories(n(u"Empty"));
    // An empty folder is no failure for this call; it is simply removed.
    EXPECT_TRUE(KB_DeleteDirectory(p(u"Empty").c_str(), u"*"));
    EXPECT_FALSE(fs::exists(n(u"Empty")));

    touch(u"Mixed\\a.txt");
    touch(u"Mixed\\b.dat");
    // The folder can go only once it is empty. The failure does not bring back what was already
    // deleted: a.txt is gone although the call returns false.
    EXPECT_FALSE(KB_DeleteDirectory(p(u"Mixed").c_str(), u"*.txt"));  // b.dat keeps it
    EXPECT_FALSE(fs::exists(n(u"Mixed\\a.txt")));
    EXPECT_TRUE(fs::exists(n(u"Mixed\\b.dat")));
}

TEST_F(FilesKbTest, CopyMoveAndSize) {
    touch(u"src", "12345");
    touch(u"dst", "old");
    EXPECT_TRUE(KB_CopyFile(p(u"src").c_str(), p(u"dst").c_str()));  // overwrites
    EXPECT_EQ(TempInstall::readFile(n(u"dst")), "12345");
    EXPECT_FALSE(KB_CopyFile(p(u"none").c_str(), p(u"dst2").c_str()));

    readOnly(u"src");
    // The read-only mark on the source does not stop a move.
    EXPECT_TRUE(KB_MoveFile(p(u"src").c_str(), p(u"moved").c_str()));
    EXPECT_FALSE(fs::exists(n(u"src")));
    EXPECT_EQ(TempInstall::readFile(n(u"moved")), "12345");
    EXPECT_FALSE(KB_MoveFile(p(u"none").c_str(), p(u"x").c_str()));

    EXPECT_EQ(KB_GetFileSize(p(u"moved").c_str()), 5);
    touch(u"empty", "");
    EXPECT_EQ(KB_GetFileSize(p(u"empty").c_str()), 0);
    EXPECT_EQ(KB_GetFileSize(p(u"none").c_str()), 0);
    // Zero is the answer for an empty file, a missing file and a folder alike, so a caller cannot
    // tell them apart by size.
    EXPECT_EQ(KB_GetFileSize(p(u"Log").c_str()), 0);
}

TEST_F(FilesKbTest, FileListHoldsFullPathsOfFilesOnly) {
    touch(u"U\\01.udf");
    touch(u"U\\02.udf");
    touch(u"U\\00.txt");
    // This folder's name matches the pattern, so it shows that folders are left out by kind and
    // not by name.
    fs::create_directories(n(u"U\\dir.udf"));
    KBStringArray files{u"stale"};
    EXPECT_TRUE(KB_GetFileListInDirectory(&files, p(u"U").c_str(), u"*.udf"));
    EXPECT_EQ(files, (KBStringArray{p(u"U\\01.udf"), p(u"U\\02.udf")}));
    // No match is a success with an emptied list; a missing folder is what makes the call fail.
    // KB_DeleteFilesInDirectory answers differently when nothing matches.
    EXPECT_TRUE(KB_GetFileListInDirectory(&files, p(u"U").c_str(), u"*.zip"));
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(KB_GetFileListInDirectory(&files, p(u"None").c_str(), u"*"));
}
