// What the update server answers, straight from its page logic.
#include <gtest/gtest.h>

#include "UpdateFixture.h"
#include "platform/CodePage.h"
#include "update/PageParser.h"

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
        EXPECT_EQ(platform::AnsiToWide(body), c.store ? pages.StorePageText(f) : UpdatePages::ResultPageText(f));
        EXPECT_EQ(type, "text/html; charset=euc-kr");
    }
}

TEST(UpdatePages, StorePagesListTheRealStoresAsTheProgramReadsThem) {
    const UpdatePages pages = PagesUpTo(1238);
    struct Case {
        int round;
        std::size_t rows;  // served
        std::size_t kept;  // in the detail record the parse makes
        const char16_t* firstName;
    } cases[] = {
        {359, 8, 8, u"삼성복권"}, {578, 4, 4, nullptr},  // one store fewer than the five winners
        {634, 12, 12, nullptr},                          // 12 of 13
        {1198, 0, 0, nullptr},                           // no store recorded
        {289, 0, 0, nullptr},                            // no first-prize winner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round);
        const DrawFacts& f = AllFacts()[c.round - 1];
        EXPECT_EQ(pages.StoreRows(f).size(), c.rows);
        std::string body, type;
        ASSERT_EQ(pages.Answer("/Orvek/Update/" + std::to_string(c.round) + "/" + std::to_string(c.round) + "s.htm", {},
                               &body, &type),
                  200);
        DrawDetailRecord d;
        ASSERT_TRUE(ParseStorePage(platform::AnsiToWide(body), static_cast<int>(f.winners[0]), &d));
        std::size_t kept = 0;
        while (kept < kStoreEntryCount && IsStoreEntryInUse(d.entries[kept])) ++kept;
        EXPECT_EQ(kept, c.kept);
        if (c.firstName) {
            EXPECT_EQ(FixedText(d.entries[0].name), c.firstName);
            EXPECT_EQ(FixedText(d.entries[0].kind), u"자동");
            EXPECT_EQ(FixedText(d.entries[0].address), u"서울 강남구 대치동  957-3 1층");
        }
        // What the update keeps is what the history tool writes for the round.
        std::string bytes(kDrawDetailRecordSize, '\0');
        SerializeDrawDetailRecord(d, reinterpret_cast<std::uint8_t*>(bytes.data()));
        EXPECT_TRUE(bytes == ServedDetailRecord(c.round));
    }
    // More than 20 stores: the page lists them all, the record keeps the first 20.
    int crowded = 0;
    for (const auto& [round, stores] : AllStores())
        if (stores.size() > kStoreEntryCount) crowded = round;
    ASSERT_NE(crowded, 0);
    EXPECT_EQ(pages.StoreRows(AllFacts()[crowded - 1]).size(), AllStores().at(crowded).size());
}

}  // namespace
