// The self-contained registry calls of the base library.
#include <gtest/gtest.h>

#include <cstring>

#include "KRCBL.h"
#include "platform/Registry.h"
#include "support/TempInstall.h"

namespace {
// Writes values and keys with the KB_ registry calls and reads them back. Each call takes the
// root, a path and a name and needs no open handle, so the tests can mix setters, getters and
// listings freely. The checks centre on what a caller's buffer or list holds afterwards: left
// alone, appended to or filled without a terminator. The last test points the registry at a
// damaged file and expects each call to fail without touching it.
const HKEY LM = HKEY_LOCAL_MACHINE;
constexpr const char16_t* kKey = u"\\SOFTWARE\\Kestrun\\Orvek\\Options\\Log";
}  // namespace

using RegistryKbTest = InstallTest;

TEST_F(RegistryKbTest, DwordValues) {
    EXPECT_FALSE(KB_IsRegKeyExist(LM, kKey));
    EXPECT_TRUE(KB_SetRegDW(LM, kKey, u"LogLvl", 3));  // creates the whole path
    EXPECT_TRUE(KB_IsRegKeyExist(LM, u"\\SOFTWARE\\Kestrun"));
    DWORD v = 99;
    EXPECT_TRUE(KB_GetRegDW(LM, kKey, u"LogLvl", &v));
    EXPECT_EQ(v, 3u);

    v = 77;
    EXPECT_FALSE(KB_GetRegDW(LM, kKey, u"Missing", &v));
    EXPECT_EQ(v, 77u);  // the caller's default stays
    EXPECT_FALSE(KB_GetRegDW(LM, u"\\No\\Key", u"LogLvl", &v));
    EXPECT_EQ(v, 77u);
    // The text is too long for a DWORD, so the read below must fail and leave the caller's number
    // alone instead of storing its first four bytes.
    EXPECT_TRUE(KB_SetRegSZ(LM, kKey, u"Text", u"longer than four bytes"));
    EXPECT_FALSE(KB_GetRegDW(LM, kKey, u"Text", &v));
    EXPECT_EQ(v, 77u);
}

TEST_F(RegistryKbTest, TextAndBinaryValues) {
    WCHAR w[512];
    // Filled with non-zero bytes so that the empty text is seen only if the getter writes a
    // terminator.
    std::memset(w, 0xFF, sizeof w);
    EXPECT_TRUE(KB_SetRegSZ(LM, kKey, u"Empty", u""));
    EXPECT_TRUE(KB_GetRegSZ(LM, kKey, u"Empty", w));
    EXPECT_EQ(std::u16string(w), u"");

    EXPECT_TRUE(KB_SetRegSZ(LM, kKey, u"Date", u"2009년 10월 17일"));
    std::memset(w, 0, sizeof w);
    // Stored as "Date" and read as "date": value names ignore case.
    EXPECT_TRUE(KB_GetRegSZ(LM, kKey, u"date", w));
    EXPECT_EQ(std::u16string(w), u"2009년 10월 17일");

    // Ansi text: its bytes without a terminator, read back byte for byte.
    EXPECT_TRUE(KB_SetRegAnsiSZ(LM, kKey, u"Ansi", "abc"));
    // The stored bytes carry no terminator, so the zeroed buffer makes sure that the text ends.
    char a[1024] = {};
    EXPECT_TRUE(KB_GetRegAnsiSZ(LM, kKey, u"Ansi", a));
    EXPECT_STREQ(a, "abc");

    // Binary: the UTF-16 units, 2 bytes each, no terminator.
    EXPECT_TRUE(KB_SetRegBIN(LM, kKey, u"Bin", u"AB"));
    BYTE b[1024];
    std::memset(b, 0xEE, sizeof b);
    EXPECT_TRUE(KB_GetRegBIN(LM, kKey, u"Bin", b));
    EXPECT_EQ(b[0], 'A');
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[2], 'B');
    EXPECT_EQ(b[3], 0);
    // The fill byte is still there, so nothing was written after the four data bytes. A caller
    // must know the length or clear the buffer first.
    EXPECT_EQ(b[4], 0xEE);

    // The getters read at most 1024 bytes: a longer text fails.
    std::u16string big(600, u'x');
    EXPECT_TRUE(KB_SetRegSZ(LM, kKey, u"Big", big.c_str()));
    // 600 characters are 1200 bytes, over the limit of 1024.
    EXPECT_FALSE(KB_GetRegSZ(LM, kKey, u"Big", w));
    // The longest text that fits: 511 characters and the terminator make 512 units, exactly 1024
    // bytes.
    std::u16string fits(511, u'y');
    EXPECT_TRUE(KB_SetRegSZ(LM, kKey, u"Fits", fits.c_str()));
    EXPECT_TRUE(KB_GetRegSZ(LM, kKey, u"Fits", w));
    EXPECT_EQ(std::u16string(w, 511), fits);
    EXPECT_FALSE(KB_GetRegSZ(LM, kKey, u"Nope", w));
}

