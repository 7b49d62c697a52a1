// Encryption of files, texts, text files and registry values: AES, each 16-byte block on
// its own, the last partial block filled with zero bytes. Texts travel as 8-bit text in
// the system code page. Nothing here logs: keys and plaintext never reach a log file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "CryptCipher.h"
#include "KRCBL.h"
#include "platform/BuildConfig.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"

namespace {

using krcbl::AesEcb;
using krcbl::CipherKey;
using krcbl::kCipherBlock;
using krcbl::kCipherChunk;
using krcbl::RoundUpToBlock;
using krcbl::WipeBytes;

constexpr int kOk = 0;
constexpr int kEmptyInput = 1;
constexpr int kOpenFailed = -1;
constexpr int kReadFailed = -2;
constexpr int kWriteFailed = -3;
constexpr int kTextFailed = -4;  // registry access, ciphertext length, refused key

// The registry variants read at most this much ciphertext back.
constexpr DWORD kMaxRegCipher = 512;

// Bytes that may hold plaintext or key material: wiped before the memory is given back.
class WipedBuffer {
public:
    explicit WipedBuffer(std::size_t size = 0) : bytes_(size, 0) {}
    ~WipedBuffer() { Wipe(); }
    WipedBuffer(const WipedBuffer&) = delete;
    WipedBuffer& operator=(const WipedBuffer&) = delete;
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    void resize(std::size_t n) {
        if (n < bytes_.size()) WipeBytes(bytes_.data() + n, bytes_.size() - n);
        bytes_.resize(n, 0);
    }
    void Wipe() {
        if (!bytes_.empty()) WipeBytes(bytes_.data(), bytes_.size());
    }

private:
    std::vector<std::uint8_t> bytes_;
};

// The library's built-in keys, chosen by block size; the build setting can be overridden
// through the environment so a device can carry its own keys.
std::string DefaultKeyText(int blockSize) {
    switch (blockSize) {
    case 24: return platform::BuildSetting("ORVEK_CIPHER_KEY24", ORVEK_DEFAULT_CIPHER_KEY24);
    case 32: return platform::BuildSetting("ORVEK_CIPHER_KEY32", ORVEK_DEFAULT_CIPHER_KEY32);
    default: return platform::BuildSetting("ORVEK_CIPHER_KEY16", ORVEK_DEFAULT_CIPHER_KEY16);
    }
}

// An empty key text selects the default key. Keys whose length is not an AES key length
// are refused rather than stretched or cut.
bool ResolveKey(const char* keyText, CipherKey* key) {
    if (keyText && keyText[0] != '\0') key->bytes.assign(keyText);
    else key->bytes = DefaultKeyText(static_cast<int>(kCipherBlock));
    return krcbl::IsCipherKeyLength(key->bytes.size());
}

bool SetUp(AesEcb* cipher, const CipherKey& key, bool encrypt) {
    return cipher->Init(key.bytes.data(), key.bytes.size(), encrypt);
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads a whole regular file. Results: 0 read, kEmptyInput, kOpenFailed, kReadFailed.
// A read error part-way counts as a failed read: a truncated copy must never replace
// the original.
int ReadWholeFile(const std::string& nativePath, WipedBuffer* data) {
    int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kOpenFailed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > LONG_MAX) {
        ::close(fd);
        return kOpenFailed;
    }
    if (st.st_size == 0) {
        ::close(fd);
        return kEmptyInput;
    }
    data->resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < data->size()) {
        ssize_t n = ::read(fd, data->data() + got, data->size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return kReadFailed;
        }
        if (n == 0) break;  // the file shrank since fstat
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got == 0) return kReadFailed;
    data->resize(got);
    return 0;
}

// How many bytes of a deciphered final chunk are written. `have` is the number of
// ciphertext bytes the chunk really had (its last block may be partial). The zero fill
// of the last block is cut: everything from the block's first zero byte on goes, unless
// the block starts with a zero (then it stays as it is).
std::size_t DecryptedLength(const std::uint8_t* plain, std::size_t have) {
    std::size_t lastStart = (have - 1) / kCipherBlock * kCipherBlock;
    std::size_t keep = have - lastStart;
    const std::uint8_t* block = plain + lastStart;
    if (block[0] != 0) {
        for (std::size_t i = 1; i < keep; ++i) {
            if (block[i] == 0) {
                keep = i;
                break;
            }
        }
    }
    return lastStart + keep;
}

