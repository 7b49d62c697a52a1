// orvek-cli crypt encrypt|decrypt FILE [--key TEXT]: encrypts or decrypts a file in place
// and prints the library's result code (0 done, 1 empty file, negative on failure).
#include <filesystem>
#include <string>
#include <system_error>

#include "Cli.h"
#include "KRCBL.h"
#include "platform/FileSystem.h"

namespace {

constexpr const char* kUsage = "crypt encrypt|decrypt FILE [--key TEXT]";

int RunCrypt(const CliArgs& args) {
    std::string mode;
    std::string file;
    std::string key;  // empty = the library's default key
    bool haveKey = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--key") {
            if (haveKey || i + 1 >= args.size()) {
                CliErr(std::string("usage: orvek-cli ") + kUsage);
                return 2;
            }
            key = args[++i];
            haveKey = true;
        } else if (mode.empty()) {
            mode = args[i];
        } else if (file.empty()) {
            file = args[i];
        } else {
            CliErr(std::string("usage: orvek-cli ") + kUsage);
            return 2;
        }
    }
    if ((mode != "encrypt" && mode != "decrypt") || file.empty()) {
        CliErr(std::string("usage: orvek-cli ") + kUsage);
        return 2;
    }
    if (haveKey && key.empty()) {
        // An empty key would silently mean the default key; say so instead.
        CliErr(std::string_view("orvek-cli crypt: --key needs a key of 16, 24 or 32 characters"));
        return 2;
    }

    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec) {
        CliErr("orvek-cli crypt: cannot resolve " + file);
        return 2;
    }
    const std::u16string devicePath =
        platform::FromNativePath(absolute.lexically_normal().string());
    // The key is passed byte for byte and never echoed.
    const int rc = mode == "encrypt" ? KB_EncryptFile(devicePath.c_str(), key.c_str())
                                     : KB_DecryptFile(devicePath.c_str(), key.c_str());
    CliOut(std::to_string(rc));
    return rc < 0 ? 1 : 0;
}

}  // namespace

ORVEK_CLI_COMMAND("crypt", kUsage, RunCrypt);
