// Known answers of the AES standard for the block cipher the library uses, and the same
// answer through the file interface with a key given as text.
#include <gtest/gtest.h>

#include "CryptCipher.h"
#include "CryptTestUtil.h"
#include "KRCBL.h"
#include "support/TempInstall.h"

using namespace crypt_test;

class CipherFile : public InstallTest {};

namespace {

struct KnownAnswer {
    const char* name;
    const char* key;
    const char* plain;
    const char* cipher;
};

const KnownAnswer kKnownAnswers[] = {
    {"AES-128", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"AES-192", "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"AES-256", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
     "8ea2b7ca516745bfeafc49904b496089"},
    {"AES-128 cipher example", "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
     "3925841d02dc09fbdc118597196a0b32"},
};

}  // namespace

TEST(CipherBlock, KnownAnswersBothWays) {
    for (const KnownAnswer& k : kKnownAnswers) {
        SCOPED_TRACE(k.name);
        const std::string key = FromHex(k.key), plain = FromHex(k.plain), cipher = FromHex(k.cipher);
        EXPECT_EQ(Hex(CipherBlocks(key, plain, true)), k.cipher);
        EXPECT_EQ(Hex(CipherBlocks(key, cipher, false)), k.plain);
        // Blocks are independent: two equal blocks give two equal cipher blocks.
        EXPECT_EQ(Hex(CipherBlocks(key, plain + plain, true)), std::string(k.cipher) + k.cipher);
    }
}

TEST(CipherBlock, RefusesOtherKeyLengthsAndPartialBlocks) {
    krcbl::AesEcb aes;
    const std::string key(40, 'k');
    for (std::size_t n : {0u, 1u, 15u, 17u, 20u, 31u, 33u, 40u}) EXPECT_FALSE(aes.Init(key.data(), n, true)) << n;
    ASSERT_TRUE(aes.Init(key.data(), 16, true));
    std::uint8_t buf[32] = {};
    EXPECT_FALSE(aes.Process(buf, buf, 17));
}

TEST_F(CipherFile, EncryptFileMatchesKnownAnswerWithTextKey) {
    // This standard key has no zero byte, so it can be passed as an 8-bit key text.
    const KnownAnswer& k = kKnownAnswers[3];
    const std::string key = FromHex(k.key);
    const std::string file = install.nativePath(u"block.bin");
    TempInstall::writeFile(file, FromHex(k.plain));
    ASSERT_EQ(KB_EncryptFile(install.devicePath(u"block.bin").c_str(), key.c_str()), 0);
    EXPECT_EQ(Hex(TempInstall::readFile(file)), k.cipher);
    ASSERT_EQ(KB_DecryptFile(install.devicePath(u"block.bin").c_str(), key.c_str()), 0);
    EXPECT_EQ(Hex(TempInstall::readFile(file)), k.plain);
}
