// The wheel screen opened from the combination screen's menu: the picked numbers start the
// pool, taps and holds change it, the build runs behind the pop-up and the result screen
// shows the texts orvek-cli prints; saving writes every set to the day, CSV reads back.
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/ui/MessageBox.h"
#include "combination/CombinationBoard.h"
#include "combination/VerifiedSetSaver.h"
#include "combination/ui/CCombinationLottoNumberDlg.h"
#include "combination/ui/CWheelDlg.h"
#include "combination/ui/CWheelResultDlg.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/InstallLock.h"
#include "platform/ui/MenuBar.h"
#include "store/DayFileStore.h"
#include "store/SavedSetsChange.h"
#include "support/TempInstall.h"

using platform::ui::Dialog;

namespace {

class WheelScreenTest : public InstallTest {
protected:
    void SetUp() override {
        install.installShippedHistory();
        CWheelDlg::SetEffortForTests(0.06);
        SetMessageBoxHandler([this](const std::u16string& text, int) {
            boxes.push_back(text);
            return text == kAskViewSaved ? kMessageBoxRefused : kMessageBoxConfirmed;
        });
    }
    void TearDown() override {
        SetMessageBoxHandler(nullptr);
        Dialog::SetModalHook(nullptr);
        CWheelDlg::SetEffortForTests(0);
    }
    std::vector<std::u16string> boxes;
};

TEST_F(WheelScreenTest, FromTheCombinationMenuToSavedSets) {
    const CalendarDate day{2009, 10, 18};
    bool resultSeen = false;
    std::vector<std::u16string> rows;
    Dialog::SetModalHook([&](Dialog& d) {
        if (auto* result = dynamic_cast<CWheelResultDlg*>(&d)) {
            resultSeen = true;
            for (int i = 0; i < result->List()->GetItemCount(); ++i) rows.push_back(result->List()->GetItemText(i, 0));
            const std::string csv = install.nativeRoot() + "/wheel.csv";
            EXPECT_TRUE(result->ExportTo(csv));
            const WheelFile file = ParseWheelFile(TempInstall::readFile(csv));
            EXPECT_EQ(static_cast<int>(file.sets.size()), result->List()->GetItemCount());
            EXPECT_EQ(file.guarantee, (WheelGuarantee{3, 4}));
            // While another writer has the install the screen says so and stays open.
            setenv("ORVEK_LOCK_WAIT_MS", "50", 1);
            std::atomic<bool> held{false}, release{false};
            std::thread writer([&] {
                platform::InstallLock lock;
                held = true;
                while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
            while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_TRUE(result->GetMenuBar()->TriggerCommand(ID_WHEEL_RESULT_SAVE));
            release = true;
            writer.join();
            unsetenv("ORVEK_LOCK_WAIT_MS");
            EXPECT_EQ(boxes.back(), kMessageBusy);
            EXPECT_TRUE(result->IsModalRunning());
            EXPECT_TRUE(result->GetMenuBar()->TriggerCommand(ID_WHEEL_RESULT_SAVE));
            return;
        }
        if (auto* wheel = dynamic_cast<CWheelDlg*>(&d)) {
            // The two picks of the board start the pool; taps add eight, a hold makes a key.
            EXPECT_EQ(wheel->Picks().pool, (NumberMask(1) << 3) | (NumberMask(1) << 14));
            for (int n : {1, 2, 4, 5, 6, 7, 8, 9}) QTest::mouseClick(wheel, Qt::LeftButton, {}, wheel->NumberCell(n).center());
            QTest::mouseClick(wheel, Qt::LeftButton, {}, wheel->NumberCell(2).center());  // out again
            wheel->HoldNumber(9);
            EXPECT_EQ(NumberCount(wheel->Picks().pool), 9);
            EXPECT_EQ(wheel->Picks().keys, NumberMask(1) << 9);
            EXPECT_EQ(wheel->Guarantee(), (WheelGuarantee{3, 4}));
            // Too few numbers: the reason, and the screen stays.
            wheel->TapNumber(9);  // a key taken out of the pool is no key
            EXPECT_EQ(wheel->Picks().keys, 0u);
            wheel->TapNumber(8);
            wheel->TapNumber(7);
            wheel->SendCommand(ID_WHEEL_BUILD);
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back(), u"번호풀은 7개에서 30개까지, 또는 45개 전부로 고르십시오.");
            for (int n : {7, 8, 10}) wheel->TapNumber(n);
            wheel->HoldNumber(9);  // a hold takes it in as a key
            wheel->SendCommand(ID_WHEEL_BUILD);
            wheel->SendCommand(ID_WHEEL_CLOSE);
            return;
        }
        auto* dlg = dynamic_cast<CCombinationLottoNumberDlg*>(&d);
        if (!dlg) return;  // the progress pop-up runs by itself
        for (int cell : {2, 13}) {
            const BoardRect r = BoardCellRect(cell, platform::ui::Factor());
            QTest::mouseClick(dlg, Qt::LeftButton, {}, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        }
        EXPECT_TRUE(dlg->GetMenuBar()->TriggerCommand(ID_COMBINATION_WHEEL));
        dlg->SendCommand(ID_COMBINATION_CLOSE);
    });
    {
        CCombinationLottoNumberDlg dlg;
        dlg.SetDay(day);
        dlg.DoModal();
    }
    ASSERT_TRUE(resultSeen);
    EXPECT_EQ(boxes.back(), kAskViewSaved);
    DayFileStore store;
    ASSERT_TRUE(store.LoadDay(day));
    ASSERT_EQ(static_cast<std::size_t>(store.RecordCount()), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const UserNumberRecord& r = store.Records()[i];
        NumberMask set = 0;
        for (int k = 0; k < 6; ++k) set |= NumberMask(1) << r.numbers[k];
        EXPECT_EQ(NumberMaskText(set), rows[i]);
        EXPECT_TRUE(set >> 9 & 1);  // the key
        for (int f = 0; f < kVerifyFilterCount; ++f) EXPECT_EQ(r.verify[f], VerifyNotVerified);
    }
}

}  // namespace
