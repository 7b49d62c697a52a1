// Our encrypted files are plain AES-ECB with zero fill: the standard openssl tool reads
// them and writes files we can read.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CryptTestUtil.h"
#include "KRCBL.h"
#include "support/TempInstall.h"

using namespace crypt_test;

// Checks the file format against an independent AES implementation, in both directions. Files
// encrypted by the library are decrypted by the openssl command, and files written by openssl are
// decrypted by the library, with the same key on both sides. The tool is run through the shell and
// keeps the zero fill, so its output is compared with filled plaintext. Where the tool is not
// installed, the tests are skipped.
class CryptInterop : public InstallTest {};

namespace {

bool HaveOpensslTool() { return std::system("openssl version >/dev/null 2>&1") == 0; }

// The key goes to the tool as hex on its command line only; it is never printed.
bool Openssl(bool encrypt, std::size_t keyBytes, const std::string& key, const std::string& in,
             const std::string& out) {
    // The cipher name follows from the key length: 16 bytes give aes-128-ecb. "-nopad" keeps
    // openssl from adding or expecting its own padding, which would not match the zero fill.
    const std::string cmd = std::string("openssl enc ") + (encrypt ? "-e" : "-d") + " -aes-" +
                            std::to_string(keyBytes * 8) + "-ecb -nopad -K " + Hex(key) + " -in '" + in + "' -out '" +
                            out + "' 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
}

std::string ZeroFilled(std::string s) {
    // Rounds up to whole blocks: 17 gives (17 + 15) / 16 * 16 = 32, while 32 stays 32.
    s.resize((s.size() + 15) / 16 * 16, '\0');
    return s;
}

}  // namespace

TEST_F(CryptInterop, OpensslReadsOurFilesAndWeReadTheirs) {
    if (!HaveOpensslTool()) GTEST_SKIP() << "openssl tool not installed";
    const std::string k16 = "q1w2e3r4t5y6u7i8";
    const std::string keys[] = {k16, k16 + "o9p0a1s2", k16 + "o9p0a1s2d3f4g5h6", DefaultKey16(), ""};
    const std::string file = install.nativePath(u"data.bin");
    const std::u16string device = install.devicePath(u"data.bin");
    const std::string other = install.nativePath(u"other.bin");
    // Several chunks with a partial last block.
    const std::string plain = NonZeroBytes(3 * 3072 + 17, 11);

    for (const std::string& keyText : keys) {
        const std::string key = keyText.empty() ? DefaultKey16() : keyText;
        // The trace names the length of the key and not its text.
        SCOPED_TRACE(keyText.empty() ? std::string("empty key text") : std::to_string(key.size()) + "-byte key");

        TempInstall::writeFile(file, plain);
        ASSERT_EQ(KB_EncryptFile(device.c_str(), keyText.c_str()), 0);
        ASSERT_TRUE(Openssl(false, key.size(), key, file, other));
        // The plaintext has 9233 bytes and openssl returns 9248, the last 15 of them fill.
        EXPECT_EQ(TempInstall::readFile(other), ZeroFilled(plain));

        TempInstall::writeFile(other, ZeroFilled(plain));
        ASSERT_TRUE(Openssl(true, key.size(), key, other, file));
        ASSERT_EQ(KB_DecryptFile(device.c_str(), keyText.c_str()), 0);
        // Our own decryption removes those 15 bytes. The plaintext has no zero bytes of its own,
        // so nothing else is cut.
        EXPECT_EQ(TempInstall::readFile(file), plain);
    }
}

TEST_F(CryptInterop, ConfiguredDefaultKeyReplacesTheBuiltInOne) {
    if (!HaveOpensslTool()) GTEST_SKIP() << "openssl tool not installed";
    const std::string configured = "m9n8b7v6c5x4z3l2";
    ScopedEnv env("ORVEK_CIPHER_KEY16", configured);
    const std::string file = install.nativePath(u"data.bin");
    const std::string other = install.nativePath(u"other.bin");
    const std::string plain = NonZeroBytes(40);
    TempInstall::writeFile(file, plain);
    ASSERT_EQ(KB_WrapEncryptFile(install.devicePath(u"data.bin").c_str()), 0);
    // Decrypting with the configured key proves that the wrapper took it from the environment;
    // with any other key the output would not match.
    ASSERT_TRUE(Openssl(false, 16, configured, file, other));
    EXPECT_EQ(TempInstall::readFile(other), ZeroFilled(plain));
}
