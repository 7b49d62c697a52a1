// The manager's "티켓" commands offscreen (ticket registration from an address and from a
// picture, CSV export and import through the file chooser), the search's summary line and
// the details sheet's "과거 당첨 이력" page.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include <filesystem>

#include "TicketPictures.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/ui/PropertySheet.h"
#include "saved/SavedCsv.h"
#include "saved/ui/CLottoCalendarWnd.h"
#include "saved/ui/CLottoInfoManagerDlg.h"
#include "saved/ui/CLottoInfoManagerSearchDlg.h"
#include "saved/ui/CLottoNumberPropertySheet.h"
#include "saved/ui/CTicketRegisterDlg.h"
#include "saved/ui/FileChooser.h"
#include "support/SavedFixture.h"
#include "support/UiSeams.h"

using namespace platform::ui;

namespace {

// Two days after the draw of 2009-10-17, so round 359 is already decided and October 2009 is the
// month the manager opens on.
constexpr std::time_t kMonday20091019 = 1255921200;  // 2009-10-19 03:00 UTC

// Works the dialogs without a user: seams collects the message texts, chosen answers the file
// chooser and kinds logs which chooser was asked for. Modal dialogs are worked from a hook that
// the test installs first, because the command that opens one returns after the dialog is done.
class TicketScreensTest : public InstallTest {
protected:
    void SetUp() override {
        platform::SetFixedNow(kMonday20091019);
        install.installShippedHistory();
        // The handler reads chosen when a command asks, so a test sets it before sending the
        // command. An empty string stands for a cancelled chooser.
        SetFileChooserHandler([this](FileChooserKind kind) {
            kinds.push_back(kind);
            return chosen;
        });
    }
    // Both settings outlive the test object, and the chooser lambda captures this, so it has to be
    // removed before the fixture is destroyed.
    void TearDown() override {
        SetFileChooserHandler(nullptr);
        platform::SetFixedNow(std::nullopt);
    }
    static std::vector<std::u16string> Column(const ListCtrl& list, int column) {
        std::vector<std::u16string> texts;
        for (int i = 0; i < list.GetItemCount(); ++i) texts.push_back(list.GetItemText(i, column));
        return texts;
    }
    // Hands over the texts seen since the last call and empties the list, so an expectation covers
    // just the commands between two calls. The box type is dropped.
    std::vector<std::u16string> Boxes() {
        std::vector<std::u16string> texts;
        for (const auto& b : seams.boxes) texts.push_back(b.first);
        seams.boxes.clear();
        return texts;
    }
    UiSeams seams;
    std::string chosen;
    std::vector<FileChooserKind> kinds;
};

}  // namespace

