// Log lines: the level mask, the UTC stamp, UTF-8 text, append mode, no folder creation,
// and the formatter behind every line.
#include <gtest/gtest.h>

#include <filesystem>

#include "KRCBL.h"
#include "base/Globals.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "support/TempInstall.h"

namespace fs = std::filesystem;

// Writes log lines and reads the log file back to compare it byte for byte. The clock is fixed
// before each test, since otherwise the stamp in every line would change from run to run. Lines
// are appended, so tests that loop over cases clear the log first and then see just their own
// line. The formatter has no entry of its own here and is tested through KB_PrintLog.
class LogTest : public InstallTest {
protected:
    void SetUp() override { platform::SetFixedNow(1255786200); }  // 2009-10-17 13:30:00 UTC
    std::u16string logPath() const { return g_logSettings.logFilePath; }
};

TEST_F(LogTest, LevelMaskDecidesWhatIsWritten) {
    struct Case {
        unsigned message, current;
        bool written;
    } cases[] = {
        {1, 0, false}, {2, 0, false}, {1, 1, true}, {2, 1, false},
        {1, 2, false}, {2, 2, true},  {1, 3, true}, {2, 3, true},
    };
    // A line is written when message and current level share a bit: 2 against 1 shares none, 2
    // against 3 does.
    for (const Case& c : cases) {
        install.clearLog();
        // The result is 1 for a filtered line too, so it means "no error" and not "written".
        EXPECT_EQ(KB_PrintLogEx(c.message, c.current, logPath().c_str(), u"line"), 1);
        EXPECT_EQ(!install.readLog().empty(), c.written) << c.message << "/" << c.current;
    }
}

TEST_F(LogTest, LineFormatStampAndAppend) {
    // The logger adds its own line end after the one in the format, hence the blank line in the
    // expected text.
    EXPECT_EQ(KB_PrintLogEx(1, 3, logPath().c_str(), u"에러 %s[%d]\n", u"값", 7), 1);
    EXPECT_EQ(KB_PrintLog(logPath().c_str(), u"second"), 1);
    EXPECT_EQ(install.readLog(),
              "[2009/10/17 13:30:00] \xEC\x97\x90\xEB\x9F\xAC \xEA\xB0\x92[7]\n\n"
              "[2009/10/17 13:30:00] second\n");
}

TEST_F(LogTest, TheStampIsUtcNotLocalTime) {
    setenv("TZ", "Asia/Seoul", 1);
    // tzset() makes the C library take up the changed variable. The zone is put back below so that
    // later tests do not run in Seoul time.
    tzset();
    platform::SetFixedNow(1255794000);  // 15:40 UTC, 00:40 the next day in Seoul
    KB_PrintLog(logPath().c_str(), u"x");
    unsetenv("TZ");
    tzset();
    EXPECT_EQ(install.readLog(), "[2009/10/17 15:40:00] x\n");
}

TEST_F(LogTest, MissingFolderFailsAndIsNotCreated) {
    std::u16string path = install.devicePath(u"NoLog\\Orvek.log");
    EXPECT_EQ(KB_PrintLogEx(1, 1, path.c_str(), u"x"), 0);
    EXPECT_EQ(KB_PrintLog(path.c_str(), u"x"), 0);
    EXPECT_EQ(KB_PrintLogEx(1, 2, path.c_str(), u"x"), 1);  // filtered out: never opened
    EXPECT_FALSE(fs::exists(install.nativePath(u"NoLog")));
}

TEST_F(LogTest, DebugLogIsNamedAfterTheExecutableWithoutStamp) {
    platform::SetModuleFileNameOverride(install.installPath() + u"Orvek.exe");
    // The log name is the executable's name without ".exe", plus the date and ".txt", in the
    // install folder.
    EXPECT_EQ(KB_DebugLog(u"debug %d", 5), 1);
    EXPECT_EQ(TempInstall::readFile(install.nativePath(u"Orvek.20091017.txt")), "debug 5\n");
}

TEST_F(LogTest, Formatter) {
    struct Case {
        const char16_t* format;
        std::function<void(const char16_t*)> call;
        std::string text;
    };
    auto path = logPath();
    // Binds the arguments by value and leaves the format open, so each case can be stored now and
    // run later in the loop.
    auto p = [&](auto... args) { return [=](const char16_t* f) { KB_PrintLog(path.c_str(), f, args...); }; };
    // Some rows fix less obvious rules. "%.2s" counts characters, not UTF-8 bytes, so two Hangul
    // letters give six bytes. "%ld" takes a 32-bit argument, as long has that size on Windows. A
    // null text prints as "(null)", and the unknown "%q" is written out unchanged.
    std::vector<Case> cases = {
        {u"plain", p(), "plain"},
        {u"%s|%5s|%-5s|%.2s", p(u"ab", u"ab", u"ab", u"한글텍스트"), "ab|   ab|ab   |\xED\x95\x9C\xEA\xB8\x80"},
        {u"%s", p(static_cast<const char16_t*>(nullptr)), "(null)"},
        {u"%d %i %d", p(-5, 42, 2147483647), "-5 42 2147483647"},
        {u"%04d|%-4d|%+d|% d", p(7, 7, 7, 7), "0007|7   |+7| 7"},
        {u"%u %x %X %#x %o", p(4294967295u, 255u, 255u, 255u, 8u), "4294967295 ff FF 0xff 10"},
        {u"%ld %lu %hd %lx", p(12, 13u, 14, 15u), "12 13 14 f"},
        {u"%lld", p(-9000000000LL), "-9000000000"},
        {u"%c%c", p(u'A', u'가'), "A\xEA\xB0\x80"},
        {u"%f %.2f %8.3f %e", p(1.5, 2.345, 3.14159, 1000.0), "1.500000 2.35    3.142 1.000000e+03"},
        {u"%*d|%.*s", p(4, 9, 1, u"xyz"), "   9|x"},
        {u"100%% %q", p(), "100% %q"},
        {u"%02d/%02d %s", p(3, 4, u"end"), "03/04 end"},
    };
    for (const Case& c : cases) {
        install.clearLog();
        c.call(c.format);
        std::string line = install.readLog();
        const std::string stamp = "[2009/10/17 13:30:00] ";
        // Has to stop the test on a mismatch, because substr() below throws when the line is
        // shorter than the stamp.
        ASSERT_EQ(line.compare(0, stamp.size(), stamp), 0);
        EXPECT_EQ(line.substr(stamp.size()), c.text + "\n");
    }
}
