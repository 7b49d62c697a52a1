// Texts into byte buffers, text files and registry values: code page 949 on the way in
// and out, block independence, and the refusals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <vector>

#include "CryptCipher.h"
#include "CryptTestUtil.h"
#include "KRCBL.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "support/TempInstall.h"

using namespace crypt_test;

// Checks the text encryption of KRCBL.h, which turns UTF-16 text into code page 949 bytes,
// zero-fills them to whole 16-byte blocks and enciphers them with the default key into a buffer, a
// file or a registry value. The expected ciphertext comes from ReferenceEncrypt, which takes its
// own route through CipherBlocks, so a change in padding, key or block handling shows up as a
// difference. The failure tests pin the result codes and what happens to the caller's text, which
// differs from one function to the next.
class TextCrypt : public InstallTest {};

namespace {

const char16_t* const kSubKey = u"\\SOFTWARE\\Kestrun\\Orvek\\Test";

// The length runs both ways: it goes in as the number of code page 949 bytes to encipher and comes
// back as the ciphertext size. The returned vector is one byte longer than that, so the caller can
// look at the byte behind the ciphertext.
std::vector<BYTE> Encrypt(const std::u16string& text, int* length) {
    *length = static_cast<int>(platform::WideToAnsi(text).size());
    // Sixteen spare bytes cover the padding and the closing zero byte. The tightest case is a text
    // of 1 byte, which needs 16 + 1 = 17 bytes and gets exactly 17. The 0xEE fill means that a
    // zero found there was written by the call.
    std::vector<BYTE> out(static_cast<std::size_t>(*length) + 16, 0xEE);
    EXPECT_EQ(KB_EncryptString(text.c_str(), out.data(), length), 0);
    out.resize(static_cast<std::size_t>(*length) + 1);
    return out;
}

// The default-key ECB encryption of raw bytes, zero-filled, done independently.
std::string ReferenceEncrypt(std::string bytes) {
    // A size that is already a multiple of 16 stays as it is, so no extra padding block appears.
    bytes.resize(krcbl::RoundUpToBlock(bytes.size()), '\0');
    return CipherBlocks(DefaultKey16(), bytes, true);
}

}  // namespace

TEST_F(TextCrypt, EncryptStringUsesCodePage949AndRoundTrips) {
    const std::u16string text = u"로또 6/45 번호 가나";
    const std::string cp949 = platform::WideToAnsi(text);
    // WideToAnsi also supplies the expected bytes further down, so its own output is first pinned
    // against literal bytes.
    ASSERT_EQ(cp949.substr(cp949.size() - 4), "\xB0\xA1\xB3\xAA");  // 가나 in code page 949
    int length = 0;
    std::vector<BYTE> cipher = Encrypt(text, &length);
    // The text has 19 bytes in code page 949, seven Korean syllables of two bytes and five...
    EXPECT_EQ(length, static_cast<int>(krcbl::RoundUpToBlock(cp949.size())));
    EXPECT_EQ(cipher[static_cast<std::size_t>(length)], 0);  // one zero byte after the ciphertext
    EXPECT_EQ(std::string(cipher.begin(), cipher.begin() + length), ReferenceEncrypt(cp949));

    // The old content must vanish: this function replaces the caller's text, while
    // KB_GetStringEncryptFile appends to it.
    std::u16string back = u"old";
    ASSERT_EQ(KB_DecryptString(&back, cipher.data(), length), 0);
    EXPECT_EQ(back, text);

    // Only the first `length` bytes are enciphered.
    int four = 4;
    std::vector<BYTE> part(32);
    ASSERT_EQ(KB_EncryptString(u"ABCDEFGH", part.data(), &four), 0);
    EXPECT_EQ(four, 16);
    // The count is now 16, the whole block. The twelve zero bytes that filled it up must not
    // appear in the text.
    ASSERT_EQ(KB_DecryptString(&back, part.data(), four), 0);
    EXPECT_EQ(back, u"ABCD");
}

TEST_F(TextCrypt, EqualFirstBlocksGiveEqualCipherBlocks) {
    int la = 0, lb = 0;
    // Both texts have 27 bytes and share the first 16, so they fill two blocks and differ only in
    // the second.
    std::vector<BYTE> a = Encrypt(u"0123456789ABCDEF-first text", &la);
    std::vector<BYTE> b = Encrypt(u"0123456789ABCDEF+other text", &lb);
    ASSERT_EQ(la, 32);
    ASSERT_EQ(lb, 32);
    // Each block is enciphered on its own, with nothing carried over from a neighbour. Chaining or
    // a random start value would break this comparison, and with it the format of stored data.
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 16, b.begin()));
    EXPECT_FALSE(std::equal(a.begin() + 16, a.begin() + 32, b.begin() + 16));
}

