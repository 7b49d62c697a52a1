// The draw details screen and its round entry offscreen, driven through their ids.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

#include <filesystem>

#include "KRCBL.h"
#include "base/Settings.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/CodePage.h"
#include "platform/ui/MenuBar.h"
#include "support/SkinFixture.h"
#include "support/UiSeams.h"
#include "update/ui/CViewLottoInfoDlg.h"

using platform::ui::Notify;

namespace {

// Answers the round entry with a text, as if typed and looked up.
class AnsweredDetailsDlg : public CViewLottoInfoDlg {
public:
    std::u16string answer;
    int code = platform::ui::IDOK;
    int entries = 0;

protected:
    // Stands in for the modal round entry. The text still goes through the real ParseRoundEntry,
    // so "12a" reaches the screen as -1, just as a typed entry would. The round is filled in
    // whatever `code` says, which lets a test cancel with a valid round in hand.
    int RunRoundEntry(int* round) override {
        ++entries;
        *round = ParseRoundEntry(answer);
        return code;
    }
};

// Members are built in order, so `seams` exists before `dlg` and outlives it. TearDown closes the
// window while both are still there.
class DetailsScreenTest : public InstallTest {
protected:
    // History, skins and settings must be in place before Create, because the dialog opens
    // straight on the newest round. Without the settings "CurRound" would be missing and the
    // screen would open on 262 instead of 359.
    void SetUp() override {
        install.installShippedHistory();
        InstallShippedSkins(install);
        ASSERT_TRUE(WriteFirstStartSettings());  // "CurRound" 359
        ASSERT_TRUE(dlg.Create());
    }
    void TearDown() override { dlg.DestroyWindow(); }
    CKRC_ColorListCtrl* Tiers() { return dlg.GetDlgItemAs<CKRC_ColorListCtrl>(IDC_LOTTOINFO_LIST); }
    CKRC_ColorListCtrl* Stores() { return dlg.GetDlgItemAs<CKRC_ColorListCtrl>(IDC_STOREINFO_LIST); }
    // Qt's isVisible is true only when the parents are shown too, so this checks what is really on
    // the screen and not just a flag of the label.
    bool NoStoreTextShown() { return dlg.GetDlgItem(IDC_STOREINFO_NONE)->isVisible(); }

    UiSeams seams;
    AnsweredDetailsDlg dlg;
};

TEST_F(DetailsScreenTest, OpensOnTheNewestRoundWithItsStores) {
    EXPECT_EQ(dlg.ShownRound(), 359);
    EXPECT_EQ(dlg.Title(), u"359회 당첨결과 2009년 10월 17일");
    ASSERT_EQ(Tiers()->GetItemCount(), 5);
    EXPECT_EQ(Tiers()->GetItemText(0, 0), u"1등");
    EXPECT_EQ(Tiers()->GetItemText(0, 1), u"8명");
    EXPECT_EQ(Tiers()->GetItemText(0, 2), u"1,286,712,600원");
    ASSERT_EQ(Stores()->GetItemCount(), 8);
    EXPECT_EQ(Stores()->GetItemText(0, 0), u"삼성복권");
    EXPECT_EQ(Stores()->GetItemText(0, 1), u"자동");
    // The double space belongs to the stored address and must come through unchanged.
    EXPECT_EQ(Stores()->GetItemText(0, 2), u"서울 강남구 대치동  957-3 1층");
    EXPECT_TRUE(Stores()->isVisible());
    EXPECT_FALSE(NoStoreTextShown());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_LOTTOINFO_GROUP), u"로또당첨정보");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_STOREINFO_GROUP), u"1등배출 판매점정보");
    EXPECT_EQ(dlg.GetMenuBar()->TopLevelTexts(), (std::vector<std::u16string>{u"닫기", u"회차검색"}));
    SaveScreenshot(dlg, "draw_details_359");
}

