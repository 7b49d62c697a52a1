// The first-prize store facts: the CSV reader's checks and the detail record they make.
#include <gtest/gtest.h>

#include "store/StoreCsv.h"

namespace {

// Checks how CSV text about first-prize stores is parsed into lists keyed by round, how malformed
// text is refused, and how one such list becomes a detail record of limited size. The first test
// reads the project's own data file, the second hands ParseStoreCsv short texts that start with
// this header, and the third skips the CSV and gives StoreFacts straight to BuildDrawDetailRecord.
const std::string kHeader = "round,seq,name,kind,address,lat,lng\n";

TEST(StoreCsv, TheProjectsFileHoldsTheKnownFacts) {
    StoreFactsByRound stores;
    std::string error;
    ASSERT_TRUE(ReadStoreCsv(std::string(ORVEK_SOURCE_DIR) + "/data/stores.csv", &stores, &error)) << error;
    std::size_t lines = 0;
    for (const auto& [round, list] : stores) lines += list.size();
    EXPECT_EQ(lines, 9204u);
    EXPECT_EQ(stores.size(), 973u);
    EXPECT_EQ(stores.begin()->first, 262);
    // Asserted rather than expected, because the lines below index the first store of this list.
    ASSERT_EQ(stores.at(359).size(), 8u);
    EXPECT_EQ(stores.at(359)[0].name, u"삼성복권");
    EXPECT_EQ(stores.at(359)[0].address, u"서울 강남구 대치동  957-3 1층");
    EXPECT_EQ(stores.at(578).size(), 4u);
    EXPECT_EQ(stores.at(634).size(), 12u);
    EXPECT_EQ(stores.count(1198), 0u);
    // A quoted address keeps its comma.
    EXPECT_EQ(stores.at(266)[0].address, u"서울 강북구 한천로 1024,(번동)");
}

TEST(StoreCsv, BadLinesAreRejectedNamingTheLine) {
    const std::string good = "262,1,가게,자동,서울,37.5,127.0\n";
    struct Case {
        std::string text;
        const char* fault;  // start of the error text
    } cases[] = {
        {"round,seq,name\n" + good, "line 1: the header"},
        {"", "the file is empty"},
        {kHeader + good + "262,1,가게,수동,서울,,\n", "line 3: seq 1 where 2"},
        {kHeader + good + "262,3,가게,수동,서울,,\n", "line 3: seq 3 where 2"},
        {kHeader + good + "261,1,가게,수동,서울,,\n", "line 3: round 261 after round 262"},
        {kHeader + "262,2,가게,자동,서울,,\n", "line 2: seq 2 where 1"},
        {kHeader + "x,1,가게,자동,서울,,\n", "line 2: bad round"},
        {kHeader + "262,1,가게,기계,서울,,\n", "line 2: bad kind"},
        {kHeader + "262,1,,자동,,,\n", "line 2: a store without name and address"},
        {kHeader + "262,1,가게,자동,서울,north,\n", "line 2: bad position"},
        {kHeader + "262,1,가게,자동,서울,37\n", "line 2: expected 7 fields, found 6"},
        {kHeader + "262,1,\"가게,자동,서울,,\n", "line 2: a quoted field is not closed"},
        {kHeader + "262,1,가\"게,자동,서울,,\n", "line 2: a quote inside"},
        {kHeader + "262,1,\xff\xfe,자동,서울,,\n", "line 2: a text that is not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // The map starts with a round in it, so the check for an empty map below proves that a
        // failed parse clears the output.
        StoreFactsByRound out{{1, {}}};
        std::string error;
        EXPECT_FALSE(ParseStoreCsv(c.text, &out, &error));
        // rfind from position 0 can match only at the very start, so the fault has to open the
        // message while the rest of the wording stays free.
        EXPECT_EQ(error.rfind(c.fault, 0), 0u) << error;
        EXPECT_TRUE(out.empty());
    }
    StoreFactsByRound out;
    std::string error;
    // Accepted oddities in one text: doubled quotes and a comma inside a quoted field, a CRLF
    // ending, a blank line, and a store with just a name or just an address. Seq starts again at 1
    // with round 263.
    ASSERT_TRUE(
        ParseStoreCsv(kHeader + good + "262,2,\"A \"\"B\"\", C\",반자동,,,\r\n\n263,1,,수동,주소,,\n", &out, &error))
        << error;
    EXPECT_EQ(out.at(262)[1].name, u"A \"B\", C");
    EXPECT_EQ(out.at(262)[1].kind, u"반자동");
    EXPECT_EQ(out.at(263)[0].address, u"주소");
}

TEST(StoreCsv, TheRecordKeepsTwentyStoresAndCutsTextsAtACharacterBoundary) {
    std::vector<StoreFacts> stores;
    // Three stores more than the record holds. Index 19 gets the letter 'A' + 19 = 'T', which
    // identifies the last entry kept.
    for (int i = 0; i < 23; ++i)
        stores.push_back({300, i + 1, u"가게" + std::u16string(1, static_cast<char16_t>(u'A' + i)), u"자동", u"주소"});
    stores[0].name = std::u16string(25, u'가');
    // 18 characters, then a character outside the basic plane (two units) across the cut.
    stores[1].name = std::u16string(18, u'나') + u"\U0001F340" + u"끝";
    stores[2].address = std::u16string(39, u'다') + u"라";
    const DrawDetailRecord d = BuildDrawDetailRecord(stores);
    EXPECT_EQ(FixedText(d.entries[0].name), std::u16string(19, u'가'));
    EXPECT_EQ(FixedText(d.entries[1].name), std::u16string(18, u'나'));  // not half of the pair
    EXPECT_EQ(FixedText(d.entries[2].address), std::u16string(39, u'다'));
    EXPECT_EQ(FixedText(d.entries[19].name), u"가게T");
    EXPECT_EQ(FixedText(d.entries[19].kind), u"자동");
    EXPECT_TRUE(IsStoreEntryInUse(d.entries[19]));
    // An empty list still gives a record, with its first entry marked as not in use.
    EXPECT_FALSE(IsStoreEntryInUse(BuildDrawDetailRecord({}).entries[0]));
}

}  // namespace