// Encrypts or decrypts a file in place through the working file "<path>.kst". The input
// is replaced only by renaming the finished working file over it, so it is never lost or
// half-written; after any failure the working file is gone too (it may hold plaintext).
int TransformFile(LPCWSTR path, const char* keyText, bool encrypt) {
    if (!path || !path[0]) return kOpenFailed;
    CipherKey key;
    if (!ResolveKey(keyText, &key)) return kOpenFailed;
    if (KB_GetFileSize(path) < 0) return kOpenFailed;

    const std::string native = platform::ToNativePath(path);
    WipedBuffer data;
    int rc = ReadWholeFile(native, &data);
    if (rc != 0) return rc;  // empty input: no working file is made

    AesEcb cipher;
    if (!SetUp(&cipher, key, encrypt)) return kOpenFailed;

    const std::size_t total = data.size();
    WipedBuffer in(kCipherChunk), result(RoundUpToBlock(total));
    std::size_t produced = 0;
    for (std::size_t offset = 0; offset < total; offset += kCipherChunk) {
        const std::size_t length = std::min(kCipherChunk, total - offset);
        const std::size_t padded = RoundUpToBlock(length);
        std::memcpy(in.data(), data.data() + offset, length);
        std::memset(in.data() + length, 0, padded - length);
        std::uint8_t* out = result.data() + produced;
        if (!cipher.Process(in.data(), out, padded)) return kWriteFailed;
        // Only the final chunk can carry zero fill; earlier chunks are always whole
        // data and are kept as they are.
        produced += !encrypt && offset + length == total ? DecryptedLength(out, length) : padded;
    }
    // The result takes the input's place with the input's permissions (a decrypted file
    // must not become readable by more people than the encrypted one).
    platform::ReplaceOptions options;
    options.newSuffix = ".kst";
    const platform::ReplaceResult replaced = platform::ReplaceFileDurably(native, {{result.data(), produced}}, options);
    if (replaced) return 0;
    return replaced.newFileOpened ? kWriteFailed : kOpenFailed;
}

int WrapTransform(LPCWSTR path, bool encrypt) {
    if (!path || KB_GetFileSize(path) <= 0) return 0;
    int rc = encrypt ? KB_EncryptFile(path, "") : KB_DecryptFile(path, "");
    return rc < 0 ? rc : 0;
}

}  // namespace

extern "C" {

KRCBL_API int KB_EncryptFile(LPCWSTR path, const char* key) { return TransformFile(path, key, true); }

KRCBL_API int KB_DecryptFile(LPCWSTR path, const char* key) { return TransformFile(path, key, false); }

KRCBL_API int KB_WrapEncryptFile(LPCWSTR path) { return WrapTransform(path, true); }

KRCBL_API int KB_WrapDecryptFile(LPCWSTR path) { return WrapTransform(path, false); }

KRCBL_API int KB_EncryptString(LPCWSTR text, BYTE* out, int* length) {
    if (!text || !out || !length || *length < 0) return kTextFailed;
    CipherKey key;
    AesEcb cipher;
    if (!ResolveKey(nullptr, &key) || !SetUp(&cipher, key, true)) return kTextFailed;

    std::string ansi = platform::WideToAnsi(text);
    const std::size_t length8 = static_cast<std::size_t>(*length);
    const std::size_t padded = RoundUpToBlock(length8);
    // A length beyond the converted text reads as zero bytes, never past the text.
    WipedBuffer plain(padded);
    // An empty text has no buffer at all; memcpy must not see its null pointer.
    if (const std::size_t n = std::min(length8, ansi.size()); n > 0) std::memcpy(plain.data(), ansi.data(), n);
    WipeBytes(ansi.data(), ansi.size());
    if (!cipher.Process(plain.data(), out, padded)) return kTextFailed;
    out[padded] = 0;
    *length = static_cast<int>(padded);
    return 0;
}

KRCBL_API int KB_DecryptString(std::u16string* text, const BYTE* cipherText, int length) {
    if (!text) return kTextFailed;
    text->clear();
    if (length < 0 || length % static_cast<int>(kCipherBlock) != 0) return kTextFailed;
    if (length == 0) return 0;
    if (!cipherText) return kTextFailed;
    CipherKey key;
    AesEcb cipher;
    if (!ResolveKey(nullptr, &key) || !SetUp(&cipher, key, false)) return kTextFailed;

    WipedBuffer plain(static_cast<std::size_t>(length));
    if (!cipher.Process(cipherText, plain.data(), plain.size())) return kTextFailed;
    const auto* begin = reinterpret_cast<const char*>(plain.data());
    *text = platform::AnsiToWide(std::string_view(begin, strnlen(begin, plain.size())));
    return 0;
}

KRCBL_API int KB_SetStringEncryptFile(LPCWSTR text, LPCWSTR path) {
    if (!text || !path || !path[0]) return kOpenFailed;
    CipherKey key;
    AesEcb cipher;
    if (!ResolveKey(nullptr, &key) || !SetUp(&cipher, key, true)) return kTextFailed;

    const std::string native = platform::ToNativePath(path);
    struct stat before {};
    const bool existed = ::stat(native.c_str(), &before) == 0;
    int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return kOpenFailed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kOpenFailed;
    }
    const off_t originalSize = st.st_size;

    std::string ansi = platform::WideToAnsi(text);
    WipedBuffer in(kCipherChunk), result(kCipherChunk);
    bool ok = true;
    for (std::size_t offset = 0; ok && offset < ansi.size(); offset += kCipherChunk) {
        const std::size_t length = std::min(kCipherChunk, ansi.size() - offset);
        const std::size_t padded = RoundUpToBlock(length);
        std::memcpy(in.data(), ansi.data() + offset, length);
        std::memset(in.data() + length, 0, padded - length);
        ok = cipher.Process(in.data(), result.data(), padded) && WriteAll(fd, result.data(), padded);
    }
    WipeBytes(ansi.data(), ansi.size());
    if (ok) ok = ::fsync(fd) == 0;
    if (!ok) {
        // A torn block at the end would shift every later text out of step; put the
        // file back as it was.
        if (::ftruncate(fd, originalSize) != 0) { /* nothing more we can do */
        }
        ::close(fd);
        if (!existed) ::unlink(native.c_str());
        return kWriteFailed;
    }
    if (::close(fd) != 0) return kWriteFailed;
    return 0;
}