TEST_F(TextCrypt, DecryptStringRefusesPartialBlocks) {
    std::vector<BYTE> bytes(48, 0x41);
    // The buffer holds 48 bytes, so every positive length here lies within it. The -16 is a
    // multiple of the block size and must still be refused for its sign.
    for (int length : {20, 1, 15, 17, 47, -16}) {
        std::u16string text = u"left over";
        EXPECT_EQ(KB_DecryptString(&text, bytes.data(), length), -4) << length;
        EXPECT_TRUE(text.empty()) << length;
    }
    std::u16string text = u"left over";
    // Zero bytes count as zero whole blocks: this is a success with an empty text, not a refusal.
    EXPECT_EQ(KB_DecryptString(&text, bytes.data(), 0), 0);
    EXPECT_TRUE(text.empty());
}

TEST_F(TextCrypt, TextFunctionsRefuseAMisconfiguredDefaultKey) {
    // The value has 17 characters, one more than the 16-byte key takes. It must be refused, not
    // cut to size.
    ScopedEnv env("ORVEK_CIPHER_KEY16", "seventeen-chars!!");
    int length = 3;
    std::vector<BYTE> out(32);
    std::u16string text;
    EXPECT_EQ(KB_EncryptString(u"abc", out.data(), &length), -4);
    // Sixteen bytes are a valid length, so the -4 can only come from the key.
    EXPECT_EQ(KB_DecryptString(&text, out.data(), 16), -4);
    EXPECT_EQ(KB_SetStringEncryptFile(u"abc", install.devicePath(u"t.enc").c_str()), -4);
    EXPECT_FALSE(Exists(install.nativePath(u"t.enc")));
    EXPECT_EQ(KB_EncRegString(u"abc", HKEY_LOCAL_MACHINE, kSubKey, u"Secret"), -4);
}

TEST_F(TextCrypt, StringFileAppendsAndReadsBack) {
    const std::u16string path = install.devicePath(u"Data\\t.enc");
    const std::string native = install.nativePath(u"Data\\t.enc");
    // 1 + 2 x 1536 bytes: the character at bytes 3071-3072 straddles the chunk border.
    std::u16string longText = u"a";
    // Each syllable takes two bytes, which gives 3073 bytes of text and 3088 bytes of ciphertext.
    for (int i = 0; i < 1536; ++i) longText += u"가";
    TempInstall::writeFile(native, "");

    ASSERT_EQ(KB_SetStringEncryptFile(longText.c_str(), path.c_str()), 0);
    EXPECT_EQ(TempInstall::readFile(native), ReferenceEncrypt(platform::WideToAnsi(longText)));
    std::u16string back = u"before:";
    ASSERT_EQ(KB_GetStringEncryptFile(&back, path.c_str()), 0);
    EXPECT_EQ(back, u"before:" + longText);

    // A second text goes behind the first; existing content stays in front.
    const std::string first = TempInstall::readFile(native);
    ASSERT_EQ(KB_SetStringEncryptFile(u"둘째", path.c_str()), 0);
    const std::string both = TempInstall::readFile(native);
    EXPECT_EQ(both.substr(0, first.size()), first);
    // Each text is padded on its own, so the second one starts on a block boundary and its
    // ciphertext does not depend on the first.
    EXPECT_EQ(both.substr(first.size()), ReferenceEncrypt(platform::WideToAnsi(u"둘째")));

    // A missing file is created.
    const std::u16string fresh = install.devicePath(u"fresh.enc");
    ASSERT_EQ(KB_SetStringEncryptFile(u"hello", fresh.c_str()), 0);
    // Reading appends, so the text of the earlier read has to go first.
    back.clear();
    ASSERT_EQ(KB_GetStringEncryptFile(&back, fresh.c_str()), 0);
    EXPECT_EQ(back, u"hello");
}

TEST_F(TextCrypt, StringFileReadResults) {
    TempInstall::writeFile(install.nativePath(u"empty.enc"), "");
    TempInstall::writeFile(install.nativePath(u"odd.enc"), std::string(20, 'x'));
    struct Case {
        const char16_t* name;
        int result;
    } cases[] = {{u"empty.enc", 1}, {u"missing.enc", -1}, {u"odd.enc", -4}, {u"Log", -1}};
    for (const Case& c : cases) {
        std::u16string text = u"kept";
        EXPECT_EQ(KB_GetStringEncryptFile(&text, install.devicePath(c.name).c_str()), c.result)
            << platform::ToUtf8(c.name);
        // Neither an empty file nor a failed read may touch the caller's text.
        EXPECT_EQ(text, u"kept");
    }
    EXPECT_EQ(KB_SetStringEncryptFile(u"x", install.devicePath(u"no\\such\\dir\\f.enc").c_str()), -1);
}

