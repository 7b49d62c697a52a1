// Hostile command lines: numbers are plain decimal digits (reg add ... dword also takes
// 0x and hex digits), an empty key is an error, and a refused command line changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "KRCBL.h"
#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

// Runs the command-line program as a separate process in a temporary install and checks how it
// treats bad arguments: exit code, both output streams and what is left on disk. The fixture
// installs the program with the shipped history, and the tests then look into the same hive and
// folders directly. This key is used by the reg add tests; it does not belong to the default tree,
// so its existence shows that a command stored something.
constexpr const char16_t* kTestKey = u"\\SOFTWARE\\Kestrun\\Orvek\\CliTest";

// Gives every test its own install with the program and the shipped history. A failed ASSERT in
// SetUp keeps the test body from running, so a missing program is reported once and not as a
// series of wrong exit codes.
class CliArguments : public InstallTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(std::string(ORVEK_INSTALL_DIR) + "/orvek-cli"));
        install.installShippedHistory();
        install.installCli();
    }
    // Saving a day creates this folder, so its absence shows that no save got through.
    bool DayFilesExist() const { return fs::exists(install.nativePath(u"Data\\User")); }
};

// Every bad number is tried at each place where a command takes one. The list covers signs, blanks
// on either side, trailing letters, empty text, an exponent, a digit from another script and a
// value too long for 64 bits.
TEST_F(CliArguments, NumbersThatAreNotPlainDigitsAreRefusedAndChangeNothing) {
    const char* notNumbers[] = {
        "'+5'", "' 7'", "'7 '", "'-1'", "'5x'", "''", "'1e2'", "'٣'", "'99999999999999999999999'"};
    for (const char* n : notNumbers) {
        SCOPED_TRACE(n);
        // The single quotes inside the text are for the shell: they keep an empty argument or one
        // with a blank together as one argument.
        const std::string arg(n);
        struct Line {
            std::string args, message;
        } lines[] = {
            {"history " + arg, "is not a round number"},
            {"history 1 " + arg, "is not a round number"},
            {"save 2026-03-02 " + arg + " 2 3 4 5 6", "is not a number from 1 to 45"},
            {"save 2026-03-02 1 2 3 4 5 " + arg, "is not a number from 1 to 45"},
            {"verify " + arg + " 2 3 4 5 6", "is not a number from 1 to 45"},
            {"generate " + arg, "is not a number from 1 to 45"},
            {"generate --seed " + arg, "--seed takes one whole number"},
            {"reg add '\\SOFTWARE\\Kestrun\\Orvek\\CliTest' V dword " + arg, "not a 32-bit number"},
            {"stats sum 1 " + arg, "is not a round of the history"},
            {"stats recent " + arg, "is not a round of the history"},
            {"wincheck " + arg, "usage: orvek-cli wincheck"},
            {"rank " + arg + " 1 2 3 4 5 6", "usage: orvek-cli rank"},
            {"rank 359 1 2 3 4 5 " + arg, "is not a number from 1 to 45"},
            {"state 2026-03-02 unused " + arg, "usage: orvek-cli state"},
            {"delete 2026-03-02 " + arg, "usage: orvek-cli delete"},
            {"details 2026-03-02 " + arg, "usage: orvek-cli details"},
            {"draw " + arg, "당첨회차가 입력되지 않았습니다."},
            {"combine 2026-03-02 --seed " + arg + " 1 2 3 4 5 6", "--seed takes one whole number"},
            {"combine 2026-03-02 " + arg + " 2 3 4 5 6", "is not a number from 1 to 45"},
            {"options log " + arg, "log takes a level from 0 to 3"},
        };
        for (const Line& l : lines) {
            SCOPED_TRACE(l.args);
            const TempInstall::CliResult r = install.runCli(l.args);
            EXPECT_EQ(r.exitCode, 1);
            // Nothing may reach standard output on a refusal, so a script reading it cannot take
            // part of a result for a whole one.
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find(l.message), std::string::npos) << r.err;
        }
    }
    // The filter range takes what its screen's edit takes: the screen's refusal, nothing stored.
    for (const char* args : {"options range 0 +5", "options range 0 ' 7'", "options range 1 1 -2"}) {
        // Unlike the commands above, this one gives its refusal on standard output, in the
        // screen's words.
        const TempInstall::CliResult r = install.runCli(args);
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_EQ(r.out, "설정에 실패했습니다.\n") << args;
    }
    DWORD min = 0;
    EXPECT_TRUE(
        KB_GetRegDW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrun\\Orvek\\Options\\Filter\\Range", u"00_Min", &min));
    EXPECT_EQ(min, 30u);  // the default, untouched
    // Only reg add ... dword takes hexadecimal.
    for (const char* args :
         {"history 0x10", "save 2026-03-02 0x1 2 3 4 5 6", "verify 0x1 2 3 4 5 6", "generate --seed 0x1"})
        EXPECT_EQ(install.runCli(args).exitCode, 1) << args;
    // Checked after all refused commands, so one save or reg add that slipped through would show
    // here.
    EXPECT_FALSE(DayFilesExist());
    EXPECT_FALSE(KB_IsRegKeyExist(HKEY_LOCAL_MACHINE, kTestKey));

    // Plain digits still work, leading zeros included.
    EXPECT_EQ(install.runCli("history 0007 7").exitCode, 0);
    const TempInstall::CliResult saved = install.runCli("save 2026-03-02 01 2 3 4 5 45");
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    // Shows that the folder does appear after a valid save; without this the earlier check for its
    // absence would prove little.
    EXPECT_TRUE(DayFilesExist());
}

