#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Cli.h"
#include "app/Startup.h"
#include "base/PackageInstall.h"
#include "platform/CodePage.h"
#include "platform/Screen.h"

namespace {
std::vector<CliCommand>& Table() {
    static std::vector<CliCommand> table;
    return table;
}

void PrintUsage() {
    CliErr(std::string_view("usage: orvek-cli [--screen WxH] COMMAND [ARGS...]"));
    CliErr(std::string_view("  help [COMMAND]   this list, or one command's usage"));
    std::vector<const CliCommand*> sorted;
    for (const CliCommand& c : Table()) sorted.push_back(&c);
    std::sort(sorted.begin(), sorted.end(),
              [](const CliCommand* a, const CliCommand* b) { return std::strcmp(a->name, b->name) < 0; });
    for (const CliCommand* c : sorted) CliErr("  " + c->Synopsis() + "   " + c->summary);
}

const CliCommand* FindCommand(const char* name) {
    for (const CliCommand& c : Table())
        if (std::strcmp(c.name, name) == 0) return &c;
    return nullptr;
}

// The first failed write to standard output (errno), 0 while all went through.
int g_outError = 0;

void NoteWrite(bool ok) {
    if (!ok && g_outError == 0) g_outError = errno ? errno : EIO;
}
}  // namespace

void RegisterCliCommand(CliCommand command) { Table().push_back(std::move(command)); }
const std::vector<CliCommand>& CliCommands() { return Table(); }

void CliWrite(std::string_view bytes) {
    if (bytes.empty()) return;
    errno = 0;
    NoteWrite(std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size());
}
void CliOut(std::string_view line) {
    CliWrite(line);
    errno = 0;
    NoteWrite(std::fputc('\n', stdout) != EOF);
}
bool CliOutputFailed(std::string* reason) {
    errno = 0;
    NoteWrite(std::fflush(stdout) == 0 && !std::ferror(stdout));
    if (g_outError == 0) return false;
    *reason = std::strerror(g_outError);
    return true;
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