TEST_F(TextCrypt, StringFileFailedAppendPutsTheFileBack) {
    const std::string native = install.nativePath(u"t.enc");
    const std::string before = NonZeroBytes(4000);
    TempInstall::writeFile(native, before);
    // 200 bytes become 208 of ciphertext. Behind the 4000 bytes already there they would end at
    // 4208, past the limit of 4096, so the append fails after the file was opened.
    const std::u16string text(200, u'x');
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write reports
    // an error instead.
    sighandler_t handler = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = old;
    // Only the soft limit goes down. An unprivileged process may raise it again up to the hard
    // limit, but could not restore a lowered hard limit.
    lowered.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &lowered);
    const int rc = KB_SetStringEncryptFile(text.c_str(), install.devicePath(u"t.enc").c_str());
    // The limit and the signal action hold for the whole process, so both are put back before
    // anything else writes to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, handler);
    EXPECT_EQ(rc, -3);
    EXPECT_EQ(TempInstall::readFile(native), before);
}

TEST_F(TextCrypt, RegistryStringsRoundTripAsRawCiphertext) {
    const std::u16string text = u"비밀 설정 값";
    ASSERT_EQ(KB_EncRegString(text.c_str(), HKEY_LOCAL_MACHINE, kSubKey, u"Secret"), 0);

    HKEY key = nullptr;
    ASSERT_EQ(platform::RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSubKey, false, &key), ERROR_SUCCESS);
    // The size goes in as the room in the buffer and comes back as the number of bytes stored.
    DWORD type = REG_NONE, size = 64;
    BYTE stored[64] = {};
    ASSERT_EQ(platform::RegQueryValueEx(key, u"Secret", &type, stored, &size), ERROR_SUCCESS);
    platform::RegCloseKey(key);
    EXPECT_EQ(type, REG_SZ);
    // The string is built with the explicit size because ciphertext may contain zero bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(stored), size), ReferenceEncrypt(platform::WideToAnsi(text)));

    std::u16string back = u"old";
    ASSERT_EQ(KB_DecRegString(&back, HKEY_LOCAL_MACHINE, kSubKey, u"Secret"), 0);
    EXPECT_EQ(back, text);

    // An empty text is stored as an empty value and reads back empty.
    ASSERT_EQ(KB_EncRegString(u"", HKEY_LOCAL_MACHINE, kSubKey, u"Empty"), 0);
    back = u"old";
    EXPECT_EQ(KB_DecRegString(&back, HKEY_LOCAL_MACHINE, kSubKey, u"Empty"), 0);
    EXPECT_TRUE(back.empty());
}

TEST_F(TextCrypt, RegistryStringFailures) {
    // A stored value that is not whole blocks, and one longer than can be read back.
    HKEY key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyEx(HKEY_LOCAL_MACHINE, kSubKey, &key), ERROR_SUCCESS);
    // 528 bytes are 33 whole blocks, so the long value is refused for its length alone, while 20
    // bytes fail the block check.
    std::vector<BYTE> bytes(528, 0x41);
    ASSERT_EQ(platform::RegSetValueEx(key, u"Odd", REG_SZ, bytes.data(), 20), ERROR_SUCCESS);
    ASSERT_EQ(platform::RegSetValueEx(key, u"Long", REG_SZ, bytes.data(), 528), ERROR_SUCCESS);
    platform::RegCloseKey(key);

    for (const char16_t* name : {u"Missing", u"Odd", u"Long"}) {
        std::u16string text = u"old";
        EXPECT_EQ(KB_DecRegString(&text, HKEY_LOCAL_MACHINE, kSubKey, name), -4) << platform::ToUtf8(name);
        EXPECT_TRUE(text.empty());
    }
    std::u16string text;
    EXPECT_EQ(KB_DecRegString(&text, HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\NoSuchKey", u"Secret"), -4);

    // A text whose ciphertext would exceed what can be read back is not stored.
    const std::u16string longText(513, u'z');
    // 513 bytes round up to 528, one block more than the 512 that can be read back.
    EXPECT_EQ(KB_EncRegString(longText.c_str(), HKEY_LOCAL_MACHINE, kSubKey, u"TooLong"), -4);
    EXPECT_EQ(KB_DecRegString(&text, HKEY_LOCAL_MACHINE, kSubKey, u"TooLong"), -4);
    // 512 bytes are exactly 32 blocks and get no padding, so this is the longest ASCII text that
    // fits.
    const std::u16string fits(512, u'z');
    ASSERT_EQ(KB_EncRegString(fits.c_str(), HKEY_LOCAL_MACHINE, kSubKey, u"Fits"), 0);
    ASSERT_EQ(KB_DecRegString(&text, HKEY_LOCAL_MACHINE, kSubKey, u"Fits"), 0);
    EXPECT_EQ(text, fits);
}
