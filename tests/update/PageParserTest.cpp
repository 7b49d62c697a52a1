// The page parser on hand-made pages: the marker rules that the served pages do not show.
#include <gtest/gtest.h>

#include "UpdateFixture.h"
#include "update/PageParser.h"

namespace {

// Builds a result page for round 412 around the given ball images. Each tier row repeats its own
// number: tier 3 reads 3등, 3 winners, 3원. Only the fifth row ends with lastAmountEnd, so a test
// can leave that last cell open.
std::u16string Result(const std::u16string& balls, const std::u16string& lastAmountEnd = u"</td>") {
    std::u16string t =
        u"<dt><img src=\"../images/Comm/txt_je.gif\" alt=\"제\" /> <strong>412</strong> "
        u"<img src=\"../images/Comm/txt_hoi.gif\" alt=\"회차 당첨결과\" /> (2010년 10월 23일 추첨)</dt>";
    t += balls;
    for (int tier = 1; tier <= 5; ++tier) {
        // Adding the tier to u'0' gives one digit, which holds for tiers 1 to 5.
        t += u"<tr><td><strong>" + std::u16string(1, u'0' + tier) + u"등</strong></td><td class=\"tright\">" +
             std::u16string(1, u'0' + tier) + u"</td><td class=\"tright\">" + std::u16string(1, u'0' + tier) + u"원";
        t += tier == 5 ? lastAmountEnd : u"</td></tr>";
    }
    return t;
}

// Six numbers, the plus sign, then the bonus: eight images in all. The bonus 7 is padded with a
// space instead of a zero, so the parser has to accept both forms.
const std::u16string kSevenAndPlus =
    u"<img src=\"../images/Comm/s09.gif\" /><img src=\"../images/Comm/s03.gif\" /><img src=\"../images/Comm/s14.gif\" "
    u"/>"
    u"<img src=\"../images/Comm/s21.gif\" /><img src=\"../images/Comm/s40.gif\" /><img src=\"../images/Comm/s45.gif\" "
    u"/>"
    u"<img src=\"../images/Comm/splus.gif\" /><img src=\"../images/Comm/s 7.gif\" />";

TEST(PageParser, ResultPageYieldsRoundDateNumbersAndTiers) {
    DrawRecord r;
    ASSERT_TRUE(ParseResultPage(Result(kSevenAndPlus), &r));
    EXPECT_EQ(r.round, 412);
    EXPECT_EQ(FixedText(r.date), u"2010년 10월 23일");
    // Page order is kept; the plus sign is skipped, the bonus comes seventh.
    const std::uint16_t expected[6] = {9, 3, 14, 21, 40, 45};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r.numbers.numbers[i], expected[i]);
    EXPECT_EQ(r.numbers.bonus, 7);
    EXPECT_EQ(FixedText(r.tiers[0].rank), u"1등");
    EXPECT_EQ(FixedText(r.tiers[4].winners), u"5");
    EXPECT_EQ(FixedText(r.tiers[4].amount), u"5원");

    // The last amount cell without its end: an empty text, and the parse still succeeds.
    ASSERT_TRUE(ParseResultPage(Result(kSevenAndPlus, u""), &r));
    // The record is reused and held 5원 here after the first parse, so the empty text shows that
    // the old amount does not survive.
    EXPECT_EQ(FixedText(r.tiers[4].amount), u"");
    EXPECT_EQ(FixedText(r.tiers[3].amount), u"4원");
}

TEST(PageParser, ResultPagesItRejects) {
    std::u16string sevenMarkers = kSevenAndPlus;
    // Removes the last image, the bonus, and leaves six numbers and the plus sign.
    sevenMarkers.erase(sevenMarkers.rfind(u"<img"));
    std::u16string eightNumbers = kSevenAndPlus;
    // Keeps eight images but turns the plus sign into a number, so the image count alone must not
    // be enough.
    eightNumbers.replace(eightNumbers.find(u"splus"), 5, u"s08");
    // Cuts at the first tier row; round, date and numbers stay intact, and the missing tiers alone
    // must cause the failure.
    const std::u16string noTiers = Result(kSevenAndPlus).substr(0, Result(kSevenAndPlus).find(u"<tr>"));
    for (const std::u16string& page : {std::u16string(), Result(sevenMarkers), Result(eightNumbers), noTiers}) {
        DrawRecord r;
        EXPECT_FALSE(ParseResultPage(page, &r));
    }
}