TEST_F(RegistryKbTest, KeysValuesAndEnumeration) {
    HKEY k = nullptr;
    EXPECT_TRUE(KB_CreateRegKey(LM, u"\\R\\One", &k));
    EXPECT_NE(k, nullptr);
    // Takes the address of the handle and sets it to null, so a second call on the same variable
    // does no harm.
    KB_FreeRegkey(&k);
    EXPECT_EQ(k, nullptr);
    KB_FreeRegkey(&k);  // null: nothing happens
    EXPECT_TRUE(KB_CreateRegKey(LM, u"\\R\\Two", &k));
    KB_FreeRegkey(&k);
    EXPECT_TRUE(KB_CreateRegKey(LM, u"\\R\\One", &k));  // exists: opened
    KB_FreeRegkey(&k);

    KBStringArray names{u"kept"};
    EXPECT_TRUE(KB_RegEnumKey(LM, u"\\R", &names));
    EXPECT_EQ(names, (KBStringArray{u"kept", u"One", u"Two"}));  // appended, not cleared
    names.clear();
    EXPECT_TRUE(KB_RegEnumKey(LM, u"\\R\\One", &names));
    // A key without subkeys is a success that adds nothing; a missing key is a failure.
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(KB_RegEnumKey(LM, u"\\R\\Three", &names));

    KB_SetRegDW(LM, u"\\R", u"z", 1);
    KB_SetRegDW(LM, u"\\R", u"a", 2);
    EXPECT_TRUE(KB_RegEnumValue(LM, u"\\R", &names));
    // Values are listed in the order they were created, not by name. The list was empty before the
    // call, so the comparison is exact.
    EXPECT_EQ(names, (KBStringArray{u"z", u"a"}));
    // Names of up to 1024 characters are listed; a longer one ends the listing there.
    const std::u16string longest(1024, u'n'), tooLong(1025, u'm');
    KB_SetRegDW(LM, u"\\Long", longest.c_str(), 1);
    KB_SetRegDW(LM, u"\\Long", tooLong.c_str(), 2);
    KB_SetRegDW(LM, u"\\Long", u"after", 3);
    names.clear();
    // The call still returns true although "after" is never reached, so success does not mean that
    // the list is complete.
    EXPECT_TRUE(KB_RegEnumValue(LM, u"\\Long", &names));
    EXPECT_EQ(names, (KBStringArray{longest}));
    names.clear();

    EXPECT_TRUE(KB_DeleteRegValue(LM, u"\\R", u"z"));
    EXPECT_FALSE(KB_DeleteRegValue(LM, u"\\R", u"z"));
    EXPECT_FALSE(KB_DeleteRegValue(LM, u"\\Missing", u"a"));
    // Deletes the key with its subkeys "One" and "Two"; they need not be removed first.
    EXPECT_TRUE(KB_DeleteRegKey(LM, u"\\R"));
    EXPECT_FALSE(KB_IsRegKeyExist(LM, u"\\R\\One"));
    EXPECT_FALSE(KB_DeleteRegKey(LM, u"\\R"));
}

TEST_F(RegistryKbTest, BrokenHiveMeansZeroResults) {
    std::string bad = install.nativeRoot() + "/broken.db";
    const std::string junk(8192, 'j');
    TempInstall::writeFile(bad, junk);
    // From here on the registry calls work on the junk file.
    platform::SetHivePath(bad);
    DWORD v = 5;
    WCHAR w[512] = {};
    KBStringArray names;
    HKEY k = nullptr;
    EXPECT_FALSE(KB_SetRegDW(LM, kKey, u"LogLvl", 1));
    EXPECT_FALSE(KB_SetRegSZ(LM, kKey, u"T", u"x"));
    EXPECT_FALSE(KB_GetRegDW(LM, kKey, u"LogLvl", &v));
    // The caller's default survives a broken registry just as it survives a missing value.
    EXPECT_EQ(v, 5u);
    EXPECT_FALSE(KB_GetRegSZ(LM, kKey, u"T", w));
    EXPECT_FALSE(KB_CreateRegKey(LM, kKey, &k));
    // Even the root key is reported as missing, so a broken registry looks like an empty one to
    // this call.
    EXPECT_FALSE(KB_IsRegKeyExist(LM, u"\\"));
    EXPECT_FALSE(KB_RegEnumKey(LM, u"\\", &names));
    EXPECT_FALSE(KB_DeleteRegKey(LM, kKey));
    // The failed writes must not replace or repair the file: its bytes are the same as before.
    EXPECT_EQ(TempInstall::readFile(bad), junk);
}