TEST_F(TicketScreensTest, RegisteringATicketShowsItsGamesThenSavesThemOnItsDay) {
    CLottoInfoManagerDlg manager;
    ASSERT_TRUE(manager.Create());
    std::vector<std::u16string> kindsShown, states, bad;
    std::u16string info;
    // Runs inside the manager's ticket command. A failing ASSERT in here leaves just the lambda,
    // so results go out through captured locals and are checked after the command returns.
    seams.OnModal([&](Dialog& dlg) {
        auto* ticket = dynamic_cast<CTicketRegisterDlg*>(&dlg);
        ASSERT_NE(ticket, nullptr);
        // a damaged address: a message, no games, and nothing to save
        ticket->AddressField()->setText(QStringLiteral("https://x.invalid/?v=0359q011019202446123"));
        // The address splits into round 0359, letter q, 01 10 19 20 24 46 and serial 123, so the
        // sixth number is out of range.
        ticket->SendCommand(IDC_TICKET_READ);
        ticket->SendCommand(ID_TICKET_SAVE);
        // Takes the two refusals out now; otherwise they would stand in front of the save message
        // checked later.
        bad = Boxes();
        EXPECT_EQ(ticket->List()->GetItemCount(), 0);
        ticket->AddressField()->setText(QStringLiteral("https://x.invalid/?v=0359q011019202440s4010192024231"));
        // Game q holds the drawn 01 10 19 20 24 40. Game s is 40 10 19 20 24 23, five drawn
        // numbers plus the bonus 23, which makes second rank; the final 1 is the serial.
        ticket->SendCommand(IDC_TICKET_READ);
        kindsShown = Column(*ticket->List(), 0);
        states = Column(*ticket->List(), 2);
        info = ticket->Info()->text().toStdU16String();
        ticket->SendCommand(ID_TICKET_SAVE);
    });
    manager.SendCommand(ID_MANAGER_TICKET);
    EXPECT_EQ(bad, (std::vector<std::u16string>{u"1번째 게임의 번호 46은(는) 1부터 45 사이가 아닙니다.",
                                                u"먼저 티켓을 읽어주세요."}));
    EXPECT_EQ(kindsShown, (std::vector<std::u16string>{u"자동", u"반자동"}));
    EXPECT_EQ(states, (std::vector<std::u16string>{u"1등 당첨", u"2등 당첨"}));
    EXPECT_EQ(info, u"359회차 · 2009-10-17 추첨");
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"2개의 번호를 2009-10-17에 등록했습니다."});
    // the calendar shows the ticket's day with its two won sets
    EXPECT_EQ(manager.Calendar()->GetSelectedDate(), (CalendarDate{2009, 10, 17}));
    EXPECT_EQ(manager.Calendar()->Counts().days[16].all, 2);
    EXPECT_EQ(manager.Calendar()->Counts().days[16].won, 2);

    // the same ticket from its picture is seen as registered and not saved again
    chosen = install.nativeRoot() + "/ticket.png";
    ASSERT_TRUE(MakeQrImage(install.nativeRoot(), "https://x.invalid/?v=0359q011019202440s4010192024231")
                    .save(QString::fromStdString(chosen)));
    const std::string before = TempInstall::readFile(DayFilePath({2009, 10, 17}));
    seams.OnModal([&](Dialog& dlg) {
        auto* ticket = dynamic_cast<CTicketRegisterDlg*>(&dlg);
        ASSERT_NE(ticket, nullptr);
        ticket->SendCommand(IDC_TICKET_PICTURE);
        info = ticket->Info()->text().toStdU16String();
        ticket->SendCommand(ID_TICKET_SAVE);
        ticket->SendCommand(ID_TICKET_CANCEL);
    });
    manager.SendCommand(ID_MANAGER_TICKET);
    // One entry for the whole test: the first ticket was typed as an address and did not open the
    // chooser.
    EXPECT_EQ(kinds, std::vector<FileChooserKind>{FileChooserKind::TicketPicture});
    EXPECT_EQ(info, u"359회차 · 2009-10-17 추첨 · 등록됨");
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"이미 등록된 티켓입니다."});
    EXPECT_EQ(TempInstall::readFile(DayFilePath({2009, 10, 17})), before);
}