TEST_F(DetailsScreenTest, RoundsBelow262ShowTheNoStoreText) {
    // Round 100 has prize tiers but no stores, so the tier list keeps its five rows while the
    // empty store list gives way to the text.
    dlg.ShowRound(100);
    EXPECT_EQ(Tiers()->GetItemCount(), 5);
    EXPECT_EQ(Stores()->GetItemCount(), 0);
    EXPECT_FALSE(Stores()->isVisible());
    EXPECT_TRUE(NoStoreTextShown());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_STOREINFO_NONE), u"판매점정보가 존재하지 않습니다.");
    // Back to a round with stores.
    dlg.SendCommand(IDC_LOTTOINFO_NEXT, Notify::Clicked);
    EXPECT_EQ(dlg.ShownRound(), 101);
    // Going from a round without stores to one with them proves that the visibility is set again
    // on each change, not just once on opening.
    dlg.ShowRound(300);
    EXPECT_TRUE(Stores()->isVisible());
    EXPECT_FALSE(NoStoreTextShown());
}

TEST_F(DetailsScreenTest, ArrowsStepAndChangeNothingAtBothEnds) {
    // The screen opens on the newest round, so this first step has nowhere to go: 359 stays 359,
    // and the title with it. The step back then gives 358, which shows that the buttons do work.
    dlg.SendCommand(IDC_LOTTOINFO_NEXT, Notify::Clicked);
    EXPECT_EQ(dlg.ShownRound(), 359);
    EXPECT_EQ(dlg.Title(), u"359회 당첨결과 2009년 10월 17일");
    dlg.SendCommand(IDC_LOTTOINFO_PREV, Notify::Clicked);
    EXPECT_EQ(dlg.ShownRound(), 358);
    // Four characters cover the three digits and the counter after them.
    EXPECT_EQ(dlg.Title().substr(0, 4), u"358회");
    dlg.ShowRound(1);
    dlg.SendCommand(IDC_LOTTOINFO_PREV, Notify::Clicked);
    EXPECT_EQ(dlg.ShownRound(), 1);
    EXPECT_EQ(dlg.Title(), u"1회 당첨결과 2002년 12월 07일");
}

TEST_F(DetailsScreenTest, RoundSearchShowsTheRoundOrSaysWhyNot) {
    struct Case {
        const char16_t* answer;
        // The expected round carries over from case to case. The first entry moves the screen to
        // 100, the four refused ones must leave it there, and only the last moves it on to 359.
        // Reordering the cases changes these values.
        int shown;
        const char16_t* message;  // nullptr: no message box
    } cases[] = {
        {u"100", 100, nullptr},
        {u"12a", 100, u"당첨회차가 입력되지 않았습니다."},
        {u"", 100, u"당첨회차가 입력되지 않았습니다."},
        {u"0", 100, u"0회차 당첨정보는 존재하지 않습니다.\r\n(최신회차:359)"},
        {u"360", 100, u"360회차 당첨정보는 존재하지 않습니다.\r\n(최신회차:359)"},
        {u"359", 359, nullptr},
    };
    for (const Case& c : cases) {
        // The trace shows the length of the entry, not its text.
        SCOPED_TRACE(std::u16string(c.answer).size());
        // Messages pile up in `seams.boxes`, so it is emptied to make the count of one hold for
        // this case alone.
        seams.boxes.clear();
        dlg.answer = c.answer;
        dlg.SendCommand(ID_VIEWLOTTOINFO_SEARCH);
        EXPECT_EQ(dlg.ShownRound(), c.shown);
        if (c.message) {
            ASSERT_EQ(seams.boxes.size(), 1u);
            EXPECT_EQ(seams.boxes[0].first, c.message);
            EXPECT_EQ(seams.boxes[0].second, MessageBoxNotice);
        } else {
            EXPECT_TRUE(seams.boxes.empty());
        }
    }
    // Cancelled: nothing happens.
    dlg.code = platform::ui::IDCANCEL;
    // Round 5 is a valid round, so if the screen ignored the cancel code it would move there.
    // Staying on 359, left by the last case, shows that the code decides.
    dlg.answer = u"5";
    dlg.SendCommand(ID_VIEWLOTTOINFO_SEARCH);
    EXPECT_EQ(dlg.ShownRound(), 359);
    EXPECT_TRUE(seams.boxes.empty());
}

