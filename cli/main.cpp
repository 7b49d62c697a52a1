/*
 * Holds the command table and drives one command from argument to exit code. Commands enter the
 * table through RegisterCliCommand, and main looks up the first argument among them by exact name.
 * The order in main matters: screen option, help, lookup, argument parsing, user install,
 * start-up, then the command itself. A failure at any step before the command ends the program
 * with 1.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Cli.h"
#include "app/Startup.h"
#include "base/PackageInstall.h"
#include "platform/Screen.h"

namespace {
// A local static is built on first use, so a command registered during another file's static
// initialisation still finds a constructed table.
std::vector<CliCommand>& Table() {
    static std::vector<CliCommand> table;
    return table;
}

void PrintUsage() {
    CliErr(std::string_view("usage: orvek-cli [--screen WxH] COMMAND [ARGS...]"));
    CliErr(std::string_view("  help [COMMAND]   this list, or one command's usage"));
    std::vector<const CliCommand*> sorted;
    for (const CliCommand& c : Table()) sorted.push_back(&c);
    // Table order is the order of registration, so pointers to the entries are sorted by name and
    // the table itself stays as it is.
    std::sort(sorted.begin(), sorted.end(),
              [](const CliCommand* a, const CliCommand* b) { return std::strcmp(a->name, b->name) < 0; });
    for (const CliCommand* c : sorted) CliErr("  " + c->Synopsis() + "   " + c->summary);
}

// The pointer refers into the table's vector; a later RegisterCliCommand may reallocate it and
// leave the pointer dangling.
const CliCommand* FindCommand(const char* name) {
    for (const CliCommand& c : Table())
        if (std::strcmp(c.name, name) == 0) return &c;
    return nullptr;
}

}  // namespace

void RegisterCliCommand(CliCommand command) { Table().push_back(std::move(command)); }
const std::vector<CliCommand>& CliCommands() { return Table(); }

int main(int argc, char** argv) {
    // Comes before argv[1] is read, since the usage allows --screen WxH ahead of the command.
    if (!platform::ConfigureScreenFromArgs(argc, argv)) {
        CliErr(platform::ScreenSizeRefusal("orvek-cli"));
        return 1;
    }
    const bool help = argc >= 2 && (std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0);
    if (help && argc == 3 && FindCommand(argv[2])) {
        const CliCommand* c = FindCommand(argv[2]);
        PrintCliUsage(*c);
        CliErr(std::string_view(c->summary));
        return 0;
    }
    if (argc < 2 || help) {
        if (argc > 2) CliErr(std::string("orvek-cli help: unknown command '") + argv[2] + "'");
        PrintUsage();
        // Asking for the list is a success and giving no command is not: "help" alone (argc 2)
        // returns 0, while a bare call (argc 1) or "help" with an unknown name (argc 3) returns 1.
        return argc == 2 ? 0 : 1;
    }
    const CliCommand* command = FindCommand(argv[1]);
    if (!command) {
        CliErr(std::string("orvek-cli: unknown command '") + argv[1] + "'");
        PrintUsage();
        return 1;
    }
    // The line is read before anything is started: a refused one changes nothing.
    CliCall call;
    if (!ParseCliCall(*command, std::vector<std::string>(argv + 2, argv + argc), &call)) return 1;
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
    std::fflush(stdout);
    const int rc = command->run(call);
    // Output that did not reach its file is a failure, whatever the command made of it.
    std::string reason;
    if (CliOutputFailed(&reason)) {
        CliErr("orvek-cli " + std::string(command->name) + ": standard output could not be written (" + reason + ")");
        return 1;
    }
    return rc;
}
