// The settings tree at start-up: defaults in their order, the SetupMode rules, the
// version values, the log settings and the shared failure lines.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/Startup.h"
#include "base/Settings.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

// Runs the start-up path against a temporary install and compares what it leaves in the hive, the
// globals and the log. The fixture's start() wraps the headless start-up and keeps its error text,
// while Dump turns a key into lines that can be compared in one go. The tests steer the outcome
// through state shared by the whole process: the hive path, the fixed clock, the module file name,
// TZ and the file-size limit. Each of these therefore has to be set before the call that is meant
// to see it. Hive failures are judged by the message of the start, failing steps and accessors by
// their log lines.
const HKEY LM = HKEY_LOCAL_MACHINE;

// "NAME=value" of every value of a key, in enumeration order.
std::vector<std::string> Dump(const char16_t* key) {
    std::vector<std::string> out;
    KBStringArray names;
    // A key that cannot be enumerated gives an empty list, so a test expecting values fails on the
    // comparison.
    if (!KB_RegEnumValue(LM, key, &names)) return out;
    for (const std::u16string& name : names) {
        HKEY k = nullptr;
        platform::RegOpenKeyEx(LM, key, false, &k);
        DWORD type = 0, size = 0;
        // Asks for the type alone, without a data buffer; the value is then fetched with the
        // getter that fits the type. Whatever is not REG_DWORD is printed as quoted text.
        platform::RegQueryValueEx(k, name.c_str(), &type, nullptr, &size);
        platform::RegCloseKey(k);
        std::string line = platform::ToUtf8(name) + "=";
        if (type == REG_DWORD) {
            DWORD v = 0;
            KB_GetRegDW(LM, key, name.c_str(), &v);
            line += std::to_string(v);
        } else {
            // Zero-filled, so a getter that writes nothing still gives a well-formed line with
            // empty quotes.
            WCHAR buf[513] = {};
            KB_GetRegSZ(LM, key, name.c_str(), buf);
            line += "\"" + platform::ToUtf8(buf) + "\"";
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace

class SettingsTest : public InstallTest {
protected:
    // Stores the text after a success as well, so lastError belongs to the latest call and an old
    // message cannot be mistaken for a new one.
    bool start() {
        std::u16string error;
        bool ok = RunHeadlessStartup(&error);
        lastError = error;
        return ok;
    }
    std::u16string lastError;
};

TEST_F(SettingsTest, FreshStartWritesEveryDefaultInOrder) {
    ASSERT_TRUE(start());
    // The local string hides the fixture member of the same name, even inside its own initialiser,
    // hence this->install here and further down.
    const std::string install = platform::ToUtf8(this->install.installPath());
    // Comparing whole vectors checks order and completeness together: a swapped pair, an extra
    // value or a missing one fails just like a wrong number.
    EXPECT_EQ(Dump(setting::kRootKey),
              (std::vector<std::string>{"SetupMode=1", "ProductName=\"Orvek\"", "OVVer=\"1.0.1.0\"",
                                        "BLVer=\"0.4.1.0\"", "XLVer=\"0.4.1.0\"", "InstallPath=\"" + install + "\""}));
    EXPECT_EQ(Dump(setting::kOptionsKey), (std::vector<std::string>{"NoPrtCNG=0"}));
    EXPECT_EQ(Dump(setting::kLogKey), (std::vector<std::string>{"LogLvl=0", "LogSZ=2048", "LogSaveDate=3"}));
    EXPECT_EQ(Dump(setting::kFilterKey),
              (std::vector<std::string>{"00=1", "01=1", "02=1", "03=1", "04=1", "05=1", "06=1", "07=1", "08=1"}));
    EXPECT_EQ(Dump(setting::kFilterRangeKey),
              (std::vector<std::string>{"00_Min=30", "00_Max=30", "01_Min=1", "01_Max=2", "02_Min=3", "02_Max=3",
                                        "03_Min=2", "03_Max=2", "04_Min=6", "04_Max=6", "05_Min=1", "05_Max=2",
                                        "06_Min=1", "06_Max=1", "07_Min=5", "07_Max=5", "08_Min=1", "08_Max=1"}));
    // The default round 359 is expected again in SetupModeRules, in the hive failure test and in
    // the CLI tests, so a new default has to be changed in all of them.
    EXPECT_EQ(Dump(setting::kLottoInfoKey),
              (std::vector<std::string>{"CurRound=359", "CurLottoNumber=\"01,10,19,20,24,40,23\"",
                                        "CurLotteryDate=\"2009년 10월 17일\"", "LotteryTime=\"20:45\"",
                                        "LuckyNumber=\"\"", "LstRndLN=358"}));
    EXPECT_EQ(Dump(setting::kUpdateKey), (std::vector<std::string>{"UpdateServer=0", "UpdateMethod=1", "NextUpdateDate=\"\""}));
    KBStringArray keys;
    KB_RegEnumKey(LM, setting::kRootKey, &keys);
    // Only direct children are listed. Log and Filter lie below Options and do not appear here.
    EXPECT_EQ(keys, (KBStringArray{u"Options", u"LottoInfo", u"Update"}));

    EXPECT_EQ(std::u16string(g_appGlobals.installPath), this->install.installPath());
    EXPECT_EQ(g_appGlobals.updateState, UpdateIdle);
    // "LogLvl" could not be read before the tree existed: nothing logged, no Log folder.
    EXPECT_EQ(g_logSettings.level, 0u);
}

TEST_F(SettingsTest, SetupModeRules) {
    // prepare alters a tree that is already set up; defaultsWritten says whether the next start
    // must lay the defaults over the user's values or leave those alone.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool defaultsWritten;
    } cases[] = {
        {"mode 1 with the root key", [] {}, false},
        {"mode 2 set from outside", [] { KB_SetRegDW(LM, setting::kRootKey, u"SetupMode", 2); }, true},
        {"root key without SetupMode", [] { KB_DeleteRegValue(LM, setting::kRootKey, u"SetupMode"); }, true},
        {"no root key", [] { KB_DeleteRegKey(LM, setting::kRootKey); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes sure there is a tree to alter. The writes below set the same values in every case,
        // so nothing depends on what the case before left.
        ASSERT_TRUE(start());
        // The user's state, and stale version values.
        KB_SetRegDW(LM, setting::kLottoInfoKey, u"CurRound", 1000);
        KB_SetRegSZ(LM, setting::kLottoInfoKey, u"LuckyNumber", u"01,02,03,04,05,06");
        KB_SetRegDW(LM, setting::kFilterKey, u"03", 0);
        KB_SetRegSZ(LM, setting::kRootKey, u"OVVer", u"0.9");
        KB_SetRegSZ(LM, setting::kRootKey, u"InstallPath", u"\\Old\\Place\\");
        // Runs after the user's values are stored. Done earlier, those writes could bring back the
        // root key that the last case removes.
        c.prepare();
        ASSERT_TRUE(start());
        // None of these seeds is an accepted result: 0 is neither 359 nor 1000, 9 is neither 0 nor
        // 1, and mode must be 1. A read that fails therefore cannot pass unnoticed.
        DWORD round = 0, filter = 9, mode = 0;
        KB_GetRegDW(LM, setting::kLottoInfoKey, u"CurRound", &round);
        KB_GetRegDW(LM, setting::kFilterKey, u"03", &filter);
        KB_GetRegDW(LM, setting::kRootKey, u"SetupMode", &mode);
        EXPECT_EQ(round, c.defaultsWritten ? 359u : 1000u);
        EXPECT_EQ(filter, c.defaultsWritten ? 1u : 0u);
        EXPECT_EQ(ReadRegText(setting::kLottoInfoKey, u"LuckyNumber"), c.defaultsWritten ? u"" : u"01,02,03,04,05,06");
        // Every start ends in mode 1, also one that began in mode 2 or without a mode. Otherwise
        // the next start would write the defaults over the user's values again.
        EXPECT_EQ(mode, 1u);
        // Version values and the install folder are always refreshed.
        EXPECT_EQ(ReadRegText(setting::kRootKey, u"OVVer"), u"1.0.1.0");
        EXPECT_EQ(ReadRegText(setting::kRootKey, u"InstallPath"), install.installPath());
    }
}

TEST_F(SettingsTest, ReadSetupModeFallsBackToTwo) {
    // No start has run in this test, so there is no SetupMode yet; the fallback is the mode in
    // which a start writes the defaults.
    EXPECT_EQ(ReadSetupMode(), 2);
    KB_SetRegDW(LM, setting::kRootKey, u"SetupMode", 1);
    EXPECT_EQ(ReadSetupMode(), 1);
    // The text replaces the number stored above. A value of the wrong type counts as a missing
    // one, so the answer goes from 1 back to 2.
    KB_SetRegSZ(LM, setting::kRootKey, u"SetupMode", u"not a number of four bytes");
    EXPECT_EQ(ReadSetupMode(), 2);
}

TEST_F(SettingsTest, LogSettingsFileNameLevelAndFolder) {
    platform::SetFixedNow(1255705200);  // 2009-10-16 15:00 UTC
    setenv("TZ", "Asia/Seoul", 1);      // 2009-10-17 00:00 local: the local day names the file
    tzset();
    // With the folder gone beforehand, its absence at level 0 and its presence at level 3 can only
    // be the doing of LoadLogSettings.
    fs::remove_all(install.nativePath(u"Log"));

    LogSettings s{};
    ASSERT_TRUE(LoadLogSettings(s));
    EXPECT_EQ(std::u16string(s.logFilePath), install.installPath() + u"Log\\Orvek.20091017.log");
    EXPECT_EQ(s.level, 0u);
    EXPECT_FALSE(fs::exists(install.nativePath(u"Log")));  // level 0: no folder

    KB_SetRegDW(LM, setting::kLogKey, u"LogLvl", 3);
    ASSERT_TRUE(LoadLogSettings(s));
    EXPECT_EQ(s.level, 3u);
    EXPECT_TRUE(fs::is_directory(install.nativePath(u"Log")));
    // TZ belongs to the process, and tzset makes the C library read it again; without both calls
    // later tests would go on in Seoul time.
    unsetenv("TZ");
    tzset();

    platform::SetModuleFileNameOverride(u"");
    platform::SetModuleFileNameOverride(u"nofolder");  // no backslash: no install folder
    LogSettings t{};
    EXPECT_FALSE(LoadLogSettings(t));
    AppGlobals g{};
    EXPECT_FALSE(LoadAppGlobals(g));
    // Without an install folder the start fails before it gets to the hive message: the text is
    // the general one, not the registry one that the broken hive tests expect.
    std::u16string error;
    EXPECT_FALSE(RunHeadlessStartup(&error));
    EXPECT_EQ(error, u"초기화 작업에 실패했습니다.");
}

TEST_F(SettingsTest, StartupProgressLinesWithUtcStamp) {
    ASSERT_TRUE(start());
    // The level can only be stored once the first start has built the tree, and it is the second
    // start that reads it. That is why the test starts twice.
    KB_SetRegDW(LM, setting::kLogKey, u"LogLvl", 2);
    platform::SetFixedNow(1255786200);  // 2009-10-17 13:30:00 UTC
    ASSERT_TRUE(start());
    ASSERT_EQ(g_logSettings.level, 2u);
    std::string log = TempInstall::readFile(platform::ToNativePath(g_logSettings.logFilePath));
    // The first start left SetupMode at 1, so the second logs mode 1 and the update step but no
    // writing of defaults. Each entry ends with an empty line, and the comparison is exact, so an
    // additional line would fail too.
    EXPECT_EQ(log,
              "[2009/10/17 13:30:00] 레지스트리 초기설정 처리를 개시합니다.설정모드[1]\n\n"
              "[2009/10/17 13:30:00] 레지스트리 초기설정을 업데이트 합니다.\n\n"
              "[2009/10/17 13:30:00] 레지스트리 초기설정 처리가 정상적으로 종료되었습니다.\n\n");
}

TEST_F(SettingsTest, AccessorsLogTheSharedFailureLines) {
    platform::SetFixedNow(1255786200);
    // A missing value gives the caller's fallback and one log line naming the value; the fallback
    // itself is not stored, as the write below is what makes CurRound 360.
    EXPECT_EQ(ReadRegDword(setting::kLottoInfoKey, u"CurRound", 359), 359u);
    EXPECT_EQ(ReadRegText(setting::kUpdateKey, u"NextUpdateDate", u"none"), u"none");
    EXPECT_EQ(install.readLog(),
              "[2009/10/17 13:30:00] 레지스트리 값을 가져오는 중 에러가 발생했습니다.[취득항목:CurRound]\n\n"
              "[2009/10/17 13:30:00] 레지스트리 값을 가져오는 중 에러가 발생했습니다.[취득항목:NextUpdateDate]\n\n");
    // Empties the log so that the check after the successful write and read sees only what those
    // two added, which must be nothing.
    install.clearLog();

    EXPECT_TRUE(WriteRegDword(setting::kLottoInfoKey, u"CurRound", 360));
    EXPECT_EQ(ReadRegDword(setting::kLottoInfoKey, u"CurRound", 0), 360u);
    EXPECT_TRUE(install.readLog().empty());

    std::string bad = install.nativeRoot() + "/bad.db";
    // An SQLite file starts with a fixed header text, so 4096 times 'q' is refused as not being a
    // database.
    TempInstall::writeFile(bad, std::string(4096, 'q'));
    platform::SetHivePath(bad);
    EXPECT_FALSE(WriteRegText(setting::kLottoInfoKey, u"CurLotteryDate", u"x"));
    EXPECT_EQ(install.readLog(),
              "[2009/10/17 13:30:00] 레지스트리 설정 중 에러가 발생했습니다.[설정항목:CurLotteryDate]\n\n");
}

TEST_F(SettingsTest, BrokenHiveEndsStartupWithTheRegistryMessage) {
    std::string bad = install.nativeRoot() + "/bad.db";
    TempInstall::writeFile(bad, std::string(4096, 'q'));
    platform::SetHivePath(bad);
    EXPECT_FALSE(start());
    EXPECT_EQ(lastError, u"레지스트리 초기화 작업에 실패했습니다.\n설정 파일이 손상되었습니다: " +
                             platform::FromUtf8(bad) +
                             u"\n이 파일을 지우거나 다른 이름으로 옮긴 뒤 다시 실행하면 기본 설정으로 새로 만듭니다.");
    // A damaged hive is left byte for byte as it was. The message asks the user to delete or move
    // it, so the start must not replace it by itself.
    EXPECT_EQ(TempInstall::readFile(bad), std::string(4096, 'q'));
}

// Each reason the hive cannot be used gets its own line under the start-up message, and
// a hive that only cannot be written still starts for reading.
TEST_F(SettingsTest, HiveFailuresNameTheirCause) {
    const std::string hive = install.nativeRoot() + "/cause.db";
    const std::u16string hiveText = platform::FromUtf8(hive);
    // The first line is common to all causes; each check below adds its own second line.
    const std::u16string head = u"레지스트리 초기화 작업에 실패했습니다.\n";

    // Held by another process longer than the wait, at a start that has to write (a start
    // that finds its values in place writes nothing and is not held up).
    platform::SetHivePath(hive);
    ASSERT_TRUE(start());
    // An outdated version value gives the next start something to refresh, so it has to ask for
    // the write lock held below.
    ASSERT_TRUE(WriteRegText(setting::kProgramVersion, u"0.0"));
    {
        // A second connection plays the other program. BEGIN EXCLUSIVE keeps its lock until the
        // ROLLBACK, whatever the start does meanwhile.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(hive.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
        // Shortens the wait for the lock to 50 ms so that the test does not sit through the long
        // one; the 5000 set at the end of the block serves the starts that follow.
        platform::SetHiveBusyTimeout(50);
        platform::SetHivePath("");
        platform::SetHivePath(hive);
        EXPECT_FALSE(start());
        EXPECT_EQ(lastError, head + u"다른 프로그램이 설정 파일을 사용중입니다. 잠시 후 다시 실행하십시오.");
        // Frees the hive for the next start, which can then refresh the outdated version. Only
        // after that does the write-protected start find nothing left to write.
        sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        platform::SetHiveBusyTimeout(5000);
    }

    // Write-protected with its settings in place: starts, reads, and every write names why.
    ASSERT_TRUE(start());
    ::chmod(hive.c_str(), 0444);
    platform::SetHivePath("");
    platform::SetHivePath(hive);
    EXPECT_TRUE(start()) << platform::ToUtf8(lastError);
    EXPECT_TRUE(platform::HiveIsReadOnly());
    DWORD round = 0;
    EXPECT_TRUE(KB_GetRegDW(LM, setting::kLottoInfoKey, u"CurRound", &round));
    EXPECT_EQ(round, 359u);
    // Forgets earlier faults, so the ReadOnly found below must come from this one write.
    platform::ClearHiveFault();
    EXPECT_FALSE(WriteRegDword(setting::kLottoInfoKey, u"CurRound", 360));
    EXPECT_EQ(platform::LastHiveFault(), platform::HiveFault::ReadOnly);
    EXPECT_EQ(RegistryFailureText(), head + u"설정 파일에 쓸 수 없습니다(읽기 전용): " + hiveText);
    ::chmod(hive.c_str(), 0644);

    // A folder where the file should be.
    const std::string folder = install.nativeRoot() + "/folder.db";
    // SQLite cannot open a directory as a database, which gives the "cannot be opened" text and
    // not the one for a damaged file.
    fs::create_directories(folder);
    platform::SetHivePath(folder);
    EXPECT_FALSE(start());
    EXPECT_EQ(lastError, head + u"설정 파일을 열 수 없습니다: " + platform::FromUtf8(folder));
}

// No room for a new hive: the file-size limit stands in for a full disk.
TEST_F(SettingsTest, FullDiskIsNamedAtStart) {
    const std::string hive = install.nativeRoot() + "/full.db";
    platform::SetHivePath(hive);
    struct sigaction ignore {
    }, old{};
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the start can report.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit tiny = before;
    // Only the soft limit goes down to 0. The hard limit stays, so a process without special
    // rights may raise the soft one again.
    tiny.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &tiny);
    // The result is kept and judged later: the limit holds for every file this process writes, so
    // it has to be lifted before any expectation can leave the test or print.
    bool ok = start();
    // The limit goes back before the signal handler; the other way round, a write in between could
    // end the process.
    setrlimit(RLIMIT_FSIZE, &before);
    sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(lastError,
              u"레지스트리 초기화 작업에 실패했습니다.\n저장 공간이 부족합니다. 공간을 확보한 뒤 다시 실행하십시오.");
}

TEST_F(SettingsTest, FailedInitialisationLogsTheStepThatFailed) {
    platform::SetFixedNow(1255786200);  // 2009-10-17 13:30:00 UTC
    const std::string stamp = "[2009/10/17 13:30:00] ";
    const std::string good = install.nativeRoot() + "/registry.db";

    // Defaults cannot be written: a hive that is not a database.
    std::string junk = install.nativeRoot() + "/junk.db";
    TempInstall::writeFile(junk, std::string(4096, 'q'));
    platform::SetHivePath(junk);
    install.clearLog();
    // Called directly with mode 2, without the rest of the start, so the log holds the lines of
    // this function: the opening, the step that failed with its key, and the closing error.
    EXPECT_FALSE(InitRegistrySettings(2));
    EXPECT_EQ(install.readLog(), stamp + "레지스트리 초기설정 처리를 개시합니다.설정모드[2]\n\n" + stamp +
                                     "레지스트리 키생성 중 에러가 발생했습니다.[키명:\\SOFTWARE\\Kestrun\\Orvek]\n\n" +
                                     stamp + "레지스트리 초기설정 처리 중 에러가 발생했습니다.\n\n");

    // The tree is there but the version values cannot be refreshed: a write-protected hive.
    platform::SetHivePath(good);
    ASSERT_TRUE(WriteRegistryDefaults());
    platform::SetHivePath(install.nativeRoot() + "/other.db");  // let go of the writable connection
    // The answer is not used. The call makes the registry work on other.db before the path returns
    // to the good hive.
    KB_IsRegKeyExist(LM, setting::kRootKey);
    platform::SetHivePath(good);
    ASSERT_EQ(::chmod(good.c_str(), 0444), 0);
    // The side files of SQLite's write-ahead log. They go only after the connection has moved
    // away, as deleting them under an open one could lose data.
    fs::remove(good + "-wal");
    fs::remove(good + "-shm");
    install.clearLog();
    EXPECT_FALSE(InitRegistrySettings(ReadSetupMode()));
    // Writing the defaults left SetupMode at 1, so this run goes straight to the refresh. It gives
    // up at InstallPath: one value is named, then the closing line follows.
    EXPECT_EQ(install.readLog(), stamp + "레지스트리 초기설정 처리를 개시합니다.설정모드[1]\n\n" + stamp +
                                     "레지스트리 초기설정을 업데이트 합니다.\n\n" + stamp +
                                     "레지스트리 설정 중 에러가 발생했습니다.[설정항목:InstallPath]\n\n" + stamp +
                                     "레지스트리 초기설정 업데이트 중 에러가 발생했습니다.\n\n");
    ::chmod(good.c_str(), 0644);
}
