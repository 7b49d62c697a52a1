// Memory, hexadecimal text, conversions, split and join, text tests and the colour fade.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#include "KRCBL.h"

// Runs the small KB_ helpers over tables of inputs and exact results, with the odd cases beside
// the ordinary ones. Output variables often start with a value that differs from the expected one,
// so a call that writes nothing is noticed. Blocks handed out by the memory and conversion helpers
// belong to the caller and are freed in the same test.
TEST(FadedColor, Table) {
    struct Case {
        unsigned percent;
        COLORREF in, out;
    } cases[] = {
        {0, RGB(181, 218, 255), RGB(181, 218, 255)},
        {100, RGB(0, 105, 210), RGB(255, 255, 255)},
        {100, RGB(1, 2, 3), RGB(255, 254, 254)},
        {50, RGB(0, 105, 210), RGB(125, 179, 232)},
        {1, RGB(0, 0, 0), RGB(0, 0, 0)},              // c = 0
        {2, RGB(0, 0, 0), RGB(3, 3, 3)},              // c = 1: 255 / 75 = 3.4
        {356, RGB(0, 105, 210), RGB(255, 255, 255)},  // only the low byte (100) counts
        {200, RGB(0, 0, 0), RGB(254, 254, 254)},      // c = 150 -> 510, wraps to 254
    };
    // The 50 percent row can be followed by hand: c = 50 * 75 / 100 = 37, and each channel moves c
    // / 75 of its way to 255. That gives 0 + 125, 105 + 74 and 210 + 22, with fractions dropped.
    // At 100 percent the channels 2 and 3 end at 254, so a full fade may stop one short of white.
    for (const Case& c : cases)
        EXPECT_EQ(KB_GetFadedColor(c.percent, c.in), c.out) << c.percent << " " << std::hex << c.in;
}

TEST(SplitAndJoin, Table) {
    struct Case {
        const char16_t* text;
        const char16_t* sep;
        KBStringArray parts;
    } cases[] = {
        {u"03,11,17,25,38,42", u",", {u"03", u"11", u"17", u"25", u"38", u"42"}},
        {u"", u",", {u""}},
        {u"a,,b", u",", {u"a", u"", u"b"}},
        {u"a,b,", u",", {u"a", u"b", u""}},
        {u",a", u",", {u"", u"a"}},
        {u"a<>b<>c", u"<>", {u"a", u"b", u"c"}},
        {u"no separator", u",", {u"no separator"}},
        {u"abc", u"", {u"abc"}},  // an empty separator splits nothing
    };
    for (const Case& c : cases) {
        KBStringArray parts{u"old"};
        EXPECT_TRUE(KB_ConvSeparateStrToStringArray(&parts, c.text, c.sep));
        EXPECT_EQ(parts, c.parts);
        std::u16string joined = u"old";
        // Joining the parts must give back the very text that was split, which works only if empty
        // parts at the start, in the middle and at the end are kept.
        EXPECT_TRUE(KB_ConvStringArrayToSeparateStr(&joined, &parts, c.sep));
        EXPECT_EQ(joined, c.text);
    }
    std::u16string joined = u"x";
    // An array without parts joins to an empty text, but splitting an empty text gives one empty
    // part, so this case does not survive the way back.
    KBStringArray none;
    EXPECT_TRUE(KB_ConvStringArrayToSeparateStr(&joined, &none, u","));
    EXPECT_EQ(joined, u"");
}

TEST(Hex, Conversions) {
    char out[3];
    struct Case {
        BYTE v;
        const char* hex;
    } bytes[] = {{0, "00"}, {9, "09"}, {63, "3F"}, {171, "AB"}, {255, "FF"}};
    for (const Case& c : bytes) {
        KB_Char2Hex(c.v, out);
        EXPECT_STREQ(out, c.hex);
        BYTE back = 1;
        KB_Hex2Char(c.hex, &back);
        EXPECT_EQ(back, c.v);
    }
    struct Parse {
        const char* text;
        // At most two digits are read, and only 0-9 and upper-case A-F count. Reading stops at the
        // first other character: "3f" gives 3, "G1" gives 0 and "123" gives 0x12.
        BYTE v;
    } parses[] = {{"3F", 63}, {"3f", 3}, {"G1", 0}, {"", 0}, {"A", 10}, {"123", 0x12}, {"-1", 0}};
    for (const Parse& c : parses) {
        BYTE v = 0xEE;
        KB_Hex2Char(c.text, &v);
        EXPECT_EQ(v, c.v) << c.text;
    }

    const BYTE data[] = {0x00, 0x7F, 0xC8, 0xFF};
    // Four bytes need eight digits and a terminator. The 'z' fill shows that the terminator is
    // really written.
    char hex[9];
    std::memset(hex, 'z', sizeof hex);
    KB_CharStr2HexStr(data, hex, 4);
    EXPECT_STREQ(hex, "007FC8FF");
    BYTE back[4] = {};
    // The count is the number of bytes to produce, not the number of digits in the text.
    KB_HexStr2CharStr(hex, back, 4);
    EXPECT_EQ(std::memcmp(back, data, 4), 0);
    // A text shorter than asked for gives zero bytes, nothing read beyond its end.
    BYTE shortBack[4] = {9, 9, 9, 9};
    KB_HexStr2CharStr("AB", shortBack, 4);
    EXPECT_EQ(shortBack[0], 0xAB);
    EXPECT_EQ(shortBack[1], 0);
    EXPECT_EQ(shortBack[3], 0);
}