// Does without the fixture because that one writes the first-start settings, and here "CurRound"
// must be missing at first and then zero.
TEST(DetailsScreen, NewestRoundWithoutOrWithZeroCurRound) {
    TempInstall install;
    install.installShippedHistory();
    InstallShippedSkins(install);
    ScopedScreen screen(2);
    ASSERT_TRUE(LoadSkinImages());
    UiSeams seams;
    {
        // "CurRound" missing: round 262, which the history holds.
        CViewLottoInfoDlg dlg;
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.ShownRound(), 262);
        EXPECT_EQ(dlg.NewestRound(), 262);
        // The history goes on to 359, yet the step is refused: the limit is the newest round as
        // the settings give it, not the last one stored.
        dlg.SendCommand(IDC_LOTTOINFO_NEXT, Notify::Clicked);
        EXPECT_EQ(dlg.ShownRound(), 262);
        dlg.DestroyWindow();
    }
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kLottoInfoKey, u"CurRound", 0));
    {
        // "CurRound" 0: the cleared screen, and the arrows go nowhere.
        CViewLottoInfoDlg dlg;
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.ShownRound(), 0);
        // With a cleared record the title has round 0 and nothing after the space where the date
        // would be.
        EXPECT_EQ(dlg.Title(), u"0회 당첨결과 ");
        // Both directions are tried, and the first one again after the second. With a newest round
        // of 0 a step forward must not reach round 1, although the history holds it.
        for (UINT arrow : {IDC_LOTTOINFO_PREV, IDC_LOTTOINFO_NEXT, IDC_LOTTOINFO_PREV}) {
            dlg.SendCommand(arrow, Notify::Clicked);
            EXPECT_EQ(dlg.ShownRound(), 0);
        }
        // Round 0 is not in the history, so loading it fails and leaves this line in the log.
        EXPECT_NE(install.readLog().find("Lotto정보 취득처리가 비정상적으로 종료되었습니다."), std::string::npos);
        // The cleared record draws no ball (there is no ball 0): the first ball's place shows
        // the background, where round 359's first ball is drawn.
        const QPoint firstBall(5 * 2 + 15 * 2, (24 + 25 + 15) * 2);
        // The point works out to x = 10 + 30 = 40 and y = 64 * 2 = 128. The same point is sampled
        // again with round 359 shown, which proves that it lies on a ball; otherwise this check
        // could pass by looking at the wrong place.
        EXPECT_EQ(dlg.grab().toImage().pixelColor(firstBall), QColor(181, 218, 255));
        dlg.ShowRound(359);
        EXPECT_NE(dlg.grab().toImage().pixelColor(firstBall), QColor(181, 218, 255));
        dlg.DestroyWindow();
    }
}

