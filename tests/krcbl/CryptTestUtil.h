#pragma once
// Helpers shared by the encryption tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "BuildSettings.h"
#include "CryptCipher.h"
#include "platform/BuildConfig.h"

namespace crypt_test {

// While not empty, rename() onto this native path fails with EACCES.
std::string& FailRenameTarget();

// n bytes without a zero byte, reproducible from the seed.
inline std::string NonZeroBytes(std::size_t n, std::uint32_t seed = 1) {
    std::string s(n, '\0');
    for (auto& c : s) {
        seed = seed * 214013u + 2531011u;
        c = static_cast<char>(1 + (seed >> 16) % 255);
    }
    return s;
}

inline std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline std::string FromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

// The block cipher run over whole blocks with `key`, one way or the other.
inline std::string CipherBlocks(const std::string& key, const std::string& in, bool encrypt) {
    krcbl::AesEcb aes;
    EXPECT_TRUE(aes.Init(key.data(), key.size(), encrypt));
    std::string out(in.size(), '\0');
    EXPECT_TRUE(aes.Process(reinterpret_cast<const std::uint8_t*>(in.data()),
                            reinterpret_cast<std::uint8_t*>(out.data()), in.size()));
    return out;
}

inline bool Exists(const std::string& nativePath) { return std::filesystem::exists(nativePath); }

inline std::string DefaultKey16() { return platform::BuildSetting("ORVEK_CIPHER_KEY16", ORVEK_DEFAULT_CIPHER_KEY16); }

// Sets (or with nullopt removes) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace crypt_test
