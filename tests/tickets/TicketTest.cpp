// Tickets from their address and their QR picture, the backtest and ledger sums, and CSV
// export / import, through orvek-cli on a test install with the shipped history.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "TicketPictures.h"
#include "base/NumberText.h"
#include "platform/CodePage.h"
#include "platform/QrImage.h"
#include "saved/Ledger.h"
#include "saved/SavedCsv.h"
#include "saved/Ticket.h"
#include "support/FailOpen.h"
#include "support/SavedFixture.h"

namespace fs = std::filesystem;

namespace {

// Round 359 was drawn on 2009-10-17: 01 10 19 20 24 40, bonus 23.
const std::string kFiveGames =
    "http://tickets.invalid/?v=0359q011019202440m010203040506s401019202423q111213141516m4544434241400012345678";

// True when a library whose file name contains `part` is mapped into this process.
bool Mapped(const std::string& part) {
    // Linux lists every mapped file of the process here, libraries opened at run time included. If
    // the list cannot be opened the answer is false.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Maps each file below Data/User to its bytes. The keys are relative to that folder, so two
// installs with different roots can be compared, and a folder that does not exist gives an empty
// map, which the tests read as "nothing was saved".
std::map<std::string, std::string> UserFiles(const std::string& root) {
    std::map<std::string, std::string> files;
    const fs::path user = fs::path(root) / "Data" / "User";
    if (!fs::exists(user)) return files;
    for (const auto& e : fs::recursive_directory_iterator(user))
        if (e.is_regular_file())
            files[fs::relative(e.path(), user).string()] = TempInstall::readFile(e.path().string());
    return files;
}

// Each test gets a new fixture object and with it a new install folder, so saved sets and
// registered tickets never carry over from one test to the next.
class TicketTest : public InstallTest {
protected:
    void SetUp() override {
        install.installShippedHistory();
        install.installCli();
    }
    // A wrong exit code is reported with both output streams but does not end the test; the result
    // is returned either way for checks on the text.
    TempInstall::CliResult Run(const std::string& args, int expectedExit = 0) {
        TempInstall::CliResult r = install.runCli(args);
        EXPECT_EQ(r.exitCode, expectedExit) << args << "\n" << r.out << r.err;
        return r;
    }
    // QImage picks the file format from the suffix of name, so "photo.jpg" goes through JPEG
    // compression while the .png names keep their pixels exactly.
    std::string Picture(const QImage& image, const char* name) {
        const std::string path = install.nativeRoot() + "/" + name;
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    }
};

}  // namespace

// The value of v is four digits of round, then one to five games of a letter and twelve digits,
// then the serial. "0360m0102030405061" is round 360, one game of 01 to 06 and the serial "1";
// without that last digit it is refused for its length. Other query parameters, a fragment and
// surrounding blanks are accepted.
TEST(TicketAddress, GoodAndBadAddresses) {
    struct Case {
        const char* text;
        int games;          // -1: refused
        const char* error;  // part of the message when refused
    } cases[] = {
        {kFiveGames.c_str(), 5, ""},
        {"https://x.invalid/qr?v=0360m0102030405061", 1, ""},
        {"  v=0360x45010203040599\n", 1, ""},  // a bare value, an unknown letter kept
        {"https://x.invalid/?a=1&v=0360q010203040506123&b=2#top", 1, ""},
        {"https://x.invalid/?v=0360q0102030405", -1, "길이"},    // a game cut short
        {"https://x.invalid/?v=0360q010203040506", -1, "길이"},  // no serial
        {"https://x.invalid/?v=036", -1, "길이"},
        {"https://x.invalid/?v=0360123", -1, "길이"},  // no game
        {"https://x.invalid/?v=0360q010203040506q010203040506q010203040506q010203040506q010203040506"
         "q0102030405061",
         -1, "길이"},  // six games
        {"https://x.invalid/?v=0360q010203040546123", -1, "46"},
        {"https://x.invalid/?v=0360q010203040500123", -1, "00"},
        {"https://x.invalid/?v=0360q010203040303123", -1, "두 번"},
        {"https://x.invalid/?v=0360q0102030x0506123", -1, "숫자 자리"},
        {"https://x.invalid/?v=03a0q010203040506123", -1, "숫자 자리"},
        {"https://x.invalid/?v=0360q0102030405061x3", -1, "숫자 자리"},
        {"https://x.invalid/?v=0000q010203040506123", -1, "회차가 0"},
        {"https://x.invalid/?w=0360q010203040506123", -1, "v="},
        {"just some text", -1, "v="},
    };
    for (const Case& c : cases) {
        TicketCode code;
        std::u16string error;
        const bool ok = ParseTicketAddress(c.text, &code, &error);
        // games does double duty: zero or more means the address must parse, -1 that it must be
        // refused.
        EXPECT_EQ(ok, c.games >= 0) << c.text;
        if (ok) {
            EXPECT_EQ(static_cast<int>(code.games.size()), c.games) << c.text;
        } else {
            EXPECT_NE(platform::ToUtf8(error).find(c.error), std::string::npos)
                << c.text << ": " << platform::ToUtf8(error);
            // A refused address must leave no half-read games behind for a caller to save.
            EXPECT_TRUE(code.games.empty());
        }
    }
    // The third game's letter and the ten-digit serial, leading zeros included, must come out as
    // printed.
    TicketCode code;
    std::u16string error;
    ASSERT_TRUE(ParseTicketAddress(kFiveGames, &code, &error));
    EXPECT_EQ(code.round, 359);
    EXPECT_EQ(code.serial, "0012345678");
    EXPECT_EQ(code.games[2].letter, 's');
    // printed in any order, kept ascending
    EXPECT_EQ(std::vector<int>(code.games[4].numbers, code.games[4].numbers + 6),
              (std::vector<int>{40, 41, 42, 43, 44, 45}));
}

TEST_F(TicketTest, QrPicturesDecodePlainTurnedShrunkNoisyAndInAPhoto) {
    const std::string address = "https://x.invalid/?v=0359q011019202440m0102030405061234567890";
    const QImage code = MakeQrImage(install.nativeRoot(), address);
    // MakeQrImage gives a null image when qrencode fails; stopping here keeps that from looking
    // like five decoding failures.
    ASSERT_FALSE(code.isNull());
    const struct {
        const char* name;
        QImage image;
    } pictures[] = {
        {"plain.png", code},
        {"turned.png", code.transformed(QTransform().rotate(90))},
        {"small.png", code.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation)},
        {"noisy.png", WithNoise(code, 60, 7)},
        {"photo.jpg", WithNoise(InPhoto(code, 1000, 1400), 25, 3)},
    };
    // The decoder is opened by the first picture, not by the start of a program.
    EXPECT_FALSE(Mapped("libZXing"));
    // The address has to come back exactly, since a single wrong digit would be another game or
    // another serial.
    for (const auto& p : pictures) {
        std::string text;
        EXPECT_EQ(platform::ReadQrCodeFile(Picture(p.image, p.name), &text), platform::QrReadResult::Ok) << p.name;
        EXPECT_EQ(text, address) << p.name;
    }
    // Together with the check before the loop this shows that the first read loads the decoder.
    // The order matters because a mapped library may stay mapped. The other tests decode only
    // through orvek-cli, a process of its own, so they do not disturb the first check.
    EXPECT_TRUE(Mapped("liborvek_qr.so"));
}

