#pragma once
// A throw-away install folder and hive for one test: the "executable" lives in it, the
// hive is a file in it, and g_appGlobals / g_logSettings point into it. Nothing touches
// the build tree or the user's files.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

class TempInstall {
public:
    explicit TempInstall(unsigned logLevel = 3);
    ~TempInstall();
    TempInstall(const TempInstall&) = delete;
    TempInstall& operator=(const TempInstall&) = delete;

    // Device form, with trailing backslash ("\tmp\orvek-test-ab12\Orvek\").
    const std::u16string& installPath() const { return installPath_; }
    // Native folder of the install ("/tmp/orvek-test-ab12/Orvek").
    const std::string& nativeRoot() const { return nativeRoot_; }
    // Native path of something below the install folder; relative in device form
    // ("Data\System\stcs.lif").
    std::string nativePath(std::u16string_view relative) const;
    // Device path of something below the install folder.
    std::u16string devicePath(std::u16string_view relative) const;

    // Contents of this process's log file (UTF-8), empty when none was written.
    std::string readLog() const;
    void clearLog() const;

    // Copies the history files the build delivers (rounds 1 to 359) into Data\System.
    void installShippedHistory() const;
    // The untouched copy beside it ("Data\Shipped") that a damaged history is repaired from.
    void installShippedCopy() const;

    // orvek-cli as a user runs it from this install folder: installCli copies the built
    // program in (it then uses this folder and the hive beside it), runCli runs that copy
    // with `env` ("NAME=value ...") in front; ORVEK_REGISTRY is cleared unless env sets it.
    struct CliResult {
        int exitCode;  // -1 when the program did not exit normally
        std::string out;
        std::string err;
    };
    void installCli() const;
    CliResult runCli(const std::string& args, const std::string& env = "") const;

    static std::string readFile(const std::string& nativePath);
    static void writeFile(const std::string& nativePath, std::string_view bytes);

private:
    std::string tempRoot_;
    std::string nativeRoot_;
    std::u16string installPath_;
};

// Runs a command line through the shell, its standard output into *out (cleared first).
// *exitCode is the exit status, or -1 when the command did not exit normally; false (and
// -1) when it could not be started.
bool RunShell(const std::string& command, std::string* out, int* exitCode);

// The same with the command's standard error joined to its standard output.
struct ShellRun {
    int exitCode = -1;
    std::string out;
};
ShellRun RunShellJoined(const std::string& command);

// A program's output split into its lines, without the line ends.
std::vector<std::string> TextLines(const std::string& text);

// Fixture for tests that just need an install folder.
class InstallTest : public ::testing::Test {
protected:
    TempInstall install;
};
