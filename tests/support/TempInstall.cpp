/*
 * Gives a test its own install folder under the system's temporary directory and points the
 * process-wide state at it: module path, hive file, fixed clock, g_appGlobals and g_logSettings.
 * The constructor sets these and the destructor resets them, so with two instances alive the later
 * one's settings are in force until either is destroyed. The install methods copy built files into
 * the folder. runCli then starts the copied program there as a separate process through RunShell,
 * so installCli has to come first.
 */
#include "TempInstall.h"

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Globals.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"

namespace fs = std::filesystem;

TempInstall::TempInstall(unsigned logLevel) {
    // mkdtemp writes the final name over the X characters, so it needs this string's own writable
    // buffer.
    std::string tmpl = (fs::temp_directory_path() / "orvek-test-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    tempRoot_ = made;
    nativeRoot_ = tempRoot_ + "/Orvek";
    fs::create_directories(nativeRoot_);
    // The trailing backslash lets nativePath and devicePath append a relative path directly.
    installPath_ = platform::FromNativePath(nativeRoot_) + u"\\";

    platform::SetModuleFileNameOverride(installPath_ + u"orvek-test");
    platform::SetHivePath(nativeRoot_ + "/registry.db");
    platform::SetFixedNow(std::nullopt);

    // copy adds no terminator. Starting from a fresh AppGlobals and stopping one element short
    // leaves a zero after the path, and a path too long is cut. The log path below is handled the
    // same way.
    g_appGlobals = AppGlobals{};
    std::u16string p = installPath_;
    p.copy(g_appGlobals.installPath, std::size(g_appGlobals.installPath) - 1);
    g_logSettings = LogSettings{};
    g_logSettings.level = logLevel;
    std::u16string log = installPath_ + u"Log\\Orvek.test.log";
    log.copy(g_logSettings.logFilePath, std::size(g_logSettings.logFilePath) - 1);
    fs::create_directories(nativeRoot_ + "/Log");
}

TempInstall::~TempInstall() {
    platform::SetModuleFileNameOverride(u"");
    platform::SetHivePath("");
    platform::SetFixedNow(std::nullopt);
    g_appGlobals = AppGlobals{};
    g_logSettings = LogSettings{};
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(tempRoot_, ec);
}

std::string TempInstall::nativePath(std::u16string_view relative) const {
    return platform::ToNativePath(installPath_ + std::u16string(relative));
}

std::u16string TempInstall::devicePath(std::u16string_view relative) const {
    return installPath_ + std::u16string(relative);
}

std::string TempInstall::readLog() const { return readFile(nativeRoot_ + "/Log/Orvek.test.log"); }

void TempInstall::clearLog() const {
    // A log that was never written is no error here.
    std::error_code ec;
    fs::remove(nativeRoot_ + "/Log/Orvek.test.log", ec);
}

// From Data/Shipped: the build's Data/System is the one a program run from the build
// updates, so it need not hold the shipped rounds any more.
void TempInstall::installShippedHistory() const {
    fs::create_directories(nativeRoot_ + "/Data/System");
    for (const char* name : {"stcs.lif", "info.lif", "infod.lif"}) {
        fs::copy_file(std::string(ORVEK_INSTALL_DIR) + "/Data/Shipped/" + name, nativeRoot_ + "/Data/System/" + name,
                      fs::copy_options::overwrite_existing);
    }
}

void TempInstall::installShippedCopy() const {
    fs::create_directories(nativeRoot_ + "/Data/Shipped");
    for (const char* name : {"stcs.lif", "info.lif", "infod.lif"}) {
        fs::copy_file(std::string(ORVEK_INSTALL_DIR) + "/Data/Shipped/" + name, nativeRoot_ + "/Data/Shipped/" + name,
                      fs::copy_options::overwrite_existing);
    }
}

// Copied beside and renamed into place, so a copy still running keeps its file.
void TempInstall::installCli() const {
    fs::copy_file(std::string(ORVEK_INSTALL_DIR) + "/orvek-cli", nativeRoot_ + "/orvek-cli.copy",
                  fs::copy_options::overwrite_existing);
    fs::rename(nativeRoot_ + "/orvek-cli.copy", nativeRoot_ + "/orvek-cli");
}

TempInstall::CliResult TempInstall::runCli(const std::string& args, const std::string& env) const {
    // Kept in tempRoot_, beside the install folder, so it never shows up among the install's own
    // files.
    const std::string errFile = tempRoot_ + "/cli-stderr.txt";
    // env comes after -u, so a value it gives for ORVEK_REGISTRY wins. args goes to the shell
    // unchanged: callers quote whatever holds spaces, ? or &.
    const std::string command =
        "cd '" + nativeRoot_ + "' && env -u ORVEK_REGISTRY " + env + " ./orvek-cli " + args + " 2>'" + errFile + "'";
    CliResult r{-1, {}, {}};
    if (!RunShell(command, &r.out, &r.exitCode)) return r;
    r.err = readFile(errFile);
    return r;
}

std::string TempInstall::readFile(const std::string& nativePath) {
    // A missing file reads as an empty string, the same as an empty one; readLog relies on this.
    std::ifstream in(nativePath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void TempInstall::writeFile(const std::string& nativePath, std::string_view bytes) {
    fs::create_directories(fs::path(nativePath).parent_path());
    std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line end adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool RunShell(const std::string& command, std::string* out, int* exitCode) {
    out->clear();
    *exitCode = -1;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return false;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, n);
    // Reached only after the output was read to its end, so the command is not cut off while still
    // writing. The result is a wait status, from which the exit code has to be extracted.
    const int status = pclose(p);
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

ShellRun RunShellJoined(const std::string& command) {
    ShellRun r;
    RunShell(command + " 2>&1", &r.out, &r.exitCode);
    return r;
}
