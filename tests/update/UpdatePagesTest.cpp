// What the update server answers, straight from its page logic.
#include <gtest/gtest.h>

#include "UpdateFixture.h"
#include "platform/CodePage.h"

namespace {

TEST(UpdatePages, AnswersBothAddressSchemesAndNothingElse) {
    const UpdatePages pages = PagesUpTo(365);
    using Query = std::multimap<std::string, std::string>;
    struct Case {
        const char* path;
        Query query;
        int status;
        int round;  // page of that round (result or store), 0 = no page check
        bool store;
    } cases[] = {
        {"/Orvek/Update/last.htm", {}, 200, 365, false},
        {"/Orvek/Update/300/300.htm", {}, 200, 300, false},
        {"/Orvek/Update/300/300s.htm", {}, 200, 300, true},
        {"/Confirm/number.asp", {}, 200, 365, false},
        {"/Confirm/number.asp", {{"sltSeq", "300"}}, 200, 300, false},
        {"/Confirm/guide_top_store.asp", {{"POS", "0"}, {"sltDRWNO", "300"}}, 200, 300, true},
        {"/Orvek/update.php", {{"oem", "x"}, {"platform", "y"}}, 200, 0, false},
        {"/Orvek/Update/300/301.htm", {}, 404, 0, false},
        {"/Orvek/Update/366/366.htm", {}, 404, 0, false},  // beyond the pretended newest round
        {"/Orvek/Update/0/0.htm", {}, 404, 0, false},
        {"/Confirm/number.asp", {{"sltSeq", "30x"}}, 404, 0, false},
        {"/Confirm/guide_top_store.asp", {}, 404, 0, false},
        {"/Orvek/Update/../../etc/passwd", {}, 404, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string body, type;
        EXPECT_EQ(pages.Answer(c.path, c.query, &body, &type), c.status);
        if (c.round == 0) continue;
        const DrawFacts& f = AllFacts()[c.round - 1];
        // Code page 949 on the wire; the text is exactly the page.
        EXPECT_EQ(platform::AnsiToWide(body), c.store ? UpdatePages::StorePageText(f) : UpdatePages::ResultPageText(f));
        EXPECT_EQ(type, "text/html; charset=euc-kr");
    }
}

TEST(UpdatePages, StoreRowsArePlaceholdersWithTheKindsOfTheRecord) {
    auto kinds = [](int round) {
        std::vector<std::u16string> out;
        for (const auto& row : UpdatePages::StoreRows(AllFacts()[round - 1])) {
            EXPECT_EQ(row.name, u"(판매점 정보 없음)");
            out.push_back(row.kind);
        }
        return out;
    };
    // 1238: 23 winners, 10 automatic, 1 semi-automatic, 12 manual.
    std::vector<std::u16string> expected(10, u"자동");
    expected.push_back(u"반자동");
    expected.insert(expected.end(), 12, u"수동");
    EXPECT_EQ(kinds(1238), expected);
    // Rounds without the counts by kind say so.
    EXPECT_EQ(kinds(261), std::vector<std::u16string>(3, u"미상"));
    EXPECT_TRUE(kinds(289).empty());
}

}  // namespace
