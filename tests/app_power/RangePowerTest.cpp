// The range screen's power line (counted on a worker for the values as typed, the newest
// request shown) and the "검증필터 효과" list opened from its menu.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "app/ui/COptionVerifyFilterRangeDlg.h"
#include "combination/CombinationSettings.h"
#include "combination/ui/CFilterPowerDlg.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "controls/CKRC_EditEx.h"
#include "platform/ui/MenuBar.h"
#include "store/DrawFiles.h"
#include "support/TempInstall.h"
#include "support/UiSeams.h"

using platform::ui::Dialog;

namespace {

class RangePowerTest : public InstallTest {
protected:
    void SetUp() override {
        install.installShippedHistory();
        ASSERT_TRUE(LoadStatisticsInfo(&history));
        FilterSwitches ticks{};
        ticks[0] = ticks[7] = 1;
        ASSERT_TRUE(StoreFilterTicks(ticks));
    }
    // The count the line must show, made here from hand-given tolerances.
    FilterPowerResult Direct(FilterRange first) {
        FilterPowerRequest r;
        r.history = &history;
        for (int i = 0; i < kVerifyFilterCount; ++i) r.ranges[i] = kVerifyFilterRangeDefaults[i];
        r.ranges[0] = first;
        r.ticks = ReadFilterTicks();
        FilterPowerResult out;
        EXPECT_EQ(ComputeFilterPower(r, &out), FilterPowerEnd::Done);
        return out;
    }
    std::vector<StatisticsInfo> history;
    UiSeams seams;
};

TEST_F(RangePowerTest, LineFollowsTheTypedValuesAndTheListShowsAllNine) {
    const FilterPowerResult stored = Direct({30, 30});
    const FilterPowerResult typed = Direct({5, 5});
    bool listSeen = false;
    seams.OnModal([&](Dialog& d) {
        if (auto* list = dynamic_cast<CFilterPowerDlg*>(&d)) {
            EXPECT_TRUE(list->Counted());  // the range screen's count, shown at once
            const auto rows = FilterPowerTableRows(typed);
            ASSERT_EQ(list->List()->GetItemCount(), 10);
            for (int r = 0; r < 10; ++r)
                for (int c = 0; c < 5; ++c) EXPECT_EQ(list->List()->GetItemText(r, c), rows[r][c]) << r << "," << c;
            EXPECT_EQ(list->GetDlgItemText(IDC_FILTER_POWER_NOTE), FilterPowerNoPowerNote(typed));
            listSeen = true;
            list->EndDialog(platform::ui::IDOK);
            return;
        }
        auto* dlg = dynamic_cast<COptionVerifyFilterRangeDlg*>(&d);
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->PowerPending(); }, 20000));
        EXPECT_EQ(dlg->GetDlgItemText(IDC_RANGE_POWER), FilterPowerLine(stored.filters[0], stored));

        // Typing: first a value the count is started for and at once one more; only the
        // newest is shown.
        auto* first = dlg->GetDlgItemAs<CKRC_EditEx>(IDC_RANGE_FIRST);
        first->setText(QStringLiteral("1"));
        first->setText(QStringLiteral("5"));
        EXPECT_EQ(dlg->GetDlgItemText(IDC_RANGE_POWER), kFilterPowerCounting);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->PowerPending(); }, 20000));
        EXPECT_EQ(dlg->GetDlgItemText(IDC_RANGE_POWER), FilterPowerLine(typed.filters[0], typed));
        EXPECT_NE(typed.filters[0].keptSets, stored.filters[0].keptSets);

        // A 0 or an empty edit is saved as typed and read back as the default: the line
        // counts the default's power, not that of a tolerance of 0.
        for (const QString& none : {QStringLiteral("0"), QString()}) {
            first->setText(none);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->PowerPending(); }, 20000));
            EXPECT_EQ(dlg->GetDlgItemText(IDC_RANGE_POWER), FilterPowerLine(stored.filters[0], stored));
        }
        first->setText(QStringLiteral("5"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->PowerPending(); }, 20000));

        // Another filter on show: its own row of the same count.
        platform::ui::Window& w = *dlg;
        auto* combo = w.GetDlgItemAs<QComboBox>(IDC_RANGE_FILTER_LIST);
        combo->setCurrentIndex(3);
        emit combo->activated(3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->PowerPending(); }, 20000));
        EXPECT_EQ(dlg->GetDlgItemText(IDC_RANGE_POWER), FilterPowerLine(typed.filters[3], typed));
        combo->setCurrentIndex(0);
        emit combo->activated(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->PowerPending(); }, 20000));

        EXPECT_TRUE(dlg->GetMenuBar()->TriggerCommand(ID_FILTER_RANGE_POWER));
        // A count under way when the screen closes is stopped and waited for.
        first->setText(QStringLiteral("7"));
        EXPECT_TRUE(dlg->GetMenuBar()->TriggerCommand(ID_FILTER_RANGE_CLOSE));
    });
    {
        COptionVerifyFilterRangeDlg dlg;
        EXPECT_EQ(dlg.DoModal(), platform::ui::IDCANCEL);
    }
    EXPECT_TRUE(listSeen);
}

TEST_F(RangePowerTest, TheListCountsOnItsOwnWhenGivenARequest) {
    const FilterPowerResult stored = Direct({30, 30});
    seams.OnModal([&](Dialog& d) {
        auto* list = dynamic_cast<CFilterPowerDlg*>(&d);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->Counted(); }, 20000));
        EXPECT_EQ(list->List()->GetItemText(9, 0), u"전체");
        EXPECT_EQ(list->List()->GetItemText(9, 1), FilterPowerTableRows(stored)[9][1]);
        list->EndDialog(platform::ui::IDOK);
    });
    FilterPowerRequest r;
    r.history = &history;
    ReadStoredFilterRanges(r.ranges);
    r.ticks = ReadFilterTicks();
    CFilterPowerDlg dlg;
    dlg.SetRequest(r);
    dlg.DoModal();
}

}  // namespace
