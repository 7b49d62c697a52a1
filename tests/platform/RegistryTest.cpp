// The SQLite hive: a tree of keys with typed values, names without case, enumeration in
// creation order, one transaction per call, safe across threads, and failure results
// (never a crash) when the hive file is unusable.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/Registry.h"
#include "support/TempInstall.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Runs the registry calls against real hive files and checks both the result codes and what can be
// read back afterwards. The helpers create a key under HKEY_LOCAL_MACHINE, store a DWORD and list
// value names; the tests combine them with direct calls for opening, querying and deleting.
// Handles are closed by the test that opened them. Some tests also switch the hive path, the file
// mode or the process file-size limit, and these have to be put back in a set order for the later
// steps to work.
HKEY Create(const char16_t* path) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, &k), ERROR_SUCCESS);
    return k;
}

// Hands the result code back instead of checking it, because some callers expect a refusal such as
// ERROR_ACCESS_DENIED or ERROR_KEY_DELETED.
LONG SetDword(HKEY k, const char16_t* name, DWORD v) {
    return RegSetValueEx(k, name, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
}

// Asks for index 0, 1, 2 and so on until a call does not succeed, so the result has the hive's own
// enumeration order.
std::vector<std::u16string> ValueNames(HKEY k) {
    std::vector<std::u16string> out;
    for (DWORD i = 0;; ++i) {
        char16_t name[64];
        // Goes in as the capacity and comes back as the name's length, so it must be set again for
        // each index.
        DWORD len = 64;
        if (RegEnumValue(k, i, name, &len, nullptr) != ERROR_SUCCESS) break;
        out.emplace_back(name, len);
    }
    return out;
}

}  // namespace

using RegistryTest = InstallTest;

