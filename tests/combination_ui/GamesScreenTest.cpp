// The combination board's excluded numbers (tap-and-hold, kept in the settings) and several
// sets at once through the progress pop-up, the result screen's rows and one save.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <set>

#include "app/ui/MessageBox.h"
#include "base/Settings.h"
#include "combination/CombinationSettings.h"
#include "combination/VerifiedSetSaver.h"
#include "combination/ui/CCombinationLottoNumberDlg.h"
#include "combination/ui/CViewVerifyResultDlg.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/ui/MenuBar.h"
#include "store/DayFileStore.h"
#include "support/TempInstall.h"

using platform::ui::Dialog;

namespace {

// Cells count from 0, so cell 43 holds number 44. The rectangle is asked for at the current screen
// factor, which keeps the simulated clicks inside the cell on a scaled screen too.
QPoint Centre(int cell) {
    const BoardRect r = BoardCellRect(cell, platform::ui::Factor());
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Both hooks are global and hold references into the running test: the message box handler
// captures the fixture, the modal hook the test's locals. TearDown has to clear them, or a later
// dialog would call into objects that are gone.
class GamesScreenTest : public InstallTest {
protected:
    void SetUp() override {
        install.installShippedHistory();
        SetMessageBoxHandler([this](const std::u16string& text, int) {
            boxes.push_back(text);
            // Not off to the saved list after saving.
            return text == kAskViewSaved ? kMessageBoxRefused : kMessageBoxConfirmed;
        });
    }
    void TearDown() override {
        SetMessageBoxHandler(nullptr);
        Dialog::SetModalHook(nullptr);
    }
    // Presses, waits 200 ms longer than the hold time and releases on the same cell. qWait keeps
    // handling events meanwhile, which a plain sleep would not, so the dialog can notice the hold
    // while the button is still down.
    static void Hold(CCombinationLottoNumberDlg& dlg, int cell) {
        QTest::mousePress(&dlg, Qt::LeftButton, {}, Centre(cell));
        QTest::qWait(platform::ui::kTapAndHoldMs + 200);
        QTest::mouseRelease(&dlg, Qt::LeftButton, {}, Centre(cell));
    }
    // Reads the setting itself rather than asking the board, so the tests see what was stored and
    // not only what is shown.
    static std::u16string Stored() {
        std::u16string text;
        TryReadRegText(setting::kOptionsKey, u"ExcludeNumbers", &text);
        return text;
    }
    std::vector<std::u16string> boxes;
};

TEST_F(GamesScreenTest, HoldExcludesAndAllowsAndTheListLastsAcrossScreens) {
    // The bit index is the number itself, one more than its cell: bit 44 is number 44 in cell 43.
    // The cast matters, because shifting a 32-bit int by 44 is undefined.
    ASSERT_TRUE(StoreExcludeNumbers(std::uint64_t(1) << 44));
    Dialog::SetModalHook([&](Dialog& d) {
        auto& dlg = dynamic_cast<CCombinationLottoNumberDlg&>(d);
        EXPECT_TRUE(dlg.Board().Excluded(43));  // read at start
        // Number 10 joins 44 and is stored at once, with the dialog still open. The text is in
        // ascending order, not in the order of holding.
        Hold(dlg, 9);
        EXPECT_TRUE(dlg.Board().Excluded(9));
        EXPECT_EQ(Stored(), u"10,44");
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, Centre(9));
        EXPECT_EQ(dlg.Board().State(9), 0u);  // an excluded number is not picked
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, Centre(4));
        EXPECT_EQ(dlg.Board().State(4), 1u);  // a quick tap picks
        Hold(dlg, 4);
        EXPECT_FALSE(dlg.Board().Excluded(4));  // a pick is not excluded
        EXPECT_EQ(dlg.Board().State(4), 1u);
        Hold(dlg, 43);
        EXPECT_FALSE(dlg.Board().Excluded(43));
        EXPECT_EQ(Stored(), u"10");
        dlg.SendCommand(ID_COMBINATION_CLOSE);
    });
    CCombinationLottoNumberDlg dlg;
    dlg.SetDay(CalendarDate{2009, 10, 18});
    dlg.DoModal();
}

TEST_F(GamesScreenTest, FiveSetsShownInRowsAndSavedInOneGo) {
    ASSERT_TRUE(StoreExcludeNumbers((std::uint64_t(1) << 1) | (std::uint64_t(1) << 2)));
    bool resultSeen = false;
    // One hook serves the board, the progress pop-up and the result screen, and tells them apart
    // by type. The flag proves that the result branch ran; without it those checks could be
    // skipped unnoticed.
    Dialog::SetModalHook([&](Dialog& d) {
        if (auto* result = dynamic_cast<CViewVerifyResultDlg*>(&d)) {
            resultSeen = true;
            EXPECT_EQ(result->CurrentRow(), 0);
            const QRect row2 = result->SetRowRect(2);
            EXPECT_LT(row2.bottom(), result->ResultList()->geometry().top());
            result->OnLButtonDown(row2.center());
            EXPECT_EQ(result->CurrentRow(), 2);
            EXPECT_EQ(result->ResultList()->GetItemCount(), kVerifyFilterCount);
            // Row 2 is the current one here, yet this single command has to save all five sets.
            EXPECT_TRUE(result->GetMenuBar()->TriggerCommand(ID_VERIFY_RESULT_SAVE));
            return;
        }
        auto* dlg = dynamic_cast<CCombinationLottoNumberDlg*>(&d);
        if (!dlg) return;  // the progress pop-up runs by itself
        auto* games = dlg->GetDlgItemAs<QComboBox>(IDC_COMBINATION_GAMES);
        // A fatal check inside the lambda leaves only the lambda; the test body goes on after
        // DoModal.
        ASSERT_NE(games, nullptr);
        EXPECT_EQ(dlg->GameCount(), 1);
        // The box counts from 0, so index 4 means five sets.
        games->setCurrentIndex(4);
        EXPECT_EQ(dlg->GameCount(), 5);
        QTest::mouseClick(dlg, Qt::LeftButton, {}, Centre(kBoardAutoCell));
        ASSERT_TRUE(dlg->Board().AutoPick());
        dlg->SendCommand(ID_COMBINATION_VERIFY);
        dlg->SendCommand(ID_COMBINATION_CLOSE);
    });
    {
        // The inner block destroys the dialog before the day is read back, so the checks below
        // rest on the stored file alone.
        CCombinationLottoNumberDlg dlg;
        dlg.SetDay(CalendarDate{2009, 10, 18});
        dlg.DoModal();
    }
    EXPECT_TRUE(resultSeen);
    DayFileStore store;
    ASSERT_TRUE(store.LoadDay(CalendarDate{2009, 10, 18}));
    ASSERT_EQ(store.RecordCount(), 5);
    std::set<std::vector<int>> distinct;
    for (const UserNumberRecord& r : store.Records()) {
        std::vector<int> numbers(std::begin(r.numbers), std::begin(r.numbers) + 6);
        for (int v : numbers) EXPECT_TRUE(v != 1 && v != 2) << v;
        distinct.insert(numbers);
    }
    // Equal sets would merge in the std::set, so a size of five means that no two saved sets are
    // the same.
    EXPECT_EQ(distinct.size(), 5u);
}

}  // namespace
