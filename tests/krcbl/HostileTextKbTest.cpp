// Texts from outside through the encryption and conversion functions: a code page 949
// sequence the converter swallows, an empty text, lengths no encryption makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KRCBL.h"
#include "support/ReproData.h"

namespace {

class HostileTextKb : public InstallTest {
protected:
    // The file encryption works on bytes, so it can encrypt 949 text that no UTF-16 text
    // converts to; returns the ciphertext.
    std::string EncryptBytes(const std::string& plain) {
        const std::u16string path = install.devicePath(u"text.enc");
        TempInstall::writeFile(install.nativePath(u"text.enc"), plain);
        EXPECT_EQ(KB_EncryptFile(path.c_str(), ""), 0);
        return TempInstall::readFile(install.nativePath(u"text.enc"));
    }
};

TEST_F(HostileTextKb, DecryptedTextEndingInASwallowedSequenceConvertsWithoutReadingPastIt) {
    const std::string tail = ReproInput("cp949-a2e8-tail.bin");
    const std::string texts[] = {"note " + tail, tail, std::string(3072 - 2, 'a') + tail,
                                 std::string(3072 - 1, 'a') + tail};
    for (const std::string& plain : texts) {
        SCOPED_TRACE(plain.size());
        const std::string cipher = EncryptBytes(plain);
        const std::u16string expected = std::u16string(plain.begin(), plain.end() - 2) + u"?";

        std::u16string text = u"x";
        EXPECT_EQ(
            KB_DecryptString(&text, reinterpret_cast<const BYTE*>(cipher.data()), static_cast<int>(cipher.size())), 0);
        EXPECT_EQ(text, expected);

        text.clear();
        EXPECT_EQ(KB_GetStringEncryptFile(&text, install.devicePath(u"text.enc").c_str()), 0);
        EXPECT_EQ(text, expected);
    }
}

TEST_F(HostileTextKb, EmptyTextEncryptsToNothing) {
    BYTE out[17];
    std::fill(std::begin(out), std::end(out), BYTE{0xAA});
    int length = 0;
    EXPECT_EQ(KB_EncryptString(u"", out, &length), 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(out[0], 0);
    std::u16string text = u"x";
    EXPECT_EQ(KB_DecryptString(&text, out, 0), 0);
    EXPECT_EQ(text, u"");
}

}  // namespace