TEST_F(RegistryTest, KeysFormATreeWithCaseInsensitiveNames) {
    HKEY k = Create(u"\\SOFTWARE\\Kestrun\\Orvek\\Options");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    HKEY o = nullptr;
    // Neither the missing leading backslash nor the different case matters for finding the key.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"software\\KESTRUN\\orvek", false, &o), ERROR_SUCCESS);
    char16_t name[32];
    DWORD len = 32;
    ASSERT_EQ(RegEnumKeyEx(o, 0, name, &len), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name, len), u"Options");  // the name keeps its first spelling
    len = 32;
    EXPECT_EQ(RegEnumKeyEx(o, 1, name, &len), ERROR_NO_MORE_ITEMS);
    // "Options" has 7 characters, so room for 3 is too little.
    len = 3;
    EXPECT_EQ(RegEnumKeyEx(o, 0, name, &len), ERROR_MORE_DATA);

    // An opened key serves as a root too.
    HKEY sub = nullptr;
    EXPECT_EQ(RegOpenKeyEx(o, u"OPTIONS", false, &sub), ERROR_SUCCESS);
    RegCloseKey(sub);
    RegCloseKey(o);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Nope", false, &o), ERROR_FILE_NOT_FOUND);
    // The variable still held the closed handle before the call, so this shows that a failed open
    // clears it.
    EXPECT_EQ(o, nullptr);
    // The same path exists under the other root only; the two trees are separate.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"\\SOFTWARE\\Kestrun", false, &o), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, TypedValuesSizesAndOrder) {
    HKEY k = Create(u"\\T");
    EXPECT_EQ(SetDword(k, u"b", 7), ERROR_SUCCESS);
    const char16_t text[] = u"가나";
    // The size is in bytes and includes the terminator: two characters and the zero make 3 units,
    // or 6 bytes.
    EXPECT_EQ(RegSetValueEx(k, u"a", REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(k, u"c", REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(k, u"B", 8), ERROR_SUCCESS);  // same value, other case: updated in place
    // Creation order, not alphabetical order; writing B changed b and added no fourth name.
    EXPECT_EQ(ValueNames(k), (std::vector<std::u16string>{u"b", u"a", u"c"}));

    DWORD type = 0, size = 0;
    // Without a buffer the call only reports the type and the size.
    EXPECT_EQ(RegQueryValueEx(k, u"A", &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, sizeof text);
    BYTE small[4];
    size = sizeof small;
    // Four bytes cannot hold the 6 stored ones; the size comes back as what is needed, so a caller
    // can retry with a larger buffer.
    EXPECT_EQ(RegQueryValueEx(k, u"a", &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof text);
    DWORD v = 0;
    size = 4;
    EXPECT_EQ(RegQueryValueEx(k, u"b", &type, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
    EXPECT_EQ(v, 8u);
    EXPECT_EQ(type, REG_DWORD);
    size = 4;
    // A value of zero length still exists: the query succeeds with size 0, unlike the missing name
    // below.
    EXPECT_EQ(RegQueryValueEx(k, u"c", &type, small, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(RegQueryValueEx(k, u"zz", &type, small, &size), ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(RegDeleteValue(k, u"A"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(k, u"a"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ValueNames(k), (std::vector<std::u16string>{u"b", u"c"}));
    RegCloseKey(k);

    // A key opened for reading cannot be written.
    HKEY r = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"\\T", false, &r), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(r, u"x", 1), ERROR_ACCESS_DENIED);
    RegCloseKey(r);
}

TEST_F(RegistryTest, DeletingAKeyTakesEverythingBelowButNotTheRoots) {
    RegCloseKey(Create(u"\\A\\B\\C"));
    HKEY b = nullptr;
    // This handle stays open across the deletion below, to show what it answers once its key is
    // gone.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"\\A\\B", true, &b), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(b, u"v", 1), ERROR_SUCCESS);
    RegCloseKey(Create(u"\\A\\Other"));
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"\\a\\b"), ERROR_SUCCESS);
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"\\A\\B\\C", false, &k), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"\\A\\Other", false, &k), ERROR_SUCCESS);
    RegCloseKey(k);
    // The handle of the deleted key no longer works.
    EXPECT_EQ(SetDword(b, u"v", 2), ERROR_KEY_DELETED);
    RegCloseKey(b);
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"\\A\\B"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u""), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, HivePathOrder) {
    std::string fromTest = HivePath();
    EXPECT_EQ(fromTest, install.nativeRoot() + "/registry.db");
    SetHivePath("");
    setenv("ORVEK_REGISTRY", "/tmp/elsewhere.db", 1);
    EXPECT_EQ(HivePath(), "/tmp/elsewhere.db");
    unsetenv("ORVEK_REGISTRY");
    EXPECT_EQ(HivePath(), install.nativeRoot() + "/registry.db");  // beside the executable
    SetHivePath(fromTest);
    RegCloseKey(Create(u"\\K"));
    EXPECT_TRUE(fs::exists(fromTest));
}

TEST_F(RegistryTest, UnusableHiveFilesFailEveryCall) {
    RegCloseKey(Create(u"\\K"));
    std::string bad = install.nativeRoot() + "/bad.db";
    // A run of z bytes has no SQLite header, so the file exists but cannot be opened as a
    // database.
    TempInstall::writeFile(bad, std::string(4096, 'z'));
    std::string missingFolder = install.nativeRoot() + "/no/such/folder/registry.db";
    for (const std::string& path : {bad, missingFolder}) {
        SCOPED_TRACE(path);
        SetHivePath(path);
        HKEY k = nullptr;
        EXPECT_NE(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"\\K", &k), ERROR_SUCCESS);
        EXPECT_NE(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"\\K", false, &k), ERROR_SUCCESS);
        EXPECT_NE(RegDeleteKey(HKEY_LOCAL_MACHINE, u"\\K"), ERROR_SUCCESS);
    }
    // Failing must leave no trace: the foreign file keeps its bytes, and the missing folders are
    // not created.
    EXPECT_EQ(TempInstall::readFile(bad), std::string(4096, 'z'));
    EXPECT_FALSE(fs::exists(install.nativeRoot() + "/no"));

    // A write-protected hive can be read but not changed.
    std::string good = install.nativeRoot() + "/registry.db";
    SetHivePath(good);
    HKEY k = Create(u"\\K");
    EXPECT_EQ(SetDword(k, u"v", 5), ERROR_SUCCESS);
    RegCloseKey(k);
    // Move this thread's connection to another hive, protect the file, come back.
    SetHivePath(install.nativeRoot() + "/other.db");
    RegCloseKey(Create(u"\\X"));
    SetHivePath(good);
    ASSERT_EQ(::chmod(good.c_str(), 0444), 0);
    // SQLite keeps its write-ahead log and shared memory in these side files. With them removed,
    // the 5 read below has to come from the protected main file. fs::remove just returns false if
    // a file is already gone.
    fs::remove(good + "-wal");
    fs::remove(good + "-shm");
    k = nullptr;
    EXPECT_NE(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"\\K2", &k), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"\\K", false, &k), ERROR_SUCCESS);
    DWORD v = 0, size = 4, type = 0;
    EXPECT_EQ(RegQueryValueEx(k, u"v", &type, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
    EXPECT_EQ(v, 5u);
    RegCloseKey(k);
    ::chmod(good.c_str(), 0644);
}

// The writer counts up from 1 to 300 in separate calls while the reader opens, queries and closes
// the key over and over. Neither side may fail because the other is busy, and the reader may skip
// numbers but not see a lower one after a higher one.
TEST_F(RegistryTest, WorkerReadsWhileTheUiThreadWrites) {
    HKEY k = Create(u"\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo");
    ASSERT_EQ(SetDword(k, u"CurRound", 0), ERROR_SUCCESS);
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0}, reads{0};
    std::atomic<DWORD> lastSeen{0};
    std::thread reader([&] {
        while (!stop.load()) {
            HKEY r = nullptr;
            if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo", false, &r) !=
                ERROR_SUCCESS) {
                ++failures;
                continue;
            }
            DWORD v = 0, size = 4, type = 0;
            // Only this thread touches lastSeen while the loop runs, so comparing first and
            // storing afterwards needs no combined atomic step.
            if (RegQueryValueEx(r, u"CurRound", &type, reinterpret_cast<BYTE*>(&v), &size) != ERROR_SUCCESS) ++failures;
            else if (v < lastSeen.load()) ++failures;  // values never go back
            else lastSeen = v;
            RegCloseKey(r);
            ++reads;
        }
    });
    for (DWORD i = 1; i <= 300; ++i) ASSERT_EQ(SetDword(k, u"CurRound", i), ERROR_SUCCESS);
    while (reads.load() < 50) std::this_thread::yield();
    stop = true;
    // The reader uses the atomics of this function by reference, so it must have ended before they
    // go out of scope.
    reader.join();
    RegCloseKey(k);
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(RegistryTest, FullDiskFailsTheWriteAndKeepsTheHive) {
    HKEY k = Create(u"\\K");
    ASSERT_EQ(SetDword(k, u"kept", 42), ERROR_SUCCESS);
    // The file-size limit stands in for a full disk: writes beyond it fail with EFBIG.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Passing the limit raises SIGXFSZ, which by default ends the process; with the signal ignored
    // the write returns an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be set
    // again without privileges.
    tight.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    // 256 KiB is four times the limit, so the value cannot fit however small the hive is.
    std::vector<BYTE> big(256 * 1024, 0xAB);
    LONG rc = RegSetValueEx(k, u"big", REG_BINARY, big.data(), static_cast<DWORD>(big.size()));
    // The limit is lifted before the signal handler returns and before anything is checked, so the
    // test's own output cannot run into it.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(rc, ERROR_SUCCESS);

    DWORD v = 0, size = 4, type = 0;
    EXPECT_EQ(RegQueryValueEx(k, u"kept", &type, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
    EXPECT_EQ(v, 42u);
    size = 0;
    EXPECT_EQ(RegQueryValueEx(k, u"big", &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SetDword(k, u"after", 1), ERROR_SUCCESS);  // usable again once there is room
    RegCloseKey(k);
}