TEST_F(TicketScreensTest, TheManagerExportsTheMonthOnShowAndImportsAFileCheckedFirst) {
    UserNumberRecord won = SavedSet(5, 1, 0, 1, 3);
    won.round = 359;
    SetFixedText(won.amount, u"1,234,567원");
    WriteSavedDay({2009, 10, 3}, {SavedSet(1, 0), won});
    WriteSavedDay({2009, 11, 3}, {SavedSet(2, 1)});  // another month: not exported
    CLottoInfoManagerDlg manager;
    ASSERT_TRUE(manager.Create());
    chosen = install.nativeRoot() + "/october.csv";
    manager.SendCommand(ID_MANAGER_EXPORT);
    std::string expected;
    CalendarDate failed;
    // The expected bytes come from the export function called directly for the whole month, so the
    // dialog's choice of range is compared too.
    ASSERT_TRUE(ExportSavedSets({2009, 10, 1}, {2009, 10, 31}, &expected, &failed));
    EXPECT_EQ(TempInstall::readFile(chosen), expected);
    // The header line plus the two sets of the 3rd.
    EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 3);
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"2009년 10월의 번호를 내보냈습니다."});

    // a file with a bad line: its number named, nothing written
    const std::string before = TempInstall::readFile(DayFilePath({2009, 10, 3}));
    chosen = install.nativeRoot() + "/bad.csv";
    TempInstall::writeFile(chosen, expected + "2009-10-04,1,2,3,4,5,5,0,0,0,0,0,,0,0,0,0,0,0,0,0,0,2009-10-04,x\n");
    manager.SendCommand(ID_MANAGER_IMPORT);
    EXPECT_EQ(Boxes(),
              std::vector<std::u16string>{u"4번째 줄: 번호는 1부터 45 사이의 서로 다른 여섯 숫자여야 합니다."});
    EXPECT_EQ(TempInstall::readFile(DayFilePath({2009, 10, 3})), before);
    EXPECT_FALSE(std::filesystem::exists(DayFilePath({2009, 10, 4})));

    chosen = install.nativeRoot() + "/october.csv";
    manager.SendCommand(ID_MANAGER_IMPORT);
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"2개의 번호를 가져왔습니다."});
    // Import appends without dropping duplicates: the two sets already on the 3rd plus the same
    // two from the file. days counts from zero, so entry 2 is the 3rd.
    EXPECT_EQ(manager.Calendar()->Counts().days[2].all, 4);
    // cancelling the chooser does nothing
    chosen.clear();
    manager.SendCommand(ID_MANAGER_IMPORT);
    manager.SendCommand(ID_MANAGER_EXPORT);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TicketScreensTest, SearchSumsWhatTheFoundSetsCostAndWon) {
    UserNumberRecord won = SavedSet(5, 1, 0, 1, 3);
    SetFixedText(won.amount, u"1,234,567원");
    WriteSavedDay({2009, 10, 2}, {SavedSet(1, 0), won, SavedSet(2, 1)});
    WriteSavedDay({2009, 10, 9}, {SavedSet(3, 1, 0, 1, NoRank)});
    CLottoInfoManagerSearchDlg search;
    ASSERT_TRUE(search.Create());
    auto* summary = search.GetDlgItemAs<QLabel>(IDC_SEARCH_SUMMARY);
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->text().isEmpty());
    search.GetDlgItemAs<QDateEdit>(IDC_SEARCH_FROM)->setDate(QDate(2009, 10, 1));
    search.GetDlgItemAs<QDateEdit>(IDC_SEARCH_TO)->setDate(QDate(2009, 10, 31));
    search.SendCommand(IDC_SEARCH_START, Notify::Clicked);
    EXPECT_EQ(search.List()->GetItemCount(), 4);
    // Four sets are listed but three count as bought, since the SavedSet with a second argument of
    // 0 costs nothing: 3 x 1,000 spent, and 1,234,567 - 3,000 = 1,231,567.
    EXPECT_EQ(summary->text().toStdU16String(), u"구입 3,000원 · 당첨 1,234,567원 · 손익 1,231,567원");
    search.GetDlgItemAs<QDateEdit>(IDC_SEARCH_FROM)->setDate(QDate(2009, 10, 3));
    search.SendCommand(IDC_SEARCH_START, Notify::Clicked);
    // Starting on the 3rd leaves out the sets of the 2nd, so one bought set without a rank
    // remains: 0 - 1,000.
    EXPECT_EQ(summary->text().toStdU16String(), u"구입 1,000원 · 당첨 0원 · 손익 -1,000원");
}

TEST_F(TicketScreensTest, TheDetailsSheetListsThePastWinsOfTheSet) {
    UserNumberRecord set = SavedSet(1, 0);
    const std::uint16_t round359[6] = {1, 10, 19, 20, 24, 40};
    std::copy(std::begin(round359), std::end(round359), set.numbers);
    std::vector<std::u16string> rounds, ranks;
    std::u16string counts;
    seams.OnModal([&](Dialog& dlg) {
        auto* sheet = dynamic_cast<CLottoNumberPropertySheet*>(&dlg);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->GetPageCount(), 3);
        ASSERT_TRUE(sheet->SetActivePage(2));
        auto* page = dynamic_cast<CLottoNumberBacktestPage*>(sheet->GetPage(2));
        ASSERT_NE(page, nullptr);
        // Copied while the sheet is open, because the checks run after it has closed.
        rounds = Column(*page->List(), 0);
        ranks = Column(*page->List(), 2);
        counts = page->CountsText();
        sheet->SendCommand(ID_NUMBER_DETAILS_CLOSE);
    });
    ShowSavedSetDetails(set);
    ASSERT_FALSE(rounds.empty());
    // Round 359 is the newest in the shipped history, so its win is expected as the last row.
    EXPECT_EQ(rounds.back(), u"359");
    EXPECT_EQ(ranks.back(), u"1등");
    // rfind from position 0 is a prefix test: one first rank and no second, whatever counts
    // follow.
    EXPECT_EQ(counts.rfind(u"1등 1  2등 0", 0), 0u);
}
