// The settings sheet (verify option, log level) and the verify-filter range screen as a
// user changes them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <filesystem>

#include "KRCBL.h"
#include "app/ui/COptionSheet.h"
#include "app/ui/COptionVerifyFilterRangeDlg.h"
#include "base/Settings.h"
#include "controls/CKRC_EditEx.h"
#include "platform/ui/MenuBar.h"
#include "support/HiveFaults.h"
#include "support/SkinFixture.h"
#include "support/UiSeams.h"

namespace fs = std::filesystem;
using platform::ui::Dialog;
using platform::ui::Notify;

namespace {

// Every test starts from the first start settings and an emptied log. The seams are a member, so
// the message boxes they collect can still be read after the modal run has ended.
class OptionScreensTest : public InstallTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteFirstStartSettings());
        install.clearLog();
    }
    // Picks an item of a drop-down list as the user does.
    static void Choose(platform::ui::Window& w, UINT id, int item) {
        auto* combo = w.GetDlgItemAs<QComboBox>(id);
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(item);
        // Qt emits `activated` only when a user picks an item, not on setCurrentIndex, so the
        // signal is sent by hand.
        emit combo->activated(item);
    }
    static DWORD Reg(const char16_t* key, const char16_t* name) {
        // A start value that no test expects, so a read that leaves it untouched cannot pass for a
        // stored 0 or 1.
        DWORD v = 12345;
        KB_GetRegDW(HKEY_LOCAL_MACHINE, key, name, &v);
        return v;
    }
    std::vector<std::u16string> texts() const {
        std::vector<std::u16string> t;
        for (const auto& b : seams.boxes) t.push_back(b.first);
        return t;
    }
    UiSeams seams;
};

}  // namespace

TEST_F(OptionScreensTest, VerifyOptionPageStoresEachClickAndShowsTheStoredStateAfterAFailure) {
    seams.OnModal([&](Dialog& d) {
        auto* sheet = dynamic_cast<COptionSheet*>(&d);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetPageCount(), 2);
        auto* page = sheet->GetPage(0);
        EXPECT_EQ(page->GetTabCaption(), u"검증옵션");
        auto* box = page->GetDlgItemAs<QCheckBox>(IDC_OPTION_VERIFY_CHECK);
        ASSERT_NE(box, nullptr);
        // The box shows the opposite of the stored value: 0 is checked, and the click that
        // unchecks it stores 1.
        EXPECT_TRUE(box->isChecked());  // "NoPrtCNG" 0
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EQ(Reg(setting::kOptionsKey, u"NoPrtCNG"), 1u);
        // From here on writes of this value fail. The next click would check the box and store 0;
        // the failed write has to bring the box back to unchecked.
        RefuseHiveWrites("NoPrtCNG");
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_FALSE(box->isChecked());  // the stored 1, not the refused 0
        EXPECT_EQ(sheet->GetPage(1)->GetTabCaption(), u"로그");
        EXPECT_TRUE(sheet->GetMenuBar()->TriggerCommand(ID_OPTION_SHEET_CLOSE));
    });
    RunOptionSheet(nullptr);
    // One message for two clicks: the click that was stored says nothing, and only the refused one
    // reports.
    EXPECT_EQ(texts(), std::vector<std::u16string>{u"설정에 실패했습니다."});
}

TEST_F(OptionScreensTest, LogLevelTakesEffectAtOnceAndMakesTheLogFolder) {
    // 7 lies outside the list's items 0 to 3, which lets the test see what the page shows for a
    // level it does not offer.
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kLogKey, u"LogLvl", 7));
    // The log settings are global to the process, so the level is kept here and put back after the
    // sheet closes.
    const DWORD before = g_logSettings.level;
    seams.OnModal([&](Dialog& d) {
        auto* sheet = dynamic_cast<COptionSheet*>(&d);
        ASSERT_TRUE(sheet && sheet->SetActivePage(1));
        auto* page = sheet->GetPage(1);
        auto* combo = page->GetDlgItemAs<QComboBox>(IDC_OPTION_LOG_LEVEL);
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->count(), 4);
        EXPECT_EQ(combo->itemText(2).toStdU16String(), u"2단계");
        EXPECT_EQ(combo->currentIndex(), 0);  // 7 shows "사용안함"
        Choose(*page, IDC_OPTION_LOG_LEVEL, 2);
        // The item's index is itself the stored level. The registry and the running program must
        // both hold it by the time the choice returns, without the sheet being closed.
        EXPECT_EQ(Reg(setting::kLogKey, u"LogLvl"), 2u);
        EXPECT_EQ(g_logSettings.level, 2u);
        EXPECT_TRUE(fs::is_directory(install.nativeRoot() + "/Log"));
        RefuseHiveWrites("LogLvl");
        Choose(*page, IDC_OPTION_LOG_LEVEL, 3);
        // The refused choice of 3 leaves everything at 2: the list goes back to it and the level
        // in use never changes.
        EXPECT_EQ(combo->currentIndex(), 2);
        EXPECT_EQ(g_logSettings.level, 2u);
        d.EndDialog(platform::ui::IDCANCEL);
    });
    RunOptionSheet(nullptr);
    g_logSettings.level = before;
    EXPECT_EQ(texts(), std::vector<std::u16string>{u"설정에 실패했습니다."});
}