// A missing or damaged arrow picture file leaves its button without the picture: the screen
// opens and steps as before, and the log names each file once.
TEST(DetailsScreen, AnArrowPictureThatDoesNotLoadLeavesItsButtonWithoutIt) {
    namespace fs = std::filesystem;
    TempInstall install;
    install.installShippedHistory();
    InstallShippedSkins(install);
    ASSERT_TRUE(WriteFirstStartSettings());  // "CurRound" 359
    ScopedScreen screen(2);
    ASSERT_TRUE(LoadSkinImages());
    UiSeams seams;
    // The middle of each arrow button: the arrow's white inside when it has its picture.
    auto middles = [](CViewLottoInfoDlg& dlg) {
        // One picture of the whole dialog serves both buttons, so each button's centre has to be
        // mapped into dialog coordinates before its pixel is read.
        const QImage shot = dlg.grab().toImage();
        std::vector<QColor> colours;
        for (UINT id : {IDC_LOTTOINFO_PREV, IDC_LOTTOINFO_NEXT}) {
            QWidget* button = dlg.GetDlgItem(id);
            colours.push_back(shot.pixelColor(button->mapTo(&dlg, button->rect().center())));
        }
        return colours;
    };
    const std::string prev = install.nativePath(u"Skins\\details_prev_vga.png");
    const std::string next = install.nativePath(u"Skins\\details_next_vga.png");
    // Kept so that the file can be put back after it is overwritten below.
    const std::string shippedNext = TempInstall::readFile(next);
    // The two files fail in different ways: one is missing, the other exists but holds no image.
    // Removing the first also leaves its path free for the later copy_file, which by default fails
    // when the target exists.
    fs::remove(prev);
    TempInstall::writeFile(next, "not a picture");
    // LoadSkinImages has already run with the files intact. Clearing the log here leaves only what
    // the dialog itself reports when it reads the arrow pictures.
    install.clearLog();
    {
        CViewLottoInfoDlg dlg;
        ASSERT_TRUE(dlg.Create());
        for (const QColor& c : middles(dlg)) EXPECT_NE(c, QColor(Qt::white));
        dlg.SendCommand(IDC_LOTTOINFO_PREV, Notify::Clicked);
        EXPECT_EQ(dlg.ShownRound(), 358);
        dlg.SendCommand(IDC_LOTTOINFO_NEXT, Notify::Clicked);
        EXPECT_EQ(dlg.ShownRound(), 359);
        dlg.DestroyWindow();
    }
    const std::string log = install.readLog();
    const std::string failed = "버튼 그림파일 읽기에 실패했습니다.[파일경로:";
    for (const char16_t* file : {u"Skins\\details_prev_vga.png", u"Skins\\details_next_vga.png"}) {
        // The closing bracket and line end are part of the search text, so the whole end of the
        // log line must match. The log names the device path, not the native path used to damage
        // the files.
        const std::string line = failed + platform::ToUtf8(install.devicePath(file)) + "]\n";
        const std::size_t at = log.find(line);
        EXPECT_NE(at, std::string::npos) << log;
        // Searching from one past the first hit finds a second report of the same file. If there
        // was no first hit, npos + 1 wraps to 0 and the search simply covers the whole log again.
        EXPECT_EQ(log.find(line, at + 1), std::string::npos) << log;
    }

    // With the files back the arrows show again, and nothing more is logged.
    fs::copy_file(std::string(ORVEK_INSTALL_DIR) + "/Skins/details_prev_vga.png", prev);
    TempInstall::writeFile(next, shippedNext);
    install.clearLog();
    // A new dialog is enough to bring the arrows back; LoadSkinImages is not called again.
    CViewLottoInfoDlg dlg;
    ASSERT_TRUE(dlg.Create());
    for (const QColor& c : middles(dlg)) EXPECT_EQ(c, QColor(Qt::white));
    // Only the start of the message is searched for, without a path, so a failure for either
    // button would be caught.
    EXPECT_EQ(install.readLog().find(failed), std::string::npos);
    dlg.DestroyWindow();
}

TEST(DetailsScreen, EveryColumnTitleFitsItsColumnOnBothScreens) {
    TempInstall install;
    install.installShippedHistory();
    InstallShippedSkins(install);
    UiSeams seams;
    for (int f : {1, 2}) {
        SCOPED_TRACE(f);
        ScopedScreen screen(f);
        // The images are loaded again in each pass, after the screen has been set, and the dialog
        // is created after both.
        ASSERT_TRUE(LoadSkinImages());
        CViewLottoInfoDlg dlg;
        ASSERT_TRUE(dlg.Create());
        for (UINT id : {IDC_LOTTOINFO_LIST, IDC_STOREINFO_LIST}) {
            auto* list = dlg.GetDlgItemAs<CKRC_ColorListCtrl>(id);
            const QHeaderView* header = list->header();
            for (int c = 0; c < list->columnCount(); ++c) {
                const QString title = list->headerItem()->text(c);
                SCOPED_TRACE(title.toStdString());
                // The header draws its titles 2 pixels in from each edge of the column.
                EXPECT_GE(header->sectionSize(c) - 4, header->fontMetrics().horizontalAdvance(title));
            }
        }
        dlg.DestroyWindow();
    }
}

