// Reading a command line against a command's declared forms, and the usage made from them.
#include <algorithm>
#include <string>

#include "Cli.h"

namespace {

// Get and List return references, so their answers for a missing name must be objects that outlive
// the call.
const std::string kEmpty;
const std::vector<std::string> kNone;

// A bare "--" is too short to count, and a single dash as in "-5" leaves the text a positional.
bool IsOptionText(const std::string& a) { return a.size() > 2 && a[0] == '-' && a[1] == '-'; }

bool IsPositional(const CliArg& a) {
    return a.kind == CliArg::Kind::Value || a.kind == CliArg::Kind::Choice || a.kind == CliArg::Kind::Many;
}

// Compares whole words between the bars. For "0|1" the first pass compares "0" and moves to
// position 2, where no bar follows, so the rest, "1", is the last word tried.
bool InChoices(std::string_view choices, std::string_view word) {
    for (std::size_t at = 0;;) {
        const std::size_t bar = choices.find('|', at);
        if (choices.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at) == word) return true;
        if (bar == std::string_view::npos) return false;
        at = bar + 1;
    }
}

std::string ArgText(const CliArg& a) {
    switch (a.kind) {
    case CliArg::Kind::Value: return a.name;
    case CliArg::Kind::Choice: return a.choices;
    case CliArg::Kind::Flag: return std::string("[") + a.name + "]";
    case CliArg::Kind::Option: return std::string("[") + a.name + " " + a.shown + "]";
    case CliArg::Kind::Many:
        // A fixed count is spelled out: name N with min and max 3 gives "N1 N2 N3".
        if (a.max > 0 && a.min == a.max) {
            std::string s;
            for (int i = 1; i <= a.max; ++i) s += (i > 1 ? " " : "") + std::string(a.name) + std::to_string(i);
            return s;
        }
        return a.min == 0 ? std::string("[") + a.name + " ...]" : std::string(a.name) + "...";
    }
    return {};
}

std::string FormText(const char* command, const CliForm& form) {
    std::string s = command;
    int open = 0;  // brackets of a run of optional positionals, closed together: [FROM [TO]]
    // FROM and TO both optional: each adds " [" and its name and raises the count to 2, then
    // close() appends "]]". A required argument, a flag or an option in between closes the run
    // first.
    auto close = [&] {
        s.append(static_cast<std::size_t>(open), ']');
        open = 0;
    };
    for (const CliArg& a : form) {
        const bool nests = a.optional && (a.kind == CliArg::Kind::Value || a.kind == CliArg::Kind::Choice);
        if (!nests) close();
        s += ' ';
        if (nests) {
            s += '[';
            ++open;
        }
        s += ArgText(a);
    }
    close();
    return s;
}

}  // namespace

std::string CliCommand::Synopsis() const {
    std::string s;
    for (const CliForm& f : forms) s += (s.empty() ? "" : " | ") + FormText(name, f);
    return s;
}

void PrintCliUsage(const CliCommand& command) { CliErr("usage: orvek-cli " + command.Synopsis()); }

int CliCall::Usage(std::string_view why) const {
    if (!why.empty()) CliErr("orvek-cli " + std::string(command_->name) + ": " + std::string(why));
    PrintCliUsage(*command_);
    return 1;
}

// A flag's entry holds no values, so Get returns the empty text for it even when it was given; Has
// tells the two cases apart.
const std::string& CliCall::Get(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name && !e.values.empty()) return e.values.front();
    return kEmpty;
}

bool CliCall::Has(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

const std::vector<std::string>& CliCall::List(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return e.values;
    return kNone;
}

struct CliParser {
    // Fits `args` to one form: false when its positionals do not fit; an option that is
    // unknown, repeated or without its value leaves *optionError.
    static bool Fit(const CliForm& form, const std::vector<std::string>& args, CliCall* call,
                    std::string* optionError) {
        auto find = [&](const std::string& name) -> const CliArg* {
            for (const CliArg& a : form)
                if (!IsPositional(a) && a.name == name) return &a;
            return nullptr;
        };
        auto fail = [&](std::string message) {
            // The first message is kept and scanning goes on, because the positionals must be
            // complete before it is known whether this form fits at all.
            if (optionError->empty()) *optionError = std::move(message);
        };
        std::vector<std::string>& positionals = call->positionals_;
        bool optionsEnded = false;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (!optionsEnded && a == "--") {
                optionsEnded = true;
                continue;
            }
            if (optionsEnded || !IsOptionText(a)) {
                positionals.push_back(a);
                continue;
            }
            const CliArg* spec = find(a);
            if (!spec) {
                fail("unknown option '" + a + "'");
                continue;
            }
            // Positionals are entered only after this loop, so at this point Has can only find
            // options already read from the line.
            if (call->Has(a)) fail(a + " is given more than once");
            if (spec->kind == CliArg::Kind::Flag) {
                call->entries_.push_back({a, {}});
                continue;
            }
            if (i + 1 >= args.size()) {
                fail(a + " takes a value (" + spec->shown + ")");
                continue;
            }
            // The next argument is taken as the value whatever it looks like, even when it begins
            // with "--".
            const std::string& value = args[++i];
            if (*spec->choices && !InChoices(spec->choices, value)) fail(a + " takes " + spec->choices);
            call->entries_.push_back({a, {value}});
        }
        std::size_t next = 0;
        for (const CliArg& a : form) {
            if (!IsPositional(a)) continue;
            if (a.kind == CliArg::Kind::Many) {
                // Many takes everything that is left, so an argument declared after it finds no
                // positional. With min 1 and nothing left the form does not fit; a negative max
                // sets no upper limit.
                const std::size_t left = positionals.size() - next;
                if (left < static_cast<std::size_t>(a.min) || (a.max >= 0 && left > static_cast<std::size_t>(a.max)))
                    return false;
                call->entries_.push_back(
                    {a.name, {positionals.begin() + static_cast<std::ptrdiff_t>(next), positionals.end()}});
                next = positionals.size();
                continue;
            }
            if (next >= positionals.size()) {
                // No entry is made, so Has answers false for it.
                if (a.optional) continue;
                return false;
            }
            // A word mismatch rejects the form instead of reporting an error, which is how a fixed
            // word such as "query" picks one form among several.
            if (a.kind == CliArg::Kind::Choice && !InChoices(a.choices, positionals[next])) return false;
            call->entries_.push_back({a.name, {positionals[next++]}});
        }
        // Positionals left over mean that the line belongs to another form.
        return next == positionals.size();
    }

    static bool Parse(const CliCommand& command, const std::vector<std::string>& args, CliCall* call) {
        for (std::size_t f = 0; f < command.forms.size(); ++f) {
            // Each form starts from an empty call, so entries from a failed fit cannot leak into
            // the next one.
            CliCall fitted;
            // The call keeps a pointer to the command, which must therefore outlive it.
            fitted.command_ = &command;
            fitted.form_ = static_cast<int>(f);
            std::string optionError;
            // Positionals alone decide whether a form fits. An option error from a form that does
            // not fit is dropped, while one from the first form that fits ends the parse without
            // trying later forms.
            if (!CliParser::Fit(command.forms[f], args, &fitted, &optionError)) continue;
            if (!optionError.empty()) {
                fitted.Usage(optionError);
                return false;
            }
            *call = std::move(fitted);
            return true;
        }
        // No form took the positionals, so there is no single cause to name and the usage is
        // printed alone.
        PrintCliUsage(command);
        return false;
    }
};

bool ParseCliCall(const CliCommand& command, const std::vector<std::string>& args, CliCall* call) {
    return CliParser::Parse(command, args, call);
}