TEST(PageParser, StorePageTakesUpToTheCountAndAtMostTwenty) {
    std::u16string page;
    // The rows are named A to Y. With a count of 30 the twentieth entry, index 19, must be T.
    for (int i = 0; i < 25; ++i)
        page += u"<tr><td class=\"tit\">가게" + std::u16string(1, u'A' + i) +
                u"</td><td class=\"tel\">자동</td><td class=\"adr\">서울 어딘가 " + std::u16string(1, u'A' + i) +
                u"</td></tr>";
    DrawDetailRecord d;
    ASSERT_TRUE(ParseStorePage(page, 30, &d));
    EXPECT_EQ(FixedText(d.entries[19].name), u"가게T");
    EXPECT_EQ(FixedText(d.entries[19].address), u"서울 어딘가 T");

    ASSERT_TRUE(ParseStorePage(page, 2, &d));
    EXPECT_EQ(FixedText(d.entries[1].kind), u"자동");
    // Entry 2 held store C after the previous parse, so this also shows that a new parse leaves no
    // old stores behind.
    EXPECT_FALSE(IsStoreEntryInUse(d.entries[2]));

    ASSERT_TRUE(ParseStorePage(u"<tr><td colspan=\"4\">1등 당첨자가 없습니다.</td></tr>", 0, &d));
    EXPECT_FALSE(IsStoreEntryInUse(d.entries[0]));

    // A list shorter than the count keeps the stores it has, also none at all.
    ASSERT_TRUE(ParseStorePage(page.substr(0, page.find(u"<tr>", 10)), 2, &d));
    // The search from position 10 skips the first row's own tag and finds the second, so the cut
    // page holds store A only.
    EXPECT_EQ(FixedText(d.entries[0].name), u"가게A");
    EXPECT_FALSE(IsStoreEntryInUse(d.entries[1]));
    ASSERT_TRUE(ParseStorePage(u"<tr><td colspan=\"4\">판매점 정보가 없습니다.</td></tr>", 3, &d));
    EXPECT_FALSE(IsStoreEntryInUse(d.entries[0]));

    // An empty page, or a store row cut short, fail.
    EXPECT_FALSE(ParseStorePage(u"", 0, &d));
    EXPECT_FALSE(ParseStorePage(u"", 2, &d));
    // The address cell has no end tag here, and below it is absent altogether. Unlike the last
    // amount of a result page, an unclosed address is an error.
    EXPECT_FALSE(
        ParseStorePage(u"<td class=\"tit\">가게</td><td class=\"tel\">자동</td><td class=\"adr\">주소", 1, &d));
    EXPECT_FALSE(ParseStorePage(u"<td class=\"tit\">가게</td><td class=\"tel\">자동</td>", 1, &d));

    // A name longer than its field is cut to 19 characters.
    ASSERT_TRUE(ParseStorePage(u"<td class=\"tit\">" + std::u16string(30, u'가') +
                                   u"</td><td class=\"tel\">수동</td><td class=\"adr\">주소</td>",
                               1, &d));
    EXPECT_EQ(FixedText(d.entries[0].name), std::u16string(19, u'가'));
}

// Reading skips leading spaces, takes a sign and stops at the first character that is no digit, so
// 1,097,592 gives 1. Text without digits gives 0. The texts "pl" and " 7" are what follows the s
// in the image names splus and s 7.
TEST(PageParser, PageValuesReadLikeTheDevice) {
    struct Case {
        std::u16string text;
        int value;
    } cases[] = {{u"1,097,592", 1}, {u"  23", 23}, {u"-4x", -4}, {u"pl", 0}, {u"", 0}, {u"07", 7}, {u" 7", 7}};
    for (const Case& c : cases) EXPECT_EQ(PageTextToInt(c.text), c.value);
}

}  // namespace
