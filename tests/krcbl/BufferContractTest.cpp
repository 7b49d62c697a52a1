// What the header promises about the caller's buffers, seen through sentinel-filled
// buffers: which bytes a call writes, which it leaves, and where the terminator goes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KRCBL.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "support/TempInstall.h"

namespace {

const HKEY LM = HKEY_LOCAL_MACHINE;
constexpr const char16_t* kKey = u"\\SOFTWARE\\Kestrun\\Orvek\\Contract";
// Not zero, so a written terminator shows up; the expected bytes avoid this value too, since a
// written 0xA5 would count as untouched.
constexpr BYTE kSentinel = 0xA5;

// Stores raw bytes with a type, as another program could.
void Store(const char16_t* name, DWORD type, const std::vector<BYTE>& bytes) {
    // Goes to RegSetValueEx directly so that type and length can disagree, such as a REG_SZ of
    // three bytes. A failed ASSERT ends only this helper, not the test that called it.
    HKEY key = nullptr;
    ASSERT_TRUE(KB_CreateRegKey(LM, kKey, &key));
    ASSERT_EQ(platform::RegSetValueEx(key, name, type, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
    KB_FreeRegkey(&key);
}

std::vector<BYTE> Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const BYTE*>(p);
    return std::vector<BYTE>(b, b + n);
}

// Index of the first byte from `from` on that is not the sentinel; n when all are.
std::size_t FirstTouched(const BYTE* buffer, std::size_t from, std::size_t n) {
    // Callers pass the end of the expected output as `from`, so a result equal to n proves that
    // nothing was written behind it.
    for (std::size_t i = from; i < n; ++i)
        if (buffer[i] != kSentinel) return i;
    return n;
}

}  // namespace

using RegistryContract = InstallTest;

TEST_F(RegistryContract, DwordReadsCopyTheStoredBytesWhateverTheType) {
    struct Row {
        const char* what;
        DWORD type;
        std::vector<BYTE> stored;
        BOOL ok;
        // Bytes land from the low end: 34 12 replaces only the low half of 0xA5A5A5A5 and gives
        // 0xA5A51234. "7" with its UTF-16 terminator is just four bytes and fits, while "78" needs
        // six and is refused.
        DWORD value;  // the variable afterwards, pre-set to 0xA5A5A5A5
    } rows[] = {
        {"REG_DWORD", REG_DWORD, {0x78, 0x56, 0x34, 0x12}, 1, 0x12345678u},
        {"2-byte REG_BINARY fills the low half", REG_BINARY, {0x34, 0x12}, 1, 0xA5A51234u},
        {"1-byte REG_BINARY", REG_BINARY, {0x07}, 1, 0xA5A5A507u},
        {"REG_SZ \"7\" is its character code", REG_SZ, {'7', 0, 0, 0}, 1, 0x37u},
        {"empty value writes nothing", REG_BINARY, {}, 1, 0xA5A5A5A5u},
        {"5 bytes: refused, untouched", REG_BINARY, {1, 2, 3, 4, 5}, 0, 0xA5A5A5A5u},
        {"REG_SZ \"78\": refused, untouched", REG_SZ, {'7', 0, '8', 0, 0, 0}, 0, 0xA5A5A5A5u},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Store(u"V", r.type, r.stored);
        // Preset again for each row, otherwise a short value would mix with what the row before
        // left.
        DWORD v = 0xA5A5A5A5u;
        EXPECT_EQ(KB_GetRegDW(LM, kKey, u"V", &v), r.ok);
        EXPECT_EQ(v, r.value);
    }
    DWORD v = 0xA5A5A5A5u;
    EXPECT_FALSE(KB_GetRegDW(LM, kKey, u"Missing", &v));
    EXPECT_EQ(v, 0xA5A5A5A5u);
}

TEST_F(RegistryContract, TextAndBinaryReadsWriteTheStoredBytesAndNothingElse) {
    // The margin makes a write past byte 1024 visible instead of letting it run off the array.
    constexpr std::size_t kSize = 1024 + 16;  // the 1024 the call may use, and a margin
    struct Row {
        const char* what;
        std::vector<BYTE> stored;
        BOOL ok;
        std::size_t written;  // bytes overwritten from the start; the rest keep the sentinel
    } rows[] = {
        {"8-bit text without terminator gets none", {'a', 'b', 'c'}, 1, 3},
        {"UTF-16 text with its terminator", {'a', 0, 'b', 0, 0, 0}, 1, 6},
        {"exactly 1024 bytes", std::vector<BYTE>(1024, 0x11), 1, 1024},
        {"1025 bytes: refused, buffer untouched", std::vector<BYTE>(1025, 0x11), 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Store(u"T", REG_SZ, r.stored);
        BYTE buffer[kSize];
        using Getter = BOOL (*)(BYTE*);
        // The casts give the three calls one signature, so each row holds for all of them: the
        // stored bytes arrive as they are, with no conversion between 8-bit and UTF-16 text and no
        // added terminator.
        const Getter getters[] = {
            [](BYTE* b) { return KB_GetRegSZ(LM, kKey, u"T", reinterpret_cast<WCHAR*>(b)); },
            [](BYTE* b) { return KB_GetRegAnsiSZ(LM, kKey, u"T", reinterpret_cast<char*>(b)); },
            [](BYTE* b) { return KB_GetRegBIN(LM, kKey, u"T", b); },
        };
        for (Getter get : getters) {
            // Refilled for each getter, or the bytes of the previous one would hide a call that
            // writes nothing.
            std::memset(buffer, kSentinel, sizeof buffer);
            EXPECT_EQ(get(buffer), r.ok);
            EXPECT_EQ(Bytes(buffer, r.written), std::vector<BYTE>(r.stored.begin(), r.stored.begin() + r.written));
            // For "abc" this scan starts at byte 3, where a terminator would show. For the refused
            // row it starts at 0 and carries the check alone, as the comparison above is then
            // between two empty vectors.
            EXPECT_EQ(FirstTouched(buffer, r.written, kSize), kSize);
        }
    }
}

TEST_F(RegistryContract, EnumerationAppendsToTheCallersList) {
    ASSERT_TRUE(KB_SetRegDW(LM, kKey, u"One", 1));
    // The entry put in beforehand would be lost if the call cleared the list instead of appending.
    KBStringArray names{u"kept"};
    EXPECT_TRUE(KB_RegEnumValue(LM, kKey, &names));
    EXPECT_EQ(names, (KBStringArray{u"kept", u"One"}));
    // A key that does not exist gives FALSE, and the two names gathered so far stay.
    EXPECT_FALSE(KB_RegEnumKey(LM, u"\\No\\Such\\Key", &names));
    EXPECT_EQ(names.size(), 2u);
}

TEST(TextContract, OutputBuffersEndAtTheirTerminator) {
    char hex[8];
    std::memset(hex, kSentinel, sizeof hex);
    KB_Char2Hex(0x3F, hex);
    // The explicit length of 3 brings the terminator into the comparison; a string made from the
    // bare pointer would stop before it.
    EXPECT_EQ(std::string(hex, 3), std::string("3F\0", 3));
    EXPECT_EQ(FirstTouched(reinterpret_cast<BYTE*>(hex), 3, sizeof hex), sizeof hex);

    const BYTE bytes[] = {0x00, 0xAB, 0x10};
    char text[16];
    std::memset(text, kSentinel, sizeof text);
    KB_CharStr2HexStr(bytes, text, 3);
    // Three bytes give six upper-case digits and a terminator, seven in all; the leading zero byte
    // still yields "00".
    EXPECT_EQ(std::string(text, 7), std::string("00AB10\0", 7));
    EXPECT_EQ(FirstTouched(reinterpret_cast<BYTE*>(text), 7, sizeof text), sizeof text);

    // Exactly `length` bytes; those past a short text's end are 0.
    BYTE out[8];
    std::memset(out, kSentinel, sizeof out);
    // The 4 counts output bytes, not digits. "3F" gives 0x3F, the lone "A" gives 0x0A rather than
    // 0xA0, and the last two bytes are filled with 0.
    KB_HexStr2CharStr("3FA", out, 4);
    EXPECT_EQ(Bytes(out, 4), (std::vector<BYTE>{0x3F, 0x0A, 0x00, 0x00}));
    EXPECT_EQ(FirstTouched(out, 4, sizeof out), sizeof out);

    EXPECT_TRUE(
        KB_IsAlphaNumStr(u"\uAC00\uB098"
                         u"1a"));  // Hangul syllables are letters

    // The ciphertext, then one zero byte: length rounded up to 16, plus 1.
    for (int length : {1, 16, 17}) {
        SCOPED_TRACE(length);
        BYTE cipher[64];
        std::memset(cipher, kSentinel, sizeof cipher);
        // Passed in as the text length and returned as the cipher size without the extra zero
        // byte: 1 and 16 both give 16, 17 gives 32. A length that already fills its block gets no
        // further one.
        int n = length;
        ASSERT_EQ(KB_EncryptString(u"abcdefghijklmnopqrstuvwxyz", cipher, &n), 0);
        EXPECT_EQ(n, (length + 15) / 16 * 16);
        EXPECT_EQ(cipher[n], 0);
        EXPECT_EQ(FirstTouched(cipher, static_cast<std::size_t>(n) + 1, sizeof cipher), sizeof cipher);
    }
}

using PathContract = InstallTest;

TEST_F(PathContract, BuffersAreTerminatedOrLeftUntouched) {
    WCHAR out[300];
    // Captures the buffer by reference, so each call scans its current bytes; the buffer has to be
    // refilled before the call under test.
    const auto untouched = [&out] { return FirstTouched(reinterpret_cast<BYTE*>(out), 0, sizeof out) == sizeof out; };
    std::memset(out, kSentinel, sizeof out);
    ASSERT_TRUE(KB_GetFilePathToDirPath(u"\\a\\bc.txt", out));
    // The last backslash goes along with the file name, leaving two characters and the terminator.
    EXPECT_EQ(std::u16string(out, 3), std::u16string(u"\\a\0", 3));
    EXPECT_EQ(FirstTouched(reinterpret_cast<BYTE*>(out), 3 * sizeof(WCHAR), sizeof out), sizeof out);

    std::memset(out, kSentinel, sizeof out);
    EXPECT_FALSE(KB_GetFilePathToDirPath(u"nobackslash", out));
    EXPECT_TRUE(untouched());

    // A module path that would not fit 256 characters leaves the buffer as it was.
    platform::SetModuleFileNameOverride(u"\\" + std::u16string(255, u'd'));
    std::memset(out, kSentinel, sizeof out);
    EXPECT_FALSE(KB_GetModulePath(out, 0));
    EXPECT_TRUE(untouched());
    platform::SetModuleFileNameOverride(u"\\" + std::u16string(254, u'd'));  // 255 + terminator fit
    EXPECT_TRUE(KB_GetModulePath(out, 0));
    EXPECT_EQ(out[255], 0);
    EXPECT_EQ(FirstTouched(reinterpret_cast<BYTE*>(out), 256 * sizeof(WCHAR), sizeof out), sizeof out);
    // The override is not tied to the fixture, so the test empties it itself. Only EXPECT checks
    // stand between setting and emptying it, so a failed one still gets here.
    platform::SetModuleFileNameOverride(u"");
}
