// The history the install delivers, the tool that writes it, and the draws.csv reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/CodePage.h"
#include "store/DrawCsv.h"
#include "store/DrawFiles.h"
#include "store/HistoryWriter.h"
#include "store/StoreCsv.h"
#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

// Follows the draw history from its CSV sources to the three binary files and back. The text
// formats and the CSV parser are tried on small inputs first; then the installed files are
// compared at fixed byte offsets with facts read afresh from the CSV, and once more through the
// normal readers. Position stands for the round: records of 14 and 464 bytes start at round 1,
// detail records of 2560 bytes at round 262. The last test runs the writing tool as a separate
// process with other ranges and with bad arguments.
const std::string kCsv = std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv";

std::vector<DrawFacts> LoadFacts() {
    std::vector<DrawFacts> facts;
    std::string error;
    // EXPECT because ASSERT cannot be used in a function that returns a value. After a failure the
    // caller still gets the vector, so the layout test checks its size before indexing.
    EXPECT_TRUE(ReadDrawCsv(kCsv, &facts, &error)) << error;
    return facts;
}

// Little-endian, with casts so that bytes from 0x80 up do not turn negative. The 32-bit result
// leaves room to shift the upper half of the round number by 16.
std::uint32_t U16At(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8);
}

std::u16string TextAt(const std::string& b, std::size_t at, std::size_t capacity) {
    std::u16string s;
    // Stops at the first zero unit or at the capacity, so a field filled to the last unit needs no
    // terminator.
    for (std::size_t i = 0; i < capacity; ++i) {
        char16_t c = static_cast<char16_t>(U16At(b, at + 2 * i));
        if (!c) break;
        s.push_back(c);
    }
    return s;
}

// Every unit after the terminator of a field is zero.
bool TailIsZero(const std::string& b, std::size_t at, std::size_t capacity) {
    // TextAt() cannot see what lies behind the terminator, so leftovers there need this check. A
    // field without a terminator has no tail and passes.
    std::size_t i = 0;
    while (i < capacity && U16At(b, at + 2 * i) != 0) ++i;
    for (; i < capacity; ++i)
        if (U16At(b, at + 2 * i) != 0) return false;
    return true;
}

}  // namespace

// Zero is written as a digit, not left empty, and commas separate groups of three. Month and day
// are padded to two digits.
TEST(TextFormats, WinnersAmountsDatesAndRanks) {
    struct Case {
        std::int64_t value;
        const char16_t* winners;
        const char16_t* amount;
    } cases[] = {
        {0, u"0", u"0원"},
        {7, u"7", u"7원"},
        {999, u"999", u"999원"},
        {1000, u"1,000", u"1,000원"},
        {46822, u"46,822", u"46,822원"},
        {1097592, u"1,097,592", u"1,097,592원"},
        {1286712600, u"1,286,712,600", u"1,286,712,600원"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatWinners(c.value), std::u16string(c.winners)) << c.value;
        EXPECT_EQ(FormatAmount(c.value), std::u16string(c.amount)) << c.value;
    }
    EXPECT_EQ(FormatDrawDate(2009, 10, 17), u"2009년 10월 17일");
    EXPECT_EQ(FormatDrawDate(2002, 12, 7), u"2002년 12월 07일");
    EXPECT_EQ(FormatDrawDate(2003, 1, 4), u"2003년 01월 04일");
    EXPECT_EQ(RankLabel(1), u"1등");
    EXPECT_EQ(RankLabel(5), u"5등");
}

