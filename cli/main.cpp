/*
 * Dispatches the command line to one of the commands in a table filled through RegisterCliCommand.
 * main settles the screen size first, answers help, looks up the command, and only then prepares
 * the user's install and runs the headless startup, so a mistyped name costs neither. The
 * command's return value becomes the exit code.
 */
#include <cstdio>
#include <cstring>

#include "Cli.h"
#include "app/Startup.h"
#include "base/PackageInstall.h"
#include "platform/CodePage.h"
#include "platform/Screen.h"

namespace {
std::vector<CliCommand>& Table() {
    // Built on first use, so a command registered from another file's static initialiser never
    // reaches an unconstructed vector.
    static std::vector<CliCommand> table;
    return table;
}

void PrintUsage() {
    CliErr(std::string_view("usage: orvek-cli [--screen WxH] COMMAND [ARGS...]"));
    for (const CliCommand& c : Table()) CliErr(std::string("  ") + c.usage);
}
}  // namespace

void RegisterCliCommand(const CliCommand& command) { Table().push_back(command); }
const std::vector<CliCommand>& CliCommands() { return Table(); }

void CliOut(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}
void CliOut(std::u16string_view line) { CliOut(std::string_view(platform::ToUtf8(line))); }
void CliErr(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}
void CliErr(std::u16string_view line) { CliErr(std::string_view(platform::ToUtf8(line))); }

int main(int argc, char** argv) {
    if (!platform::ConfigureScreenFromArgs(argc, argv)) {
        CliErr(platform::ScreenSizeRefusal("orvek-cli"));
        return 1;
    }
    if (argc < 2 || std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0) {
        PrintUsage();
        return argc < 2 ? 1 : 0;
    }
    const CliCommand* command = nullptr;
    // No early exit: of two entries with the same name, the one registered last wins. The pointer
    // holds only while nothing more is registered, since push_back may move the table.
    for (const CliCommand& c : Table())
        if (std::strcmp(c.name, argv[1]) == 0) command = &c;
    if (!command) {
        CliErr(std::string("orvek-cli: unknown command '") + argv[1] + "'");
        PrintUsage();
        return 1;
    }
    // Installed from a package: run from the user's own install folder.
    UserInstall user;
    std::string userError;
    if (!PrepareUserInstall(&user, &userError)) {
        CliErr("orvek-cli: " + userError);
        return 1;
    }
    std::u16string error;
    if (!RunHeadlessStartup(&error)) {
        CliErr(error);
        return 1;
    }
    CliArgs args(argv + 2, argv + argc);
    std::fflush(stdout);
    int rc = command->run(args);
    std::fflush(stdout);
    return rc;
}
