// Code page 949 conversion with ASCII taken straight across: the same text as converting
// everything through the converter, also where a trail byte is ASCII and around broken
// sequences.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/CodePage.h"

namespace {

TEST(CodePageFastPath, BrokenAndMixedSequencesConvertAsBefore) {
    // The answers of the converter run over the whole input.
    const struct {
        const char* bytes;
        std::u16string text;
    } toWide[] = {
        {"\x80\x41", u"\x003F\x0041"},      {"\x80\xB0\x41", u"\x003F\xCE9A"},
        {"\xB0\x41\x42", u"\xCE9A\x0042"},  {"\xB0\xA1\x41\x42", u"\xAC00\x0041\x0042"},
        {"\x61\x62\x63\xFF", u"abc\x003F"}, {"\xB0", u"\x003F"},
        {"\x41\xB0", u"\x0041\x003F"},      {"\xB0\xA1\xB0", u"\xAC00\x003F"},
        {"\x78\xA2\xE8\x79", u"x\x003Fy"},  {"\xA2\xE8\x41\x41", u"\x003F\x0041\x0041"},
        {"\x81\x41\x41", u"\xAC02\x0041"},  {"\xC8\xFE\x61\xC8", u"\xD79D\x0061\x003F"},
        {"\x81\x61\x62", u"\xAC35\x0062"},  {"", u""},
    };
    for (const auto& c : toWide) EXPECT_EQ(platform::AnsiToWide(c.bytes), c.text) << c.bytes;

    const struct {
        std::u16string text;
        std::string bytes;
    } toAnsi[] = {
        {u"a\u00E9b", "a?b"},
        {u"\xD800"
         u"a",
         "?a"},
        {u"x\xD83D\xDE00y", "x?y"},
        {u"\xDC00", "?"},
        {u"가a나",
         "\xB0\xA1"
         "a\xB3\xAA"},
        {u"abc", "abc"},
        {u"\u20ACz", "\xA2\xE6z"},
        {u"a\xD800", "a?"},
    };
    for (const auto& c : toAnsi) EXPECT_EQ(platform::WideToAnsi(c.text), c.bytes);
}

TEST(CodePageFastPath, RandomPagesEqualTheirCharactersConvertedOneByOne) {
    // Characters of a page: ASCII, Hangul of the base set, and extended ones whose trail
    // byte is an ASCII letter. Each converts alone unambiguously.
    std::mt19937 rng(949);
    std::vector<std::string> units;
    for (int c = 0x20; c < 0x7F; ++c) units.push_back(std::string(1, char(c)));
    for (int lead = 0xB0; lead <= 0xC8; lead += 3)
        for (int trail = 0xA1; trail <= 0xFE; trail += 7) units.push_back({char(lead), char(trail)});
    for (int lead = 0x81; lead <= 0xA0; lead += 5)
        for (int trail : {0x41, 0x5A, 0x61, 0x7A, 0x81, 0xFE}) units.push_back({char(lead), char(trail)});
    for (int page = 0; page < 300; ++page) {
        std::string bytes;
        std::u16string expected;
        const int length = static_cast<int>(rng() % 200);
        for (int i = 0; i < length; ++i) {
            // Long ASCII runs as in HTML, with Korean between.
            const std::string& u = rng() % 3 ? units[rng() % 95] : units[95 + rng() % (units.size() - 95)];
            bytes += u;
            expected += platform::AnsiToWide(u);
        }
        ASSERT_EQ(platform::AnsiToWide(bytes), expected) << page;
        ASSERT_EQ(platform::WideToAnsi(expected), platform::WideToAnsi(platform::AnsiToWide(bytes)));
        ASSERT_EQ(platform::AnsiToWide(platform::WideToAnsi(expected)), expected) << page;
    }
}

}  // namespace
