#pragma once
// Command table of orvek-cli. Each command lives in its own Cmd*.cpp, declares its arguments
// once and registers itself with ORVEK_CLI_COMMAND; main() reads the command line against the
// declaration, does the headless start-up and runs the command. "orvek-cli help" and the
// usage line of a refused command line come from the declarations; a test checks the
// README's list against them. Output goes through CliOut/CliWrite and files through
// CliWriteFile, which check every write: a command whose output is lost exits 1.
//
// Adding a command: a new CmdName.cpp with
//
//   int RunName(const CliCall& call) {
//       const std::string& round = call.Get("ROUND");          // a positional, by its name
//       if (call.Has("--lucky")) ...                            // a flag, or a given option
//       if (!ParseDecimalInt(round, 1, 999999, &n)) return call.Usage();  // a bad value
//       ...
//   }
//   ORVEK_CLI_COMMAND(RunName, "name", "what it prints, in a few words",
//                     {{CliArg::Word("sub"), CliArg::Value("ROUND"), CliArg::Flag("--lucky")}});
//
// and a line for it in README.md's orvek-cli list naming each form as "help" prints it
// (`name sub ROUND [--lucky]`; a test compares the two). The last argument lists the
// command's forms, each a list of arguments (a command without any: {CliForm{}}); its usage
// is the forms joined by " | ", and Form() says which one the line fits (the first that
// does, in declared order). Options (--x) are taken anywhere in the line, each at most once;
// after "--" every argument is a positional. A line that fits no form, an unknown or
// repeated option, or an option without its value exits 1 with the usage before the command
// runs (nothing is started or written). Values are checked by the command itself, which
// answers a bad one with call.Usage("why") or its own message.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct CliArg {
    enum class Kind { Value, Choice, Many, Flag, Option };
    Kind kind = Kind::Value;
    const char* name = "";     // "ROUND", "--seed"
    const char* shown = "";    // an option's value as the usage shows it ("S", "0|1")
    const char* choices = "";  // words separated by '|' that a Choice or a choice Option takes
    bool optional = false;
    int min = 0, max = -1;  // Many: how many (max -1: no limit)

    // NAME, or [NAME] when optional (consecutive optional ones nest: [FROM [TO]]).
    static CliArg Value(const char* name, bool optional = false) {
        return CliArg{Kind::Value, name, "", "", optional, 0, -1};
    }
    static CliArg Optional(const char* name) { return Value(name, true); }
    // One of the words ("awaiting|unused"), shown as the words and read back by the name.
    static CliArg Choice(const char* name, const char* words, bool optional = false) {
        return CliArg{Kind::Choice, name, "", words, optional, 0, -1};
    }
    // A fixed word that selects a form ("query").
    static CliArg Word(const char* word) { return Choice(word, word); }
    // The rest of the positionals: N1 N2 .. (min == max), NAME... (min 1) or [NAME ...].
    static CliArg Many(const char* name, int min, int max = -1) {
        return CliArg{Kind::Many, name, "", "", min == 0, min, max};
    }
    static CliArg Flag(const char* name) { return CliArg{Kind::Flag, name, "", "", true, 0, -1}; }
    // --name VALUE; with `choices` the value must be one of them.
    static CliArg Option(const char* name, const char* shown, const char* choices = "") {
        return CliArg{Kind::Option, name, shown, choices, true, 0, -1};
    }
};
using CliForm = std::vector<CliArg>;

struct CliCommand;

// A command line read against a command's declaration.
class CliCall {
public:
    // The positional or option value by its name; empty when it was not given.
    const std::string& Get(std::string_view name) const;
    // A flag, option or optional positional was given.
    bool Has(std::string_view name) const;
    // The values of a Many argument.
    const std::vector<std::string>& List(std::string_view name) const;
    // Every positional in order (for commands that read their numbers as one list).
    const std::vector<std::string>& Positionals() const { return positionals_; }
    // Which of the command's forms the line fits (0 for a command of one form).
    int Form() const { return form_; }
    const CliCommand& Command() const { return *command_; }

    // "orvek-cli NAME: why" (when given) and the usage line on stderr; returns 1.
    int Usage(std::string_view why = {}) const;

private:
    friend struct CliParser;
    struct Entry {
        std::string name;
        std::vector<std::string> values;
    };
    const CliCommand* command_ = nullptr;
    int form_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::string> positionals_;
};

using CliRunFn = int (*)(const CliCall& call);

struct CliCommand {
    const char* name;
    const char* summary;  // shown after the usage by "orvek-cli help"
    std::vector<CliForm> forms;
    CliRunFn run;

    // "draw ROUND", the forms joined by " | ".
    std::string Synopsis() const;
};

void RegisterCliCommand(CliCommand command);
const std::vector<CliCommand>& CliCommands();
// "usage: orvek-cli SYNOPSIS" on stderr.
void PrintCliUsage(const CliCommand& command);
// Reads argv (after the command name) against the command's forms. False when it fits none
// or an option is wrong; then the message and the usage are printed.
bool ParseCliCall(const CliCommand& command, const std::vector<std::string>& args, CliCall* call);

struct CliRegistrar {
    CliRegistrar(CliRunFn run, const char* name, const char* summary, std::initializer_list<CliForm> forms) {
        RegisterCliCommand(CliCommand{name, summary, std::vector<CliForm>(forms), run});
    }
};

#define ORVEK_CLI_COMMAND(fn, name, summary, ...) \
    static const CliRegistrar cliRegistrar_##fn { fn, name, summary, __VA_ARGS__ }

// Output in UTF-8, one line each (a line break is added). A failed or short write to
// standard output is remembered: the command then exits 1 with a message (CliOutputFailed).
void CliOut(std::u16string_view line);
void CliOut(std::string_view utf8Line);
// Bytes as they are, no line break added.
void CliWrite(std::string_view bytes);
void CliErr(std::u16string_view line);
void CliErr(std::string_view utf8Line);
// Flushes standard output; true (with the reason) when any write to it failed.
bool CliOutputFailed(std::string* reason);
// Writes a whole file beside `path` and renames it over it, so a failure leaves the old
// one as it was; false after "orvek-cli COMMAND: ..." naming the cause. A device or pipe
// is refused.
bool CliWriteFile(std::string_view command, const std::string& path, std::string_view bytes);