TEST_F(OptionScreensTest, RangeScreenEditsAWorkingCopyAndSavesAllAtOnce) {
    // Stored before the screen opens, so that filter 4 has a 0 to load; the check further down
    // expects 6 in its place.
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kFilterRangeKey, u"04_Min", 0));
    seams.OnModal([&](Dialog& d) {
        auto* dlg = dynamic_cast<COptionVerifyFilterRangeDlg*>(&d);
        ASSERT_NE(dlg, nullptr);
        auto* first = dlg->GetDlgItemAs<CKRC_EditEx>(IDC_RANGE_FIRST);
        auto* second = dlg->GetDlgItemAs<CKRC_EditEx>(IDC_RANGE_SECOND);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(
            dlg->GetDlgItemText(IDC_RANGE_GUIDE),
            u"검증필터 : [모든수합산]\n선택된 검증필터의 필터링값을 설정해 주십시오.\n\n합산 평균값에 대한 ±오차값 :");
        // Filter 0 has a single tolerance around an average, so one edit with the ± sign is shown
        // and the second edit is hidden.
        EXPECT_EQ(first->text(), QStringLiteral("30"));
        EXPECT_TRUE(dlg->GetDlgItem(IDC_RANGE_PLUSMINUS)->isVisibleTo(dlg));
        EXPECT_FALSE(dlg->GetDlgItem(IDC_RANGE_SECOND)->isVisibleTo(dlg));
        // Typed digits only: letters do not reach the edit.
        first->clear();
        // Goes through TypeChar one character at a time, because that is where letters are
        // dropped. setText passes this check by, which is how -4 gets into the edit later.
        for (char16_t c : std::u16string(u"2a5")) first->TypeChar(c);
        EXPECT_EQ(first->text(), QStringLiteral("25"));

        // Filter 1 has a minimum and a maximum: the second edit appears and the ± sign goes.
        // Changing filters also has to keep the 25 just typed for filter 0, though nothing is
        // saved yet.
        Choose(*dlg, IDC_RANGE_FILTER_LIST, 1);
        EXPECT_TRUE(dlg->GetDlgItem(IDC_RANGE_SECOND)->isVisibleTo(dlg));
        EXPECT_FALSE(dlg->GetDlgItem(IDC_RANGE_PLUSMINUS)->isVisibleTo(dlg));
        EXPECT_EQ(second->text(), QStringLiteral("2"));
        Choose(*dlg, IDC_RANGE_FILTER_LIST, 0);
        EXPECT_EQ(first->text(), QStringLiteral("25"));  // kept in the working copy

        Choose(*dlg, IDC_RANGE_FILTER_LIST, 4);
        EXPECT_EQ(first->text(), QStringLiteral("6"));  // a stored 0 shows the default

        Choose(*dlg, IDC_RANGE_FILTER_LIST, 5);
        first->setText(QStringLiteral("9"));
        second->setText(QStringLiteral("9"));
        // Resets the filter on show. The 25 waiting for filter 0 survives, as the values stored at
        // the end prove.
        dlg->SendCommand(IDC_RANGE_RESET, Notify::Clicked);
        EXPECT_EQ(first->text(), QStringLiteral("1"));
        EXPECT_EQ(second->text(), QStringLiteral("2"));

        // A pasted value that is no number 0-99: refused, nothing written.
        first->setText(QStringLiteral("-4"));
        EXPECT_TRUE(dlg->GetMenuBar()->TriggerCommand(ID_FILTER_RANGE_SAVE));
        // The 25 for filter 0 is valid and waiting, yet the registry still holds 30: one bad entry
        // stops the whole save, not just its own filter.
        EXPECT_EQ(Reg(setting::kFilterRangeKey, u"00_Min"), 30u);

        // Leaving filter 5 drops the refused -4. Its working copy keeps the reset values, so the
        // next save succeeds and stores 1 and 2 for it.
        Choose(*dlg, IDC_RANGE_FILTER_LIST, 1);
        first->setText(QStringLiteral("5"));
        second->setText(QStringLiteral("3"));
        EXPECT_TRUE(dlg->GetMenuBar()->TriggerCommand(ID_FILTER_RANGE_SAVE));
        EXPECT_TRUE(dlg->IsModalRunning());  // the screen stays open
        // Typed after the save and then closed without another one: 01_Min stays 5, so closing
        // discards the edit, and no message is shown for it.
        first->setText(QStringLiteral("8"));
        EXPECT_TRUE(dlg->GetMenuBar()->TriggerCommand(ID_FILTER_RANGE_CLOSE));
    });
    COptionVerifyFilterRangeDlg dlg;
    // The result is IDCANCEL even though a save took place, so it does not tell a caller whether
    // anything was stored.
    EXPECT_EQ(dlg.DoModal(), platform::ui::IDCANCEL);
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"설정에 실패했습니다.", u"저장되었습니다."}));
    EXPECT_EQ(Reg(setting::kFilterRangeKey, u"00_Min"), 25u);
    // The single tolerance of filter 0 is written as both its minimum and its maximum.
    EXPECT_EQ(Reg(setting::kFilterRangeKey, u"00_Max"), 25u);
    EXPECT_EQ(Reg(setting::kFilterRangeKey, u"01_Min"), 5u);  // above the maximum, as typed
    EXPECT_EQ(Reg(setting::kFilterRangeKey, u"01_Max"), 3u);
    EXPECT_EQ(Reg(setting::kFilterRangeKey, u"05_Min"), 1u);
    EXPECT_EQ(Reg(setting::kFilterRangeKey, u"05_Max"), 2u);
}