TEST_F(TicketTest, WithoutItsDecoderLibraryAPictureIsRefusedWithAMessage) {
    // The command with its own libraries beside it, the decoder's missing: it looks for the
    // decoder there, finds none, says so and saves nothing.
    for (const char* library : {"libKRCBL.so", "libOVVFFilter.so", "liborvek_platform.so"})
        fs::copy_file(std::string(ORVEK_INSTALL_DIR) + "/" + library, install.nativeRoot() + "/" + library);
    const std::string path =
        Picture(MakeQrImage(install.nativeRoot(), "https://x.invalid/?v=0361m0708091011121"), "ticket.png");
    // The whole of standard error is compared, so a loader message printed beside the program's
    // own would fail the test.
    EXPECT_EQ(Run("ticket '" + path + "'", 1).err, "QR 코드 판독 모듈을 불러올 수 없습니다.\n");
    EXPECT_TRUE(UserFiles(install.nativeRoot()).empty());
    // an address needs no decoder
    Run("ticket --dry-run '" + kFiveGames + "'");
}

// One input for each reason to refuse a picture: no code in it, not a picture, too many bytes, too
// many pixels, and a readable code whose address has no v value. Each must give its own message
// and exit code 1.
TEST_F(TicketTest, PicturesThatAreNoTicketAreRefusedWithAMessage) {
    QImage blank(400, 400, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const std::string text = install.nativeRoot() + "/notes.png";
    TempInstall::writeFile(text, "this is no picture\n");
    const std::string big = install.nativeRoot() + "/big.png";
    { std::ofstream(big, std::ios::binary).put('x'); }
    // Stretches the one-byte file to 31 MiB, 32,505,856 bytes, which is above the 30 MB limit. The
    // content is no picture either, so the message also shows that the size is judged first.
    fs::resize_file(big, 31ull * 1024 * 1024);
    // One bit per pixel keeps 8000 x 5100 at about 5 MB in memory, and the even fill packs small
    // on disk, so this file meets the pixel limit and not the byte limit.
    QImage huge(8000, 5100, QImage::Format_Mono);  // 40.8 megapixels
    huge.fill(1);
    const QImage otherCode = MakeQrImage(install.nativeRoot(), "https://example.invalid/menu");
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {Picture(blank, "blank.png"), "그림에서 QR 코드를 찾을 수 없습니다."},
        {text, "그림 파일이 아닙니다. (PNG, JPEG)"},
        {big, "그림 파일이 너무 큽니다. (30MB, 4000만 화소까지)"},
        {Picture(huge, "huge.png"), "그림 파일이 너무 큽니다. (30MB, 4000만 화소까지)"},
        {Picture(otherCode, "other.png"), "이 복권의 티켓 QR 코드가 아닙니다. (주소에 \"v=\" 값이 없습니다)"},
    };
    for (const auto& c : cases) {
        const TempInstall::CliResult r = Run("ticket '" + c.path + "'", 1);
        EXPECT_EQ(r.err, std::string(c.message) + "\n") << c.path;
    }
    // Five refusals later there must still be no day file.
    EXPECT_TRUE(UserFiles(install.nativeRoot()).empty());
}