// Each handler given to OnModal acts as the user while DoModal runs, so it is set before the call
// and its last action closes the dialog. One dialog object serves all four runs, which also shows
// that an old entry does not spill into the next run.
TEST(RoundEntryDlg, HintFocusAndResult) {
    TempInstall install;
    UiSeams seams;
    std::vector<int> results;
    std::vector<std::u16string> texts;
    seams.OnModal([&](platform::ui::Dialog& d) {
        // The cast to a reference throws if some other dialog comes up, so the handler cannot go
        // on with the wrong one.
        auto& dlg = dynamic_cast<CViewLottoInfoSearchDlg&>(d);
        CKRC_EditEx& edit = dlg.Edit();
        // The field has the keys from the start; its empty text shows the hint.
        EXPECT_EQ(dlg.focusWidget(), &edit);
        EXPECT_EQ(edit.placeholderText(), QStringLiteral("회차를 입력해주세요..."));
        QApplication::processEvents();  // the focus notification arrives
        // Still empty: at this stage the hint is only the placeholder and not part of the text.
        texts.push_back(platform::ui::U(edit.text()));
        // Focus again: typed digits come in, at most nine of them.
        dlg.SendCommand(IDC_SEARCH_ROUND, Notify::SetFocus);
        // Eleven digits are typed and the last two are dropped. Nine digits fit an int, as
        // 999999999 is below 2147483647.
        for (char16_t c : std::u16string(u"12345678901")) edit.TypeChar(c);
        texts.push_back(platform::ui::U(edit.text()));
        // Emptied and left: the hint is back.
        edit.clear();
        dlg.SendCommand(IDC_SEARCH_ROUND, Notify::KillFocus);
        // Now the hint is the real text of the field, unlike at the start. The lookup that follows
        // must therefore take the hint for no entry and not try to read a number from it.
        texts.push_back(platform::ui::U(edit.text()));
        // Looked up with the hint: no entry.
        dlg.SendCommand(IDC_SEARCH_OK, Notify::Clicked);
    });
    CViewLottoInfoSearchDlg dlg;
    // The dialog ends with IDOK even when nothing usable was entered, so a caller has to look at
    // Result as well; here it is -1.
    EXPECT_EQ(dlg.DoModal(), platform::ui::IDOK);
    results.push_back(dlg.Result());
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"", u"123456789", u"회차를 입력해주세요..."}));

    seams.OnModal([&](platform::ui::Dialog& d) {
        auto& dlg = dynamic_cast<CViewLottoInfoSearchDlg&>(d);
        dlg.SendCommand(IDC_SEARCH_ROUND, Notify::SetFocus);
        for (char16_t c : std::u16string(u"1238")) dlg.Edit().TypeChar(c);
        dlg.SendCommand(IDC_SEARCH_OK, Notify::Clicked);
    });
    EXPECT_EQ(dlg.DoModal(), platform::ui::IDOK);
    results.push_back(dlg.Result());

    // Enter in the field presses "조회".
    seams.OnModal([&](platform::ui::Dialog& d) {
        auto& dlg = dynamic_cast<CViewLottoInfoSearchDlg&>(d);
        QApplication::processEvents();
        for (char16_t c : std::u16string(u"1237")) dlg.Edit().TypeChar(c);
        // An event on the stack is fine here, since sendEvent delivers it before returning and
        // does not take ownership.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&dlg.Edit(), &enter);
    });
    EXPECT_EQ(dlg.DoModal(), platform::ui::IDOK);
    results.push_back(dlg.Result());

    seams.OnModal([&](platform::ui::Dialog& d) { d.SendCommand(IDC_SEARCH_CANCEL, Notify::Clicked); });
    EXPECT_EQ(dlg.DoModal(), platform::ui::IDCANCEL);
    // The cancelled run adds no result, hence three values for four runs.
    EXPECT_EQ(results, (std::vector<int>{-1, 1238, 1237}));
}

}  // namespace