KRCBL_API int KB_GetStringEncryptFile(std::u16string* text, LPCWSTR path) {
    if (!text || !path || !path[0]) return kOpenFailed;
    CipherKey key;
    AesEcb cipher;
    if (!ResolveKey(nullptr, &key) || !SetUp(&cipher, key, false)) return kTextFailed;

    WipedBuffer data;
    int rc = ReadWholeFile(platform::ToNativePath(path), &data);
    if (rc != 0) return rc;
    // Not a whole number of blocks: this is no ciphertext of ours.
    if (data.size() % kCipherBlock != 0) return kTextFailed;

    // Each chunk contributes its bytes up to its first zero. The bytes are joined before
    // the code-page conversion so a double-byte character that straddles a chunk border
    // stays one character.
    WipedBuffer plain(data.size());
    std::size_t joined = 0;
    WipedBuffer result(kCipherChunk);
    for (std::size_t offset = 0; offset < data.size(); offset += kCipherChunk) {
        const std::size_t length = std::min(kCipherChunk, data.size() - offset);
        if (!cipher.Process(data.data() + offset, result.data(), length)) return kReadFailed;
        const auto* begin = reinterpret_cast<const char*>(result.data());
        const std::size_t n = strnlen(begin, length);
        std::memcpy(plain.data() + joined, begin, n);
        joined += n;
    }
    text->append(platform::AnsiToWide(std::string_view(reinterpret_cast<const char*>(plain.data()), joined)));
    return 0;
}

KRCBL_API int KB_EncRegString(LPCWSTR text, HKEY root, LPCWSTR subKey, LPCWSTR valueName) {
    if (!text) return kTextFailed;
    std::string ansi = platform::WideToAnsi(text);
    int length = static_cast<int>(ansi.size());
    WipeBytes(ansi.data(), ansi.size());
    std::vector<BYTE> cipherText(static_cast<std::size_t>(length) + kCipherBlock + 1);
    int rc = KB_EncryptString(text, cipherText.data(), &length);
    if (rc < 0) return rc;
    // What cannot be read back must not be stored as if it had worked.
    if (static_cast<DWORD>(length) > kMaxRegCipher) return kTextFailed;

    HKEY key = nullptr;
    if (platform::RegCreateKeyEx(root, subKey, &key) != ERROR_SUCCESS) return kTextFailed;
    LONG set = platform::RegSetValueEx(key, valueName, REG_SZ, cipherText.data(), static_cast<DWORD>(length));
    platform::RegCloseKey(key);
    return set == ERROR_SUCCESS ? 0 : kTextFailed;
}

KRCBL_API int KB_DecRegString(std::u16string* text, HKEY root, LPCWSTR subKey, LPCWSTR valueName) {
    if (!text) return kTextFailed;
    text->clear();
    HKEY key = nullptr;
    if (platform::RegOpenKeyEx(root, subKey, false, &key) != ERROR_SUCCESS) return kTextFailed;
    DWORD type = REG_NONE;
    DWORD size = 0;
    LONG q = platform::RegQueryValueEx(key, valueName, &type, nullptr, &size);
    BYTE stored[kMaxRegCipher] = {};
    if (q == ERROR_SUCCESS && size <= kMaxRegCipher) {
        size = kMaxRegCipher;
        q = platform::RegQueryValueEx(key, valueName, &type, stored, &size);
    } else if (q == ERROR_SUCCESS) {
        q = ERROR_MORE_DATA;
    }
    platform::RegCloseKey(key);
    if (q != ERROR_SUCCESS) return kTextFailed;
    if (size == 0) return 0;
    int rc = KB_DecryptString(text, stored, static_cast<int>(size));
    WipeBytes(stored, sizeof stored);
    return rc < 0 ? rc : 0;
}

}  // extern "C"