// Follows one ticket from dry run to saved day, then enters it again. Against the draw of round
// 359 the first game has all six numbers and is rank 1. The third has 10 19 20 24 40 plus the
// bonus 23 and is rank 2. The address gives that third game as 40 10 19 20 24 23, and the output
// lists it ascending.
TEST_F(TicketTest, ATicketOfADrawnRoundIsSavedOnItsDayAndRankedOnce) {
    const std::string expected =
        "round\t359\n"
        "date\t2009-10-17\n"
        "q\t01 10 19 20 24 40\t1등 당첨\n"
        "m\t01 02 03 04 05 06\t미당첨\n"
        "s\t10 19 20 23 24 40\t2등 당첨\n"
        "q\t11 12 13 14 15 16\t미당첨\n"
        "m\t40 41 42 43 44 45\t미당첨\n";
    // A dry run prints just what the real run prints, ranks included, but writes nothing; the next
    // line has to be checked before the real run saves the sets.
    EXPECT_EQ(Run("ticket --dry-run '" + kFiveGames + "'").out, expected);
    EXPECT_TRUE(UserFiles(install.nativeRoot()).empty());
    EXPECT_EQ(Run("ticket '" + kFiveGames + "'").out, expected);
    EXPECT_EQ(Run("day 2009-10-17").out,
              "01 10 19 20 24 40\t1등 당첨\n01 02 03 04 05 06\t미당첨\n10 19 20 23 24 40\t2등 당첨\n"
              "11 12 13 14 15 16\t미당첨\n40 41 42 43 44 45\t미당첨\n");
    // Index 0 is the first set of the day, the rank 1 game, so its prize has to appear near the
    // top of the details.
    EXPECT_EQ(Run("details 2009-10-17 0").out.substr(0, 200).find("1,286,712,600원") != std::string::npos, true);
    // Five sets and two wins on that day. The second ticket below doubles both, to 10 and 4.
    EXPECT_NE(Run("month 2009-10").out.find("2009-10-17\t5\t0\t2\n"), std::string::npos);

    // the same ticket again saves nothing
    const auto before = UserFiles(install.nativeRoot());
    // Compares file contents and not just names, so a set appended a second time to the same day
    // file would be noticed.
    EXPECT_EQ(Run("ticket '" + kFiveGames + "'", 1).err, "이미 등록된 티켓입니다.\n");
    EXPECT_TRUE(UserFiles(install.nativeRoot()) == before);
    // the serial is kept with the ticket ...
    EXPECT_EQ(TempInstall::readFile(install.nativeRoot() + "/Data/System/tickets.lst"),
              "0012345678\t359\t2009-10-17\n");
    // ... and another ticket with the same games but its own serial is another ticket
    const std::string other = kFiveGames.substr(0, kFiveGames.size() - 10) + "0012345679";
    // other differs from the first ticket only in the last digit of its serial, so a duplicate has
    // to be recognised by the serial and not by the games.
    EXPECT_EQ(Run("ticket '" + other + "'").out, expected);
    EXPECT_EQ(Run("month 2009-10").out.find("2009-10-17\t10\t0\t4\n") != std::string::npos, true)
        << Run("month 2009-10").out;
    EXPECT_EQ(Run("ticket '" + other + "'", 1).err, "이미 등록된 티켓입니다.\n");
    EXPECT_EQ(TempInstall::readFile(install.nativeRoot() + "/Data/System/tickets.lst"),
              "0012345678\t359\t2009-10-17\n0012345679\t359\t2009-10-17\n");
}