TEST(Memory, ZeroFilledBlocks) {
    DWORD* n = KB_GetMemoryN(16);
    WCHAR* s = KB_GetMemoryS(16);
    char* c = KB_GetMemoryC(16);
    ASSERT_TRUE(n && s && c);
    // The count passed in is a number of elements, not bytes, so all sixteen are readable in each
    // of the three types.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(n[i] | s[i] | static_cast<unsigned char>(c[i]), 0u);
    KB_FreeMemoryN(n);
    KB_FreeMemoryS(s);
    KB_FreeMemoryC(c);
    EXPECT_EQ(KB_GetMemoryS(-1), nullptr);
}

TEST(CodePageConversion, AnsiAndUnicode) {
    WCHAR* w = KB_ConvAnsiToUnicode("\xC8\xB8\xC2\xF7 359");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::u16string(w), u"회차 359");
    // KB_FreeMemoryC also takes the wide block that the conversion returned.
    KB_FreeMemoryC(w);
    char* a = KB_ConvUnicodeToAnsi(u"제1서버");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a,
                 "\xC1\xA6"
                 "1"
                 "\xBC\xAD\xB9\xF6");
    KB_FreeMemoryC(a);
    w = KB_ConvAnsiToUnicode("");
    // An empty text still yields a block holding just the terminator, and it has to be freed like
    // the others.
    EXPECT_EQ(w[0], 0);
    KB_FreeMemoryC(w);
}

TEST(Numbers, TextToDoubleAndFloat) {
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // a comma locale must not change the result
    struct Case {
        const char16_t* text;
        double v;
    } cases[] = {{u"1.5", 1.5}, {u"  -2.25xyz", -2.25}, {u"1e3", 1000.0}, {u"abc", 0.0}, {u"", 0.0},
                 {u"7", 7.0},   {u"3.5원", 3.5}};
    // Leading blanks are skipped and reading ends at the first character that does not belong to
    // the number. A text without a number gives 0.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(KB_ttod(c.text), c.v);
    EXPECT_FLOAT_EQ(KB_ttof(u"0.1"), 0.1f);
    // The locale is shared by the whole process, so later tests need it set back.
    std::setlocale(LC_ALL, "C");
}

TEST(Endian, SwapsUpToTerminatorOrFillUnit) {
    WCHAR t[] = {u'A', u'가', 0};
    EXPECT_EQ(KB_ConvEndian(t), 1 + 3 + 1);  // UTF-8 size with terminator, before the swap
    EXPECT_EQ(t[0], 0x4100);
    EXPECT_EQ(t[1], 0x00AC);
    WCHAR f[] = {u'A', 0xCD00, u'B', 0};
    KB_ConvEndian(f);
    EXPECT_EQ(f[0], 0x4100);
    // The fill unit itself stays unswapped; swapped it would read 0x00CD.
    EXPECT_EQ(f[1], 0xCD00);
    EXPECT_EQ(f[2], u'B');  // the swap stopped at the fill unit
}

TEST(TextTests, DigitsAndAlphaNumerics) {
    struct Case {
        const char16_t* text;
        BOOL digits, alnum;
    } cases[] = {
        {u"", 0, 0},   {u"0123456789", 1, 1}, {u"12a", 0, 1}, {u"abcXYZ", 0, 1}, {u"1 2", 0, 0},
        {u"-1", 0, 0}, {u"한글3", 0, 1},      {u"a_b", 0, 0}, {u"１２", 0, 1},  // full-width digits: letters or digits,
                                                                                // but not the ASCII digits numbers need
    };
    // An empty text passes neither test, and Korean letters count as alphanumeric.
    for (const Case& c : cases) {
        EXPECT_EQ(KB_IsDigitStr(c.text), c.digits);
        EXPECT_EQ(KB_IsAlphaNumStr(c.text), c.alnum);
    }
}
