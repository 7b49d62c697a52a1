// orvek-cli crypt encrypt|decrypt FILE [--key TEXT]: encrypts or decrypts a file in place
// and prints the library's result code (0 done, 1 empty file, negative on failure).
// Exit 1 on bad arguments, a failure, or a file to decrypt that no encryption made.
#include <filesystem>
#include <string>
#include <system_error>

#include "Cli.h"
#include "KRCBL.h"
#include "platform/FileSystem.h"

namespace {

int RunCrypt(const CliCall& call) {
    const std::string& mode = call.Get("MODE");
    const std::string& file = call.Get("FILE");
    const std::string& key = call.Get("--key");  // empty = the library's default key
    if (file.empty()) return call.Usage();
    if (call.Has("--key") && key.empty()) {
        // An empty key would silently mean the default key; say so instead.
        CliErr(std::string_view("orvek-cli crypt: --key needs a key of 16, 24 or 32 characters"));
        return 1;
    }

    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec) {
        CliErr("orvek-cli crypt: cannot resolve " + file);
        return 1;
    }
    const std::u16string devicePath = platform::FromNativePath(absolute.lexically_normal().string());
    if (mode == "decrypt") {
        // Everything our encryption writes is whole 16-byte blocks. Anything else was never
        // encrypted, and "decrypting" it would replace it by garbage.
        const LONG size = KB_GetFileSize(devicePath.c_str());
        if (size > 0 && size % 16 != 0) {
            CliErr("orvek-cli crypt: " + file + " is not an encrypted file (" + std::to_string(size) +
                   " bytes, not a multiple of 16); it is left as it is");
            return 1;
        }
    }
    // The key is passed byte for byte and never echoed.
    const int rc = mode == "encrypt" ? KB_EncryptFile(devicePath.c_str(), key.c_str())
                                     : KB_DecryptFile(devicePath.c_str(), key.c_str());
    CliOut(std::to_string(rc));
    return rc < 0 ? 1 : 0;
}

}  // namespace

ORVEK_CLI_COMMAND(RunCrypt, "crypt", "encrypt or decrypt a file in place; prints the library's result code",
                  {{CliArg::Choice("MODE", "encrypt|decrypt"), CliArg::Value("FILE"),
                    CliArg::Option("--key", "TEXT")}});