TEST_F(TicketTest, ATicketOfAComingRoundAwaitsItsDrawFromAPicture) {
    // two rounds past the newest known draw: 14 days after 2009-10-17
    const std::string address = "https://x.invalid/?v=0361m0708091011121";
    // a JPEG, read by the command without an application object
    const std::string path = Picture(MakeQrImage(install.nativeRoot(), address), "ticket.jpg");
    // Round 361 has no draw in the shipped history, so its game is saved as waiting, on the day
    // worked out for that round.
    EXPECT_EQ(Run("ticket '" + path + "'").out, "round\t361\ndate\t2009-10-31\nm\t07 08 09 10 11 12\t추첨대기\n");
    EXPECT_EQ(Run("day 2009-10-31").out, "07 08 09 10 11 12\t추첨대기\n");
    // A set costs 1,000 won as soon as it is entered, before its draw, which makes the balance
    // negative here.
    EXPECT_EQ(Run("ledger 2009-10-31 2009-10-31").out, "spent\t1,000원\nwon\t0원\nbalance\t-1,000원\n");
    // damaged addresses save nothing
    // the last one: a round whose draw would come after the calendar's end in 2050
    for (const char* bad : {"?v=0361m070809101112", "?v=0361m0708091011461", "?v=0361m0708091011111",
                            "?v=0361m07o8091011121", "?v=9999m0708091011121"})
        Run(std::string("ticket '") + bad + "'", 1);
    // a picture that is not there is said to be missing, not read as an address
    EXPECT_NE(Run("ticket '" + install.nativeRoot() + "/missing.PNG'", 1).err.find("사진 파일을 찾을 수 없습니다"),
              std::string::npos);
    // The count is taken after all the refused inputs, so it also proves that none of them created
    // a day of its own.
    EXPECT_EQ(UserFiles(install.nativeRoot()).size(), 2u);  // the day file and its month summary
}

// Runs one set of numbers against the whole history. The output mixes two kinds of line: a result
// line has three tabs (round, date, rank, prize) and a count line has one (rank, number of hits).
// The tab count tells them apart, and a line with any other number of tabs fails the test.
TEST_F(TicketTest, BacktestOfRound359sNumbersWinsRank1There) {
    const std::string out = Run("backtest 1 10 19 20 24 40").out;
    EXPECT_NE(out.find("359\t2009-10-17\t1등\t1,286,712,600원\n"), std::string::npos) << out;
    EXPECT_NE(out.find("1등\t1\n2등\t"), std::string::npos) << out;
    // every result line and every count line has its columns
    int hits = 0, counted = 0;
    std::size_t at = 0;
    while (at < out.size()) {
        const std::string line = out.substr(at, out.find('\n', at) - at);
        // Steps over the line and its line end. Should the last line have none, at lands past the
        // end and the loop still stops.
        at += line.size() + 1;
        const auto tabs = std::count(line.begin(), line.end(), '\t');
        if (tabs == 3) ++hits;
        else if (tabs == 1) counted += std::stoi(line.substr(line.find('\t') + 1));
        else ADD_FAILURE() << line;
    }
    // The counts by rank must add up to the number of result lines, whatever rounds the history
    // holds.
    EXPECT_EQ(hits, counted);
    // Five numbers, a number above 45, a repeated number and a word in place of a number are all
    // refused.
    for (const char* bad :
         {"backtest 1 2 3 4 5", "backtest 1 2 3 4 5 46", "backtest 1 2 3 4 5 5", "backtest a 2 3 4 5 6"})
        Run(bad, 1);
}

