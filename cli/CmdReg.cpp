// orvek-cli reg: read and change the settings hive (below HKEY_LOCAL_MACHINE) with the
// same calls the program uses.
#include <cstdlib>
#include <string>
#include <vector>

#include "Cli.h"
#include "KRCBL.h"
#include "base/NumberText.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"

namespace {

// Runs one of three registry operations for the command line. RunReg refuses an empty key, then
// picks Query, Add or Delete by the matched form and hands over the positionals, where index 0 is
// the operation word, 1 the key and 2 the value name. The handlers index that list without
// checking its length beyond the optional name, so they depend on the forms declared at the end.
// Each turns the key into a path below HKEY_LOCAL_MACHINE through KeyPath first. Data goes to
// CliOut, failures go to CliErr with a return of 1.
std::u16string Wide(const std::string& utf8) { return platform::FromUtf8(utf8); }

// "HKLM\..." and "HKEY_LOCAL_MACHINE\..." name the same key as "\...".
std::u16string KeyPath(const std::string& arg) {
    std::u16string key = Wide(arg);
    for (std::u16string_view prefix : {std::u16string_view(u"HKEY_LOCAL_MACHINE"), std::u16string_view(u"HKLM")}) {
        // The prefix counts only when the key ends there or a backslash follows, so "HKLM\Soft"
        // becomes "\Soft" while "HKLMX\Soft" stays whole. The comparison is case-sensitive:
        // "hklm\Soft" is taken as a key named "hklm".
        if (key.size() >= prefix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
            (key.size() == prefix.size() || key[prefix.size()] == u'\\')) {
            // The backslash after the prefix stays. A bare "HKLM" becomes an empty path, which
            // IsRootOnly recognises as the root.
            key.erase(0, prefix.size());
            break;
        }
    }
    return key;
}

// Compares two names with only A to Z folded to lower case (65 + 32 = 97, "a"). Other letters must
// match exactly.
bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// True for an empty path and for one made of backslashes alone, since neither holds another
// character. Add and Delete use it to keep the root itself from being written to or deleted.
bool IsRootOnly(const std::u16string& key) { return key.find_first_not_of(u'\\') == std::u16string::npos; }

// Writes two digits per byte, high half first and without separators: the bytes 10 and 255 give
// "0AFF". No bytes give an empty string.
std::string HexBytes(const std::vector<BYTE>& data) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (BYTE b : data) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
    return out;
}

// One "NAME<TAB>TYPE<TAB>DATA" line; false when the value cannot be read.
bool PrintValue(HKEY key, const std::u16string& name) {
    DWORD type = 0, size = 0;
    // The first call passes no buffer and only learns the size; the second one below fetches the
    // data into a buffer of that size.
    if (platform::RegQueryValueEx(key, name.c_str(), &type, nullptr, &size) != ERROR_SUCCESS) return false;
    std::vector<BYTE> data(size);
    if (platform::RegQueryValueEx(key, name.c_str(), &type, data.data(), &size) != ERROR_SUCCESS) return false;
    // Cuts the buffer to the size the second call reported, so that a value which shrank in
    // between does not print leftover zero bytes.
    data.resize(size);
    std::string line = platform::ToUtf8(name) + "\t";
    // The length check guards the four reads below. A REG_DWORD of another length falls through to
    // the last branch. Bytes are stored lowest first: 64 01 00 00 in hex is 100 + 256 = 356.
    if (type == REG_DWORD && size == 4) {
        DWORD v = static_cast<DWORD>(data[0]) | (static_cast<DWORD>(data[1]) << 8) |
                  (static_cast<DWORD>(data[2]) << 16) | (static_cast<DWORD>(data[3]) << 24);
        line += "REG_DWORD\t" + std::to_string(v);
    } else if (type == REG_SZ) {
        std::u16string text;
        // Joins byte pairs, low byte first. The bound i + 1 drops an odd last byte, and the first
        // zero character ends the text, so the terminator and whatever follows it are not printed.
        for (size_t i = 0; i + 1 < data.size(); i += 2) {
            char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
            if (c == 0) break;
            text.push_back(c);
        }
        line += "REG_SZ\t" + platform::ToUtf8(text);
    } else if (type == REG_BINARY) {
        line += "REG_BINARY\t" + HexBytes(data);
    } else {
        // Every type not handled above is labelled REG_NONE, so this label does not prove the
        // stored type.
        line += "REG_NONE\t" + HexBytes(data);
    }
    CliOut(line);
    return true;
}

// The forms, in the order they are declared below.
enum Form { kQuery, kAdd, kDelete };

