// Code page 949 conversion of broken and hostile byte sequences: every offending sequence
// becomes one '?', nothing is read past the input and the text around it survives.
#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"
#include "support/ReproData.h"

using platform::AnsiToWide;
using platform::WideToAnsi;

TEST(CodePage, BrokenSequencesBecomeOneQuestionMarkEach) {
    // glibc's CP949 consumes A2 E8 and only then reports it as invalid.
    const std::string a2e8 = ReproInput("cp949-a2e8-tail.bin");
    ASSERT_EQ(a2e8, "\xA2\xE8");
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"A2 E8 alone", a2e8, u"?"},
        {"A2 E8 at the end", "<html>" + a2e8, u"<html>?"},
        {"A2 E8 inside", "ab" + a2e8 + "cd", u"ab?cd"},
        {"A2 E8 twice", a2e8 + a2e8, u"??"},
        {"A2 E8 then an invalid byte", a2e8 + "\xFF" + "x", u"??x"},
        {"A2 E8 then a cut-off lead byte", "\xB0\xA1" + a2e8 + "\xB0", u"\uAC00??"},
        {"invalid byte inside",
         "ab\xFF"
         "cd",
         u"ab?cd"},
        {"cut-off lead byte at the end", "ab\xB0", u"ab?"},
        {"only bad bytes", "\xFF\xFF\xFF", u"???"},
        {"empty", "", u""},
        {"Korean text", "\xC1\xA6 1238\xC8\xB8", u"\uC81C 1238\uD68C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnsiToWide(c.bytes), c.text);
    }
}

TEST(CodePage, LongTextsAcrossTheConverterBufferKeepEveryCharacter) {
    // Far more output than one conversion step holds, with a bad sequence at every border.
    std::string bytes;
    std::u16string expected;
    for (int i = 0; i < 700; ++i) {
        bytes += "\xB0\xA1";  // 가
        expected += u'\uAC00';
        if (i % 97 == 0) {
            bytes += "\xA2\xE8";
            expected += u'?';
        }
    }
    bytes += "\xA2\xE8";
    expected += u'?';
    EXPECT_EQ(AnsiToWide(bytes), expected);
}

TEST(CodePage, WideTextWithBrokenSurrogatesConvertsTheRest) {
    EXPECT_EQ(WideToAnsi(u"a\xD800"
                         "b"),
              "a?b");
    EXPECT_EQ(WideToAnsi(u"a\xDC00"), "a?");
    EXPECT_EQ(WideToAnsi(u"\U0001F600x"), "?x");  // no 949 form: one '?' for the pair
    EXPECT_EQ(WideToAnsi(u"\uC81C"), "\xC1\xA6");
}