// The second argument of SavedSet decides the cost: sets with 1 there are paid for, whether
// checked yet or not, and sets with 0 are free. October holds three paid sets, two on the 3rd and
// one on the 10th, and one prize of 5,000 won.
TEST_F(TicketTest, LedgerSumsAHandmadeMonth) {
    UserNumberRecord first = SavedSet(1, 1, 0, 1, 1);
    SetFixedText(first.amount, u"1,286,712,600원");
    UserNumberRecord fifth = SavedSet(2, 1, 0, 1, 5);
    SetFixedText(fifth.amount, u"5,000원");
    WriteSavedDay({2009, 10, 3}, {fifth, SavedSet(3, 1, 0, 1, NoRank), SavedSet(4, 0)});  // 2 entered
    WriteSavedDay({2009, 10, 10}, {SavedSet(5, 1), SavedSet(6, 0, 1)});                   // 1 awaiting
    WriteSavedDay({2009, 11, 1}, {first});                                                // outside
    // Three sets at 1,000 won against a prize of 5,000 leave 2,000.
    EXPECT_EQ(Run("ledger 2009-10-01 2009-10-31").out, "spent\t3,000원\nwon\t5,000원\nbalance\t2,000원\n");
    // November adds one paid set and the first prize: 1,286,712,600 + 5,000 = 1,286,717,600 won,
    // less 4,000 spent.
    EXPECT_EQ(Run("ledger 2009-10-01 2009-11-30").out,
              "spent\t4,000원\nwon\t1,286,717,600원\nbalance\t1,286,713,600원\n");
    EXPECT_EQ(Run("ledger 2009-12-01 2009-12-31").out, "spent\t0원\nwon\t0원\nbalance\t0원\n");
    Run("ledger 2009-10-01", 1);
    // The missing end date above and 30 February here are both refused, not read as some other
    // range.
    Run("ledger 2009-10-01 2009-02-30", 1);
    EXPECT_EQ(LedgerSummaryText(LedgerSums{3000, 5000}), u"구입 3,000원 · 당첨 5,000원 · 손익 2,000원");
    // The sign stands before the grouped digits and does not count as one of them.
    EXPECT_EQ(AmountText(-1234567), u"-1,234,567원");
}

