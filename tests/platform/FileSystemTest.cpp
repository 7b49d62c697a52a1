// The file-system layer: device paths, attributes, the read-only rule, pattern search,
// handles and the atomic replace.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "support/TempInstall.h"

namespace fs = std::filesystem;
using namespace platform;

// Checks the layer that offers Windows-style file calls on top of native files. Callers pass
// UTF-16 device paths with backslashes, which are mapped to UTF-8 native paths, and many failures
// are told apart through GetLastError. The fixture tests work in a temporary install folder and
// prepare or inspect files by their native paths, so the layer is not checked against itself
// alone. Handles and search handles are closed within the test that opened them.
TEST(DevicePath, MapsEveryBackslashBothWays) {
    struct Case {
        std::u16string device;
        std::string native;
    } cases[] = {
        {u"\\a\\b\\c.txt", "/a/b/c.txt"},
        {u"\\", "/"},
        {u"rel\\x", "rel/x"},
        {u"\\데이터\\파일.udf", "/\xEB\x8D\xB0\xEC\x9D\xB4\xED\x84\xB0/\xED\x8C\x8C\xEC\x9D\xBC.udf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToNativePath(c.device), c.native);
        EXPECT_EQ(FromNativePath(c.native), c.device);
    }
}

TEST(ModuleFileName, RealExecutableUnlessOverridden) {
    std::u16string real = GetModuleFileName();
    ASSERT_FALSE(real.empty());
    EXPECT_EQ(real[0], u'\\');
    EXPECT_TRUE(fs::exists(ToNativePath(real)));
    // The override is returned as given, whether or not such a file exists.
    SetModuleFileNameOverride(u"\\x\\y\\Orvek");
    EXPECT_EQ(GetModuleFileName(), u"\\x\\y\\Orvek");
    // An empty override switches back to the real executable, which also keeps this test from
    // affecting later ones.
    SetModuleFileNameOverride(u"");
    EXPECT_EQ(GetModuleFileName(), real);
}

class FileSystemTest : public InstallTest {
protected:
    // The string is returned by value, so a pointer from p(...).c_str() lasts only until the end
    // of the full expression. That suffices for a call argument but not for a stored pointer.
    std::u16string p(std::u16string_view rel) { return install.devicePath(rel); }
    // Writes by native path, past the layer under test, so a fault in CreateFile or WriteFile
    // cannot spoil the preparation.
    void touch(std::u16string_view rel, std::string_view bytes = "x") {
        TempInstall::writeFile(install.nativePath(rel), bytes);
    }
};

TEST_F(FileSystemTest, AttributesAndReadOnlyThroughTheFileMode) {
    touch(u"f.txt");
    fs::create_directories(install.nativePath(u"d"));
    EXPECT_EQ(GetFileAttributes(p(u"f.txt").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributes(p(u"d").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes(p(u"missing").c_str()), INVALID_FILE_ATTRIBUTES);

    ASSERT_TRUE(SetFileAttributes(p(u"f.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributes(p(u"f.txt").c_str()), FILE_ATTRIBUTE_READONLY);
    struct stat st {};
    ASSERT_EQ(::stat(install.nativePath(u"f.txt").c_str(), &st), 0);
    // Read-only means that the write bits of owner, group and others are all cleared.
    EXPECT_EQ(st.st_mode & 0222, 0u);

    // Read-only is enforced here even for a process the OS would let write.
    EXPECT_FALSE(DeleteFile(p(u"f.txt").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(CreateFile(p(u"f.txt").c_str(), GENERIC_WRITE, OPEN_EXISTING, 0), INVALID_HANDLE_VALUE);
    touch(u"g.txt");
    // FALSE allows overwriting, so the refusal comes from the read-only target alone.
    EXPECT_FALSE(CopyFile(p(u"g.txt").c_str(), p(u"f.txt").c_str(), FALSE));
    // A rename needs write access to the folder and not to the file it replaces, so the system
    // would let this through. The layer has to check the file mode itself.
    EXPECT_FALSE(ReplaceFileDurably(install.nativePath(u"f.txt"), {{"new", 3}}));
    EXPECT_EQ(TempInstall::readFile(install.nativePath(u"f.txt")), "x");

    // Setting the normal attribute gives the write permission back, without which the delete below
    // would be refused again.
    ASSERT_TRUE(SetFileAttributes(p(u"f.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFile(p(u"f.txt").c_str()));
    EXPECT_FALSE(fs::exists(install.nativePath(u"f.txt")));
}

TEST_F(FileSystemTest, CreateFileDispositions) {
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        // Opening without truncation leaves the old bytes, so "ab" over "old" gives "abd". With
        // truncation only "ab" remains, and a refused open leaves "old" as it was.
        std::string contentAfter;  // after writing "ab"
    } cases[] = {
        {CREATE_NEW, false, true, "ab"},       {CREATE_NEW, true, false, "old"},  {CREATE_ALWAYS, false, true, "ab"},
        {CREATE_ALWAYS, true, true, "ab"},     {OPEN_EXISTING, false, false, ""}, {OPEN_EXISTING, true, true, "abd"},
        {OPEN_ALWAYS, false, true, "ab"},      {OPEN_ALWAYS, true, true, "abd"},  {TRUNCATE_EXISTING, false, false, ""},
        {TRUNCATE_EXISTING, true, true, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << " exists " << c.exists);
        std::string native = install.nativePath(u"c.bin");
        // Each row starts without the file that the previous row may have left.
        fs::remove(native);
        if (c.exists) touch(u"c.bin", "old");
        HANDLE h = CreateFile(p(u"c.bin").c_str(), GENERIC_READ | GENERIC_WRITE, c.disposition, FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
        if (h != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            EXPECT_TRUE(WriteFile(h, "ab", 2, &written));
            EXPECT_EQ(written, 2u);
            EXPECT_TRUE(CloseHandle(h));
        }
        // A missing file counts as empty here, which matches the rows where nothing may be
        // created.
        EXPECT_EQ(fs::exists(native) ? TempInstall::readFile(native) : std::string(), c.contentAfter);
    }
}

TEST_F(FileSystemTest, ReadStopsAtEndAndStaleHandlesAreRefused) {
    touch(u"r.bin", "hello");
    HANDLE h = CreateFile(p(u"r.bin").c_str(), GENERIC_READ, OPEN_EXISTING, 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buf[16] = {};
    // The count starts at a wrong value to show that the call sets it.
    DWORD got = 99;
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &got));
    EXPECT_EQ(got, 5u);
    EXPECT_EQ(std::string(buf, got), "hello");
    // Reading at the end of the file is a success with zero bytes, so a read loop has to stop on
    // the count and not on the result.
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_FALSE(WriteFile(h, "x", 1, &got));  // opened for reading only
    EXPECT_TRUE(CloseHandle(h));
    // A closed handle must be recognised as stale and refused, both here and in the read that
    // follows.
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_FALSE(ReadFile(h, buf, 1, &got));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    // A folder is not a file.
    EXPECT_EQ(CreateFile(install.installPath().substr(0, install.installPath().size() - 1).c_str(), GENERIC_READ,
                         OPEN_EXISTING, 0),
              INVALID_HANDLE_VALUE);
}

TEST_F(FileSystemTest, PatternSearch) {
    for (auto name : {u"a.udf", u"b.UDF", u"ab.udf", u"c.txt", u"noext", u"x.udf.bak"}) touch(name);
    // Folders are found like files, so this one has to appear wherever its name matches.
    fs::create_directories(install.nativePath(u"sub.udf"));
    struct Case {
        std::u16string pattern;
        std::vector<std::u16string> names;
    } cases[] = {
        {u"*.udf", {u"a.udf", u"ab.udf", u"b.UDF", u"sub.udf"}},
        {u"?.udf", {u"a.udf", u"b.UDF"}},
        {u"*", {u"Log", u"a.udf", u"ab.udf", u"b.UDF", u"c.txt", u"noext", u"sub.udf", u"x.udf.bak"}},
        {u"*.*", {u"Log", u"a.udf", u"ab.udf", u"b.UDF", u"c.txt", u"noext", u"sub.udf", u"x.udf.bak"}},
        {u"noext", {u"noext"}},
        {u"*.u?f*", {u"a.udf", u"ab.udf", u"b.UDF", u"sub.udf", u"x.udf.bak"}},
        {u"*.zip", {}},
    };
    // Matching ignores case, so "*.udf" finds b.UDF. As on Windows, "*.*" also finds names without
    // a dot, such as Log and noext.
    for (const Case& c : cases) {
        SCOPED_TRACE(ToNativePath(c.pattern));
        std::vector<std::u16string> got;
        FindData d;
        HANDLE h = FindFirstFile(p(c.pattern).c_str(), &d);
        if (h != INVALID_HANDLE_VALUE) {
            // FindFirstFile has already filled in the first match, so the name is taken before the
            // next one is asked for.
            do got.push_back(d.name);
            while (FindNextFile(h, &d));
            EXPECT_TRUE(FindClose(h));
        } else {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        }
        // The order of entries in a folder is not fixed, so both lists are sorted before they are
        // compared.
        std::sort(got.begin(), got.end());
        std::vector<std::u16string> want = c.names;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
    FindData d;
    HANDLE h = FindFirstFile(p(u"sub*").c_str(), &d);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(d.attributes, FILE_ATTRIBUTE_DIRECTORY);
    FindClose(h);
    EXPECT_EQ(FindFirstFile(p(u"nofolder\\*").c_str(), &d), INVALID_HANDLE_VALUE);
    // A missing folder is reported differently from a folder in which nothing matches.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileSystemTest, DirectoriesCopyAndMove) {
    EXPECT_TRUE(CreateDirectory(p(u"d1").c_str()));
    EXPECT_FALSE(CreateDirectory(p(u"d1").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectory(p(u"x\\y").c_str()));  // one level only
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    touch(u"d1\\a", "data");
    // The folder still holds a file, and only an empty folder can be removed.
    EXPECT_FALSE(RemoveDirectory(p(u"d1").c_str()));
    EXPECT_TRUE(CopyFile(p(u"d1\\a").c_str(), p(u"b").c_str(), TRUE));
    // TRUE forbids overwriting: the first copy created the target, so the same call now fails.
    EXPECT_FALSE(CopyFile(p(u"d1\\a").c_str(), p(u"b").c_str(), TRUE));
    EXPECT_EQ(TempInstall::readFile(install.nativePath(u"b")), "data");
    touch(u"c", "other");
    // This differs from the Windows call of the same name, which refuses an existing target.
    EXPECT_TRUE(MoveFile(p(u"c").c_str(), p(u"b").c_str()));  // replaces the target
    EXPECT_EQ(TempInstall::readFile(install.nativePath(u"b")), "other");
    EXPECT_FALSE(fs::exists(install.nativePath(u"c")));
    EXPECT_TRUE(DeleteFile(p(u"d1\\a").c_str()));
    EXPECT_TRUE(RemoveDirectory(p(u"d1").c_str()));

    std::uint64_t freeBytes = 0, total = 0;
    EXPECT_TRUE(GetDiskFreeSpaceEx(install.installPath().c_str(), &freeBytes, &total));
    EXPECT_GT(total, 0u);
    EXPECT_LE(freeBytes, total);
    EXPECT_FALSE(GetDiskFreeSpaceEx(p(u"missing").c_str(), &freeBytes, &total));
}

TEST_F(FileSystemTest, DurableReplaceKeepsPermissionsAndLeavesNoTraceOnFailure) {
    const std::string h = install.nativePath(u"h.lif");
    touch(u"h.lif", "old");
    ASSERT_EQ(::chmod(h.c_str(), 0640), 0);
    // The content comes as a list of pointer and length pairs that are written one behind the
    // other.
    ASSERT_TRUE(ReplaceFileDurably(h, {{"new ", 4}, {"data", 4}}));
    EXPECT_EQ(TempInstall::readFile(h), "new data");
    struct stat st {};
    ASSERT_EQ(::stat(h.c_str(), &st), 0);
    // The content arrives in a new file that takes the old one's place, so the old permissions
    // have to be carried over to it.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // Failures: no folder, a refusal just before the rename. The old bytes stay.
    EXPECT_FALSE(ReplaceFileDurably(install.nativePath(u"nofolder\\h.lif"), {{"x", 1}}));
    std::string seen;
    ReplaceOptions refuse;
    refuse.newSuffix = ".kst";
    // The callback gets the native path of the new file once its content is complete. Returning
    // false cancels the rename, and the new file has to be removed again.
    refuse.beforeRename = [&](const std::string& fresh) {
        seen = TempInstall::readFile(fresh);
        return false;
    };
    EXPECT_FALSE(ReplaceFileDurably(h, {{"other", 5}}, refuse));
    EXPECT_EQ(seen, "other");
    EXPECT_EQ(TempInstall::readFile(h), "new data");
    size_t entries = 0;
    for (auto& e : fs::directory_iterator(install.nativeRoot())) {
        (void)e;
        ++entries;
    }
    // The count would be 3 if the refused file with the .kst suffix had stayed behind.
    EXPECT_EQ(entries, 2u);  // Log and h.lif, no stray new file

    // Staged for a journaled commit: the new file waits beside the old one.
    ReplaceOptions stage;
    // No rename takes place in this mode, so the caller must finish the replacement or remove the
    // waiting file.
    stage.stageOnly = true;
    ASSERT_TRUE(ReplaceFileDurably(h, {{"staged", 6}}, stage));
    EXPECT_EQ(TempInstall::readFile(h), "new data");
    // No suffix was set in these options, so the default .new applies.
    EXPECT_EQ(TempInstall::readFile(h + ".new"), "staged");
}