TEST(DrawCsvReader, RejectsMalformedLinesNamingTheLine) {
    const std::string header = "round,date,n1,n2,n3,n4,n5,n6,bonus,w1,p1,w2,p2,w3,p3,w4,p4,w5,p5,auto1,semi1,manual1\n";
    const std::string good1 =
        "1,2002-12-07,10,23,29,33,37,40,16,0,0,1,143934100,28,5140500,2537,113400,40155,10000,,,\n";
    struct Case {
        std::string line2;  // the line after round 1
        std::string expect;
    } cases[] = {
        {"2,2002-12-14,9,13,21,25,32,42,2,1,2002006800,2,94866800,103,1842000,3763,100800,55480,10000,,\n", "found 21"},
        {"2,2002-12-14,9,13,21,25,32,46,2,1,1,2,1,103,1,3763,1,55480,1,,,\n", "bad number '46'"},
        {"2,2002-12-14,9,21,13,25,32,42,2,1,1,2,1,103,1,3763,1,55480,1,,,\n", "ascending"},
        {"2,2002-12-14,9,13,21,25,32,42,13,1,1,2,1,103,1,3763,1,55480,1,,,\n", "bonus repeats"},
        {"2,2003-02-29,9,13,21,25,32,42,2,1,1,2,1,103,1,3763,1,55480,1,,,\n", "bad date"},
        {"3,2002-12-14,9,13,21,25,32,42,2,1,1,2,1,103,1,3763,1,55480,1,,,\n", "round 3 where round 2"},
        {"2,2002-12-14,9,13,21,25,32,42,2,1,-5,2,1,103,1,3763,1,55480,1,,,\n", "prize of tier 1"},
        {"2,2002-12-14,9,13,21,25,32,42,2,1,1,2,1,103,1,3763,1,55480,1,x,,\n", "first-prize count 'x'"},
    };
    for (const Case& c : cases) {
        std::vector<DrawFacts> facts;
        std::string error;
        EXPECT_FALSE(ParseDrawCsv(header + good1 + c.line2, &facts, &error)) << c.line2;
        EXPECT_NE(error.find("line 3: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        // The good round before the bad line is not handed out either: a parse gives all rounds or
        // none.
        EXPECT_TRUE(facts.empty());
    }
    std::vector<DrawFacts> facts;
    std::string error;
    EXPECT_FALSE(ParseDrawCsv("round,date\n" + good1, &facts, &error));
    EXPECT_NE(error.find("line 1"), std::string::npos);

    // CRLF line ends and a missing last line break are fine; empty counts are unknown.
    std::string crlf = header + good1;
    // The first break found is the header's; round 1 loses its own on the next line and gets CRLF
    // from the text joined on below, so all three lines end the same way.
    crlf.replace(crlf.find('\n'), 1, "\r\n");
    crlf.pop_back();
    ASSERT_TRUE(ParseDrawCsv(
        crlf +
            "\r\n2,2002-12-14,9,13,21,25,32,42,2,1,2002006800,2,94866800,103,1842000,3763,100800,55480,10000,1,0,\r\n",
        &facts, &error))
        << error;
    ASSERT_EQ(facts.size(), 2u);
    EXPECT_FALSE(facts[0].auto1.has_value());
    EXPECT_EQ(facts[1].auto1, 1);
    // A written 0 is a known count and differs from the empty field, which has no value.
    EXPECT_EQ(facts[1].semi1, 0);
    EXPECT_FALSE(facts[1].manual1.has_value());
}

TEST(DrawCsvReader, MissingFileIsAnError) {
    std::vector<DrawFacts> facts;
    std::string error;
    EXPECT_FALSE(ReadDrawCsv("/nonexistent/draws.csv", &facts, &error));
    EXPECT_NE(error.find("/nonexistent/draws.csv"), std::string::npos);
}

class ShippedHistory : public InstallTest {};

// Compares bytes at literal offsets first and uses the readers second, so an error that writer and
// reader share cannot hide. The expected texts come from the format functions tested above.
TEST_F(ShippedHistory, FilesHoldRoundsOneTo359FieldByField) {
    const std::vector<DrawFacts> facts = LoadFacts();
    // At least, not exactly: the CSV may run past the last shipped round. This also guards the
    // index into facts in the loop below.
    ASSERT_GE(facts.size(), 359u);
    install.installShippedHistory();
    const std::string stcs = TempInstall::readFile(install.nativePath(u"Data\\System\\stcs.lif"));
    const std::string info = TempInstall::readFile(install.nativePath(u"Data\\System\\info.lif"));
    const std::string infod = TempInstall::readFile(install.nativePath(u"Data\\System\\infod.lif"));
    ASSERT_EQ(stcs.size(), 359u * 14);
    ASSERT_EQ(info.size(), 359u * 464);
    // Detail records cover 262 to 359 inclusive, hence 98.
    ASSERT_EQ(infod.size(), 98u * 2560);
    // The detail records hold the real first-prize stores of each shipped round.
    StoreFactsByRound stores;
    std::string error;
    ASSERT_TRUE(ReadStoreCsv(std::string(ORVEK_SOURCE_DIR) + "/data/stores.csv", &stores, &error)) << error;
    for (int round = 262; round <= 359; ++round) {
        SCOPED_TRACE(round);
        auto it = stores.find(round);
        std::uint8_t want[kDrawDetailRecordSize];
        // A round with no entry in the store list is built from an empty list and still takes up
        // its full 2560 bytes; skipping it would shift every later round.
        SerializeDrawDetailRecord(BuildDrawDetailRecord(it == stores.end() ? std::vector<StoreFacts>() : it->second),
                                  want);
        // The expected string is given its length because the record contains zero bytes. Round
        // 359 is compared at 97 * 2560 = 248320.
        ASSERT_EQ(infod.compare(static_cast<std::size_t>(round - 262) * 2560, 2560,
                                std::string(reinterpret_cast<const char*>(want), sizeof want)),
                  0);
    }
    DrawDetailRecord d359;
    ASSERT_TRUE(ReadDrawDetailRecord(359, &d359));
    EXPECT_EQ(FixedText(d359.entries[0].name), u"삼성복권");
    EXPECT_EQ(FixedText(d359.entries[0].kind), u"자동");
    EXPECT_EQ(FixedText(d359.entries[0].address), u"서울 강남구 대치동  957-3 1층");
    // Eight entries in use, the same number as the first-prize winners checked for this round at
    // the end of the test.
    EXPECT_TRUE(IsStoreEntryInUse(d359.entries[7]));
    EXPECT_FALSE(IsStoreEntryInUse(d359.entries[8]));

    std::vector<StatisticsInfo> loaded;
    ASSERT_TRUE(LoadStatisticsInfo(&loaded));
    ASSERT_EQ(loaded.size(), 359u);

    for (int round = 1; round <= 359; ++round) {
        SCOPED_TRACE(round);
        const DrawFacts& f = facts[static_cast<std::size_t>(round - 1)];
        // The bytes themselves, at the offsets of the layout.
        const std::size_t s = static_cast<std::size_t>(round - 1) * 14;
        // Layout of the 464 bytes: five tiers of 82 up to 410, two zero bytes, the round at 412,
        // the date at 416 with 16 units, the numbers at 448, the bonus at 460 and two more zero
        // bytes.
        const std::size_t r = static_cast<std::size_t>(round - 1) * 464;
        for (int i = 0; i < 6; ++i) {
            ASSERT_EQ(U16At(stcs, s + 2 * i), f.numbers[i]);
            ASSERT_EQ(U16At(info, r + 448 + 2 * i), f.numbers[i]);
        }
        ASSERT_EQ(U16At(stcs, s + 12), f.bonus);
        ASSERT_EQ(U16At(info, r + 460), f.bonus);
        // The round is a 32-bit value, put together here from its low and high halves.
        ASSERT_EQ(U16At(info, r + 412) | (U16At(info, r + 414) << 16), static_cast<std::uint32_t>(round));
        ASSERT_EQ(U16At(info, r + 410), 0u);
        ASSERT_EQ(U16At(info, r + 462), 0u);
        ASSERT_EQ(TextAt(info, r + 416, 16), FormatDrawDate(f.year, f.month, f.day));
        ASSERT_TRUE(TailIsZero(info, r + 416, 16));
        for (int t = 0; t < 5; ++t) {
            // A tier is 5 units of label, 16 of winners and 20 of amount: 10 + 32 + 40 = 82 bytes,
            // so the fifth tier starts at 328.
            const std::size_t at = r + 82 * static_cast<std::size_t>(t);
            ASSERT_EQ(TextAt(info, at, 5), RankLabel(t + 1));
            ASSERT_EQ(TextAt(info, at + 10, 16), FormatWinners(f.winners[t]));
            ASSERT_EQ(TextAt(info, at + 42, 20), FormatAmount(f.prize[t]));
            ASSERT_TRUE(TailIsZero(info, at, 5) && TailIsZero(info, at + 10, 16) && TailIsZero(info, at + 42, 20));
        }
        // And the same through the readers.
        DrawRecord rec;
        ASSERT_TRUE(ReadDrawRecord(round, &rec));
        EXPECT_EQ(rec.round, round);
        // The six numbers and the bonus have the same 14-byte form in both files, so the draw
        // record can be compared directly with the statistics entry of that round.
        EXPECT_EQ(0, std::memcmp(&rec.numbers, &loaded[static_cast<std::size_t>(round - 1)], 14));
        EXPECT_EQ(rec.numbers.bonus, f.bonus);
    }
    // The known facts of the newest shipped round.
    DrawRecord last;
    ASSERT_TRUE(ReadDrawRecord(359, &last));
    EXPECT_EQ(FixedText(last.date), u"2009년 10월 17일");
    EXPECT_EQ(FixedText(last.tiers[0].winners), u"8");
    EXPECT_EQ(FixedText(last.tiers[0].amount), u"1,286,712,600원");
    const std::uint16_t expected[7] = {1, 10, 19, 20, 24, 40, 23};
    EXPECT_EQ(0, std::memcmp(&last.numbers, expected, 14));
}

TEST_F(ShippedHistory, ToolWritesAnyRangeAndRejectsOthers) {
    const std::string out = install.nativeRoot() + "/range";
    const std::string tool = std::string(ORVEK_TOOLS_DIR) + "/orvek-mkhistory";
    // The range spans the first detail round: 250 to 270 makes 21 draws, of which only the 9 from
    // 262 on have detail records.
    std::string cmd = tool + " --csv " + kCsv + " --out " + out + " --from 250 --to 270 >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(fs::file_size(out + "/stcs.lif"), 21u * 14);
    EXPECT_EQ(fs::file_size(out + "/info.lif"), 21u * 464);
    EXPECT_EQ(fs::file_size(out + "/infod.lif"), 9u * 2560);  // 262 to 270
    const std::string info = TempInstall::readFile(out + "/info.lif");
    // The files start with the first round asked for, so here the record index is the round minus
    // 250, not minus 1; round 270 sits at index 20.
    EXPECT_EQ(U16At(info, 412), 250u);
    EXPECT_EQ(U16At(info, 20 * 464 + 412), 270u);

    // Rounds before 262 only: no detail records at all.
    HistoryFileBytes bytes;
    std::string error;
    // 261 is the last round without details. Building still succeeds, with an empty detail part.
    ASSERT_TRUE(BuildHistoryFiles(LoadFacts(), 1, 261, &bytes, &error)) << error;
    EXPECT_TRUE(bytes.detail.empty());

    // The bad runs use the same output folder on purpose, so any of them that wrote before
    // checking its input would show in the comparison at the end.
    const std::string beyond = tool + " --csv " + kCsv + " --out " + out + " --from 1 --to 99999 2>/dev/null";
    EXPECT_NE(std::system(beyond.c_str()), 0);
    const std::string reversed = tool + " --csv " + kCsv + " --out " + out + " --from 20 --to 10 2>/dev/null";
    EXPECT_NE(std::system(reversed.c_str()), 0);
    const std::string noCsv = tool + " --csv " + out + "/none.csv --out " + out + " 2>/dev/null";
    EXPECT_NE(std::system(noCsv.c_str()), 0);
    // The failed runs left the earlier files as they were.
    EXPECT_EQ(TempInstall::readFile(out + "/info.lif"), info);
}