// The limits are tried on both sides: 4294967295 and 0xFFFFFFFF are the largest 32-bit value and
// pass, one more is refused in either notation. 0100 must give 100, not 64 as it would in octal.
TEST_F(CliArguments, DwordTakesDecimalOrHexAfter0x) {
    struct Case {
        const char* text;
        bool ok;
        DWORD value;
    } cases[] = {
        {"0", true, 0},           {"0100", true, 100},       {"4294967295", true, 0xFFFFFFFFu},
        {"0x1F", true, 31},       {"0XfF", true, 255},       {"0xFFFFFFFF", true, 0xFFFFFFFFu},
        {"4294967296", false, 0}, {"0x100000000", false, 0}, {"0x", false, 0},
        {"0x-1", false, 0},       {"0x 1", false, 0},        {"0x1G", false, 0},
        {"x10", false, 0},        {"+0x1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this a refused case would find the value stored by the case before it and seem
        // to have succeeded.
        KB_DeleteRegValue(HKEY_LOCAL_MACHINE, kTestKey, u"V");
        const TempInstall::CliResult r =
            install.runCli(std::string("reg add '\\SOFTWARE\\Kestrun\\Orvek\\CliTest' V dword '") + c.text + "'");
        EXPECT_EQ(r.exitCode, c.ok ? 0 : 1) << r.err;
        // No case expects 12345, so a getter that reports success without filling the value is
        // noticed.
        DWORD v = 12345;
        EXPECT_EQ(KB_GetRegDW(HKEY_LOCAL_MACHINE, kTestKey, u"V", &v) != FALSE, c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

// Covers query, add and delete, each with and without a value name or type where it applies. The
// direct read at the end checks that the refused add stored nothing under the empty key.
TEST_F(CliArguments, EmptyKeyIsAnError) {
    for (const char* args : {"reg query ''", "reg query '' CurRound", "reg add '' V sz x", "reg add '' V dword 1",
                             "reg delete ''", "reg delete '' V"}) {
        SCOPED_TRACE(args);
        const TempInstall::CliResult r = install.runCli(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("the key must not be empty"), std::string::npos) << r.err;
    }
    DWORD v = 0;
    EXPECT_FALSE(KB_GetRegDW(HKEY_LOCAL_MACHINE, u"", u"V", &v));
}

// Encrypted data comes in whole blocks of 16 bytes. The lengths 1, 15, 17 and 33 are not multiples
// of 16, so each must be refused by its size before anything is written.
TEST_F(CliArguments, DecryptRefusesAFileThatNoEncryptionMade) {
    const std::string plain = "seventeen bytes!!";  // never encrypted: not whole blocks
    const std::string file = install.nativePath(u"note.txt");
    for (std::size_t length : {1u, 15u, 17u, 33u}) {
        SCOPED_TRACE(length);
        const std::string bytes = std::string(40, 'p').substr(0, length);
        TempInstall::writeFile(file, bytes);
        const TempInstall::CliResult r = install.runCli("crypt decrypt note.txt");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("note.txt is not an encrypted file (" + std::to_string(length) + " bytes"),
                  std::string::npos)
            << r.err;
        // The command works on the file in place, so a refusal must leave the content unchanged
        // and no .kst file beside it.
        EXPECT_EQ(TempInstall::readFile(file), bytes);
        EXPECT_FALSE(fs::exists(file + ".kst"));
    }

    // What the encryption made still decrypts, and bad arguments exit 1 as well.
    TempInstall::writeFile(file, plain);
    EXPECT_EQ(install.runCli("crypt encrypt note.txt").exitCode, 0);
    // The 17 bytes of text are padded to the next whole block, which makes 32.
    EXPECT_EQ(TempInstall::readFile(file).size(), 32u);
    const TempInstall::CliResult back = install.runCli("crypt decrypt note.txt");
    EXPECT_EQ(back.exitCode, 0);
    EXPECT_EQ(back.out, "0\n");
    EXPECT_EQ(TempInstall::readFile(file), plain);
    EXPECT_EQ(install.runCli("crypt").exitCode, 1);
    // An option without its value and an empty key are both refused; neither falls back to a
    // built-in key.
    EXPECT_EQ(install.runCli("crypt decrypt note.txt --key").exitCode, 1);
    EXPECT_EQ(install.runCli("crypt decrypt note.txt --key ''").exitCode, 1);
}

}  // namespace