// Fills an install in three ways, through the store in this process, by ticket and by a state
// change, then moves it to a second install by CSV. The store and orvek-cli work on the same files
// because the fixture points both at its folder.
TEST_F(TicketTest, ExportThenImportIntoAnEmptyInstallGivesTheSameDayFiles) {
    // sets as the program saves them: through the store, with verification results
    DayFileStore store;
    const NumberArray numbers{3, 11, 17, 28, 33, 41};
    const NumberArray verify{2, 1, 0, 2, 2, 1, 0, 0, 2};
    // The store is given addresses, so both arrays are declared to outlive the AppendDayRecord
    // calls.
    store.SetNumberSource(&numbers);
    store.SetVerifySource(&verify);
    ASSERT_TRUE(store.AppendDayRecord({2009, 10, 12}));
    ASSERT_TRUE(store.AppendDayRecord({2009, 10, 12}));
    ASSERT_TRUE(store.RecountDay({2009, 10, 12}));
    Run("ticket '" + kFiveGames + "'");
    Run("ticket '?v=0361s0102030405061'");
    Run("state 2009-10-12 awaiting 1");
    const std::string csv = Run("export 2009-10-01 2009-11-30").out;
    EXPECT_EQ(csv.substr(0, csv.find('\n')), kSavedCsvHeader);
    // The prize contains commas and therefore has to be quoted; the nine verification results
    // follow it, unquoted.
    EXPECT_NE(csv.find(",\"1,286,712,600원\",2,1,0,2,2,1,0,0,2,") == std::string::npos, false);
    // One header line and eight sets: two on the 12th, five from the first ticket and one of round
    // 361.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 9);
    const std::string file = install.nativeRoot() + "/sets.csv";
    TempInstall::writeFile(file, csv);
    // Taken after the last change to the sets. sets.csv lies outside Data/User and so is not part
    // of the comparison.
    const auto original = UserFiles(install.nativeRoot());

    // From here the process-wide paths point at the second folder, while the first stays on disk
    // and still holds the CSV file. Both runs below go through empty so that they use its copy of
    // the program.
    TempInstall empty;
    empty.installCli();
    const TempInstall::CliResult r = empty.runCli("import '" + file + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The day files and month summaries must match byte for byte, which is stricter than showing
    // the same sets.
    EXPECT_TRUE(UserFiles(empty.nativeRoot()) == original);
    // Exporting again must give the same text, so the CSV carries everything that it prints.
    EXPECT_EQ(empty.runCli("export 2009-10-01 2009-11-30").out, csv);
}

// Every bad line stands between good ones, so an import that saved as it read would leave traces.
// The columns are the date, six numbers, five state fields, the prize, nine verification results,
// and a date and a label at the end.
TEST_F(TicketTest, AnImportWithOneBadLineChangesNothing) {
    // The good lines add to this same day, so a partial import would change an existing file and
    // not only create new ones.
    WriteSavedDay({2009, 10, 3}, {SavedSet(1, 0)});
    const auto before = UserFiles(install.nativeRoot());
    const std::string header = std::string(kSavedCsvHeader) + "\n";
    const std::string good = "2009-10-03,1,2,3,4,5,6,0,1,0,0,0,,0,0,0,0,0,0,0,0,0,2009-10-03,추첨대기\n";
    const std::string good2 = "2009-10-09,7,8,9,10,11,12,0,1,1,359,99,,2,2,2,2,2,2,2,2,2,2009-10-09,미당첨\n";
    const struct {
        const char* line;
        const char* fault;
    } bad[] = {
        {"2009-10-09,7,8,9,10,11,46,0,1,0,0,0,,0,0,0,0,0,0,0,0,0,2009-10-09,x", "번호는"},
        {"2009-10-09,7,8,9,10,11,11,0,1,0,0,0,,0,0,0,0,0,0,0,0,0,2009-10-09,x", "번호는"},
        {"2009-02-30,7,8,9,10,11,12,0,1,0,0,0,,0,0,0,0,0,0,0,0,0,2009-02-30,x", "날짜"},
        {"2009-10-09,7,8,9,10,12,11,0,1,0,0,0,,0,0,0,0,0,0,0,0,0,2009-10-09,x", "작은 수부터"},
        {"1949-12-31,7,8,9,10,11,12,0,1,0,0,0,,0,0,0,0,0,0,0,0,0,2009-10-09,x", "1950-01-01부터"},
        {"2051-01-01,7,8,9,10,11,12,0,1,0,0,0,,0,0,0,0,0,0,0,0,0,2009-10-09,x", "1950-01-01부터"},
        {"2009-10-09,7,8,9,10,11,12,0,2,0,0,0,,0,0,0,0,0,0,0,0,0,2009-10-09,x", "0 또는 1"},
        {"2009-10-09,7,8,9,10,11,12,0,1,1,359,6,,0,0,0,0,0,0,0,0,0,2009-10-09,x", "순위"},
        {"2009-10-09,7,8,9,10,11,12,0,0,1,359,1,,0,0,0,0,0,0,0,0,0,2009-10-09,x", "맞지 않습니다"},
        {"2009-10-09,7,8,9,10,11,12,0,1,0,0,99,,0,0,0,0,0,0,0,0,0,2009-10-09,x", "맞지 않습니다"},
        {"2009-10-09,7,8,9,10,11,12,0,1,0,0,0,,0,0,0,0,3,0,0,0,0,2009-10-09,x", "검증 결과"},
        {"2009-10-09,7,8,9,10,11,12,0,1,0,0,0,,0,0,0,0,0,0,0,0,2009-10-09,x", "칸의 수"},
        {"2009-10-09,7,8,9,10,11,12,0,1,0,0,0,\"5,000원,0,0,0,0,0,0,0,0,0,2009-10-09,x", "칸의 수"},
    };
    const std::string file = install.nativeRoot() + "/bad.csv";
    for (const auto& b : bad) {
        TempInstall::writeFile(file, header + good + good2 + b.line + "\n" + good);
        const TempInstall::CliResult r = Run("import '" + file + "'", 1);
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(r.err.rfind("4번째 줄: ", 0), 0u) << b.line << "\n" << r.err;
        EXPECT_NE(r.err.find(b.fault), std::string::npos) << b.line << "\n" << r.err;
        EXPECT_TRUE(UserFiles(install.nativeRoot()) == before) << b.line;
    }
    TempInstall::writeFile(file, "day,n1\n" + good);
    EXPECT_EQ(Run("import '" + file + "'", 1).err.rfind("1번째 줄: ", 0), 0u);
    // the good lines alone go in, appended to the day as given
    TempInstall::writeFile(file, header + good + good2);
    Run("import '" + file + "'");
    // The set already on the day stays first and the imported one follows it, even though the
    // numbers are the same.
    EXPECT_EQ(Run("day 2009-10-03").out, "01 02 03 04 05 06\t미사용\n01 02 03 04 05 06\t추첨대기\n");
    EXPECT_EQ(Run("day 2009-10-09").out, "07 08 09 10 11 12\t미당첨\n");
}

// Both bounds are inclusive: 1 and 45 pass where they are the maximum, 2 and 46 do not. "9" in 0-2
// and "7" in 0-5 are over the maximum with their first digit, so the check may not wait for a
// second one.
TEST(DecimalArguments, ASingleDigitAboveTheMaximumIsRefused) {
    // the CSV flags (0/1), result codes (0-2) and numbers (1-45) rely on the bounds
    const struct {
        const char* text;
        int min, max;
        bool ok;
    } cases[] = {{"0", 0, 1, true},   {"1", 0, 1, true},    {"2", 0, 1, false},  {"9", 0, 2, false},
                 {"45", 1, 45, true}, {"46", 1, 45, false}, {"0", 1, 45, false}, {"7", 0, 5, false}};
    for (const auto& c : cases) {
        int v = -1;
        EXPECT_EQ(ParseDecimalInt(c.text, c.min, c.max, &v), c.ok) << c.text << " in " << c.min << "-" << c.max;
    }
}

// The day that fails is the second in the CSV. By then the sets of the 3rd have been accepted, and
// the import still has to end with neither day changed.
TEST_F(TicketTest, AnImportThatFailsOnADayAddsNothingAtAll) {
    WriteSavedDay({2009, 10, 9}, {SavedSet(9, 0)});
    const auto before = UserFiles(install.nativeRoot());
    const std::string header = std::string(kSavedCsvHeader) + "\n";
    const std::string csv = header +
                            "2009-10-03,1,2,3,4,5,6,0,0,0,0,0,,0,0,0,0,0,0,0,0,0,2009-10-03,x\n"
                            "2009-10-09,7,8,9,10,11,12,0,1,0,0,0,,0,0,0,0,0,0,0,0,0,2009-10-09,x\n";
    std::u16string error;
    int sets = 0;
    {
        // Lives only to the end of this block. The file must be readable again before UserFiles
        // compares contents below.
        ScopedUnreadable unreadable(DayFilePath({2009, 10, 9}));
        EXPECT_FALSE(ImportSavedSets(csv, false, &error, &sets));
    }
    // the 3rd came first and is not kept either
    EXPECT_EQ(error, u"2009-10-09의 저장된 번호를 읽을 수 없습니다. 아무 번호도 가져오지 않았습니다.");
    EXPECT_EQ(sets, 0);
    EXPECT_TRUE(UserFiles(install.nativeRoot()) == before);
    // The same text goes in once the day can be read, so the failure came from that file alone and
    // left nothing in the way of a second try.
    EXPECT_TRUE(ImportSavedSets(csv, false, &error, &sets)) << platform::ToUtf8(error);
    EXPECT_EQ(sets, 2);
    EXPECT_EQ(Run("day 2009-10-09").out, "09 10 11 12 13 14\t미사용\n07 08 09 10 11 12\t추첨대기\n");
}
