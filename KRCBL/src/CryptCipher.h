#pragma once
// AES in electronic-codebook mode without padding, over OpenSSL's EVP interface.
// Every 16-byte block is enciphered on its own; the caller does the zero fill.
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace krcbl {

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
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    }
};

class AesEcb {
public:
    AesEcb() : ctx_(EVP_CIPHER_CTX_new()) {}
    ~AesEcb() { EVP_CIPHER_CTX_free(ctx_); }
    AesEcb(const AesEcb&) = delete;
    AesEcb& operator=(const AesEcb&) = delete;

    // key is 16, 24 or 32 raw bytes (AES-128, -192, -256); anything else is refused.
    bool Init(const void* key, std::size_t keyLength, bool encrypt) {
        ready_ = false;
        if (!ctx_ || !key) return false;
        const EVP_CIPHER* cipher = nullptr;
        switch (keyLength) {
        case 16: cipher = EVP_aes_128_ecb(); break;
        case 24: cipher = EVP_aes_192_ecb(); break;
        case 32: cipher = EVP_aes_256_ecb(); break;
        default: return false;
        }
        if (EVP_CipherInit_ex(ctx_, cipher, nullptr, static_cast<const unsigned char*>(key), nullptr,
                              encrypt ? 1 : 0) != 1)
            return false;
        EVP_CIPHER_CTX_set_padding(ctx_, 0);
        ready_ = true;
        return true;
    }

    // Enciphers or deciphers length bytes (a multiple of 16); in and out may be the same
    // buffer or disjoint ones.
    bool Process(const std::uint8_t* in, std::uint8_t* out, std::size_t length) {
        if (!ready_ || length % kCipherBlock != 0) return false;
        if (length == 0) return true;
        int produced = 0;
        if (EVP_CipherUpdate(ctx_, out, &produced, in, static_cast<int>(length)) != 1) return false;
        return static_cast<std::size_t>(produced) == length;
    }

private:
    EVP_CIPHER_CTX* ctx_;
    bool ready_ = false;
};

}  // namespace krcbl
