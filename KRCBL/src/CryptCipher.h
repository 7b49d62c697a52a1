#pragma once
// AES in electronic-codebook mode without padding, over OpenSSL's EVP interface.
// Every 16-byte block is enciphered on its own; the caller does the zero fill.
//
// OpenSSL is opened when the first cipher is made, not when the program starts: most
// starts never encrypt anything, and the library is large. Without it, every cipher
// fails to initialise (and so every encryption and decryption fails, cleanly).
#include <dlfcn.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <string.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace krcbl {

struct CryptoApi {
    bool loaded = false;
    decltype(&EVP_CIPHER_CTX_new) ctxNew = nullptr;
    decltype(&EVP_CIPHER_CTX_free) ctxFree = nullptr;
    decltype(&EVP_CIPHER_CTX_set_padding) setPadding = nullptr;
    decltype(&EVP_CipherInit_ex) cipherInit = nullptr;
    decltype(&EVP_CipherUpdate) cipherUpdate = nullptr;
    decltype(&EVP_aes_128_ecb) aes128 = nullptr;
    decltype(&EVP_aes_192_ecb) aes192 = nullptr;
    decltype(&EVP_aes_256_ecb) aes256 = nullptr;
};

// The functions of the OpenSSL the program was built with, loaded once per process.
inline const CryptoApi& Crypto() {
    static const CryptoApi api = [] {
        CryptoApi a;
#define KRCBL_STR2(x) #x
#define KRCBL_STR(x) KRCBL_STR2(x)
        void* lib = dlopen("libcrypto.so." KRCBL_STR(OPENSSL_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
#undef KRCBL_STR
#undef KRCBL_STR2
        if (!lib) return a;
        auto get = [lib](auto* fn, const char* name) {
            *fn = reinterpret_cast<std::remove_reference_t<decltype(*fn)>>(dlsym(lib, name));
            return *fn != nullptr;
        };
        a.loaded = get(&a.ctxNew, "EVP_CIPHER_CTX_new") && get(&a.ctxFree, "EVP_CIPHER_CTX_free") &&
                   get(&a.setPadding, "EVP_CIPHER_CTX_set_padding") && get(&a.cipherInit, "EVP_CipherInit_ex") &&
                   get(&a.cipherUpdate, "EVP_CipherUpdate") && get(&a.aes128, "EVP_aes_128_ecb") &&
                   get(&a.aes192, "EVP_aes_192_ecb") && get(&a.aes256, "EVP_aes_256_ecb");
        return a;  // the library stays loaded for the rest of the process
    }();
    return api;
}

// Overwrites secret bytes in a way the compiler may not leave out.
inline void WipeBytes(void* data, std::size_t length) {
    if (data && length) explicit_bzero(data, length);
}

constexpr std::size_t kCipherBlock = 16;
constexpr std::size_t kCipherChunk = 3072;  // 192 blocks per file chunk

constexpr std::size_t RoundUpToBlock(std::size_t n) { return (n + kCipherBlock - 1) / kCipherBlock * kCipherBlock; }

inline bool IsCipherKeyLength(std::size_t n) { return n == 16 || n == 24 || n == 32; }

// Key bytes that are wiped when they go out of scope.
struct CipherKey {
    std::string bytes;
    CipherKey() = default;
    explicit CipherKey(std::string b) : bytes(std::move(b)) {}
    CipherKey(const CipherKey&) = delete;
    CipherKey& operator=(const CipherKey&) = delete;
    ~CipherKey() {
        if (!bytes.empty()) WipeBytes(bytes.data(), bytes.size());
    }
};

class AesEcb {
public:
    AesEcb() : ctx_(Crypto().loaded ? Crypto().ctxNew() : nullptr) {}
    ~AesEcb() {
        if (ctx_) Crypto().ctxFree(ctx_);
    }
    AesEcb(const AesEcb&) = delete;
    AesEcb& operator=(const AesEcb&) = delete;

    // key is 16, 24 or 32 raw bytes (AES-128, -192, -256); anything else is refused.
    bool Init(const void* key, std::size_t keyLength, bool encrypt) {
        ready_ = false;
        if (!ctx_ || !key) return false;
        const EVP_CIPHER* cipher = nullptr;
        switch (keyLength) {
        case 16: cipher = Crypto().aes128(); break;
        case 24: cipher = Crypto().aes192(); break;
        case 32: cipher = Crypto().aes256(); break;
        default: return false;
        }
        if (Crypto().cipherInit(ctx_, cipher, nullptr, static_cast<const unsigned char*>(key), nullptr,
                                encrypt ? 1 : 0) != 1)
            return false;
        Crypto().setPadding(ctx_, 0);
        ready_ = true;
        return true;
    }

    // Enciphers or deciphers length bytes (a multiple of 16); in and out may be the same
    // buffer or disjoint ones.
    bool Process(const std::uint8_t* in, std::uint8_t* out, std::size_t length) {
        if (!ready_ || length % kCipherBlock != 0) return false;
        if (length == 0) return true;
        int produced = 0;
        if (Crypto().cipherUpdate(ctx_, out, &produced, in, static_cast<int>(length)) != 1) return false;
        return static_cast<std::size_t>(produced) == length;
    }

private:
    EVP_CIPHER_CTX* ctx_;
    bool ready_ = false;
};

}  // namespace krcbl