// args: the positionals as given ("query", KEY, NAME).
int Query(const std::vector<std::string>& args) {
    std::u16string keyPath = KeyPath(args[1]);
    HKEY key = nullptr;
    if (platform::RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyPath.c_str(), false, &key) != ERROR_SUCCESS) {
        CliErr("orvek-cli reg: key not found: " + args[1]);
        return 1;
    }
    // From here on failures are kept in rc instead of returning at once, because the opened key
    // must reach RegCloseKey below.
    int rc = 0;
    if (args.size() == 3) {
        // Print the name as stored: value names match without case.
        std::u16string name = Wide(args[2]);
        KBStringArray names;
        KB_RegEnumValue(HKEY_LOCAL_MACHINE, keyPath.c_str(), &names);
        // If no stored name matches, the typed name goes to PrintValue as it is, and that call
        // decides whether the value exists.
        for (const std::u16string& stored : names)
            if (SameName(stored, name)) name = stored;
        if (!PrintValue(key, name)) {
            CliErr("orvek-cli reg: value not found: " + args[1] + " " + args[2]);
            rc = 1;
        }
    } else {
        KBStringArray names;
        if (!KB_RegEnumValue(HKEY_LOCAL_MACHINE, keyPath.c_str(), &names)) {
            CliErr("orvek-cli reg: key not found: " + args[1]);
            rc = 1;
        }
        // An unreadable value turns the exit code to 1, but the remaining values are still listed.
        for (const std::u16string& name : names)
            if (!PrintValue(key, name)) rc = 1;
    }
    platform::RegCloseKey(key);
    return rc;
}

int Add(const std::vector<std::string>& args) {
    std::u16string keyPath = KeyPath(args[1]);
    if (IsRootOnly(keyPath)) {
        CliErr(std::string_view("orvek-cli reg: values live below a key, not in the root"));
        return 1;
    }
    std::u16string name = Wide(args[2]);
    BOOL ok;
    if (args[3] == "dword") {
        const std::string& text = args[4];
        // Decimal, or hexadecimal after "0x"; a leading zero is not octal ("0100" is 100).
        std::uint32_t v = 0;
        // The number is parsed before anything is written, so a bad one leaves the hive as it was.
        if (!ParseDwordNumber(text, &v)) {
            CliErr("orvek-cli reg: not a 32-bit number: " + text);
            return 1;
        }
        ok = KB_SetRegDW(HKEY_LOCAL_MACHINE, keyPath.c_str(), name.c_str(), static_cast<DWORD>(v));
    } else {
        ok = KB_SetRegSZ(HKEY_LOCAL_MACHINE, keyPath.c_str(), name.c_str(), Wide(args[4]).c_str());
    }
    if (!ok) {
        CliErr("orvek-cli reg: cannot write " + args[2] + " under " + args[1]);
        return 1;
    }
    return 0;
}

int Delete(const std::vector<std::string>& args) {
    std::u16string keyPath = KeyPath(args[1]);
    if (!KB_IsRegKeyExist(HKEY_LOCAL_MACHINE, keyPath.c_str())) {
        CliErr("orvek-cli reg: key not found: " + args[1]);
        return 1;
    }
    // Three positionals mean a value name was given and only that value goes; with two, the key
    // itself is deleted.
    if (args.size() == 3) {
        if (!KB_DeleteRegValue(HKEY_LOCAL_MACHINE, keyPath.c_str(), Wide(args[2]).c_str())) {
            CliErr("orvek-cli reg: value not found: " + args[1] + " " + args[2]);
            return 1;
        }
        return 0;
    }
    // The root test comes first and short-circuits, so the delete call is not reached for "HKLM"
    // or "\".
    if (IsRootOnly(keyPath) || !KB_DeleteRegKey(HKEY_LOCAL_MACHINE, keyPath.c_str())) {
        CliErr("orvek-cli reg: cannot delete key " + args[1]);
        return 1;
    }
    return 0;
}

int RunReg(const CliCall& call) {
    // An empty key would silently name the root of the hive.
    if (call.Get("KEY").empty()) {
        CliErr(std::string_view("orvek-cli reg: the key must not be empty"));
        return 1;
    }
    const std::vector<std::string>& args = call.Positionals();
    // The form number is the position in the declaration below, so the enum and that list must
    // change together.
    switch (call.Form()) {
    case kQuery: return Query(args);
    case kAdd: return Add(args);
    default: return Delete(args);
    }
}

}  // namespace

ORVEK_CLI_COMMAND(RunReg, "reg", "read and change the settings hive",
                  {{CliArg::Word("query"), CliArg::Value("KEY"), CliArg::Optional("NAME")},
                   {CliArg::Word("add"), CliArg::Value("KEY"), CliArg::Value("NAME"),
                    CliArg::Choice("TYPE", "dword|sz"), CliArg::Value("DATA")},
                   {CliArg::Word("delete"), CliArg::Value("KEY"), CliArg::Optional("NAME")}});
