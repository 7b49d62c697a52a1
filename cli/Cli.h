#pragma once
// Command table of orvek-cli. Each command lives in its own Cmd*.cpp and registers itself
// with ORVEK_CLI_COMMAND; main() does the headless start-up and dispatches.
#include <string>
#include <string_view>
#include <vector>

using CliArgs = std::vector<std::string>;  // the arguments after the command name (UTF-8)
using CliRunFn = int (*)(const CliArgs& args);

struct CliCommand {
    const char* name;
    const char* usage;  // one line, shown by "orvek-cli help"
    CliRunFn run;
};

void RegisterCliCommand(const CliCommand& command);
const std::vector<CliCommand>& CliCommands();

struct CliRegistrar {
    CliRegistrar(const char* name, const char* usage, CliRunFn run) {
        RegisterCliCommand(CliCommand{name, usage, run});
    }
};

#define ORVEK_CLI_COMMAND(name, usage, fn) \
    static const CliRegistrar cliRegistrar_##fn { name, usage, fn }

// Output in UTF-8, one line each (a line break is added).
void CliOut(std::u16string_view line);
void CliOut(std::string_view utf8Line);
void CliErr(std::u16string_view line);
void CliErr(std::string_view utf8Line);
