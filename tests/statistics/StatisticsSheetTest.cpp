// The statistics sheet offscreen, driven through its control ids, on the shipped history.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "controls/CKRC_BarChart.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"
#include "statistics/ui/CViewStatisticsSheet.h"
#include "support/SkinFixture.h"
#include "support/UiSeams.h"

using platform::ui::Notify;

namespace {

// Drives the six statistics pages inside their sheet the way a user would, with combos, the bonus
// box, header clicks and menu commands, and reads the results from the controls. SetUp installs
// the history before it creates the sheet, and adds the pages in the order of pages(), which Open
// relies on to find a page's tab. Tests open a page first, then change it through the helpers,
// which set a control and send the command that goes with it. The last tests cover a sheet without
// history and the switch between list and chart.
class StatisticsSheetTest : public InstallTest {
protected:
    void SetUp() override {
        install.installShippedHistory();
        sheet = std::make_unique<CViewStatisticsSheet>();
        for (CStatisticsPage* p : pages()) sheet->AddPage(p);
        ASSERT_TRUE(sheet->Create());
    }
    // Closes the window while the pages are still alive; they are members and go only after
    // TearDown.
    void TearDown() override { sheet->DestroyWindow(); }
    std::vector<CStatisticsPage*> pages() { return {&count, &sum, &lastDigits, &oddEven, &maxMin, &recent}; }
    // The position in pages() is also the tab index, because SetUp added the pages in that order.
    // The page passed in must be one of the six members, as the search goes by address.
    CStatisticsPage& Open(CStatisticsPage& page) {
        const auto all = pages();
        sheet->SetActivePage(static_cast<int>(std::find(all.begin(), all.end(), &page) - all.begin()));
        EXPECT_TRUE(page.IsStarted());
        return page;
    }
    // Reads the cells in the order the list shows them now, so sorting changes the result.
    static std::vector<std::u16string> Column(CStatisticsPage& page, int column) {
        std::vector<std::u16string> out;
        for (int i = 0; i < page.List()->GetItemCount(); ++i) out.push_back(page.List()->GetItemText(i, column));
        return out;
    }
    // findText matches the whole text, so 1 does not pick 10. A number that is not in the combo
    // gives index -1, which clears the selection. The notification is sent by hand, as a choice
    // made by the user would send it.
    static void Choose(CStatisticsPage& page, UINT combo, int number) {
        auto* box = page.GetDlgItemAs<QComboBox>(combo);
        box->setCurrentIndex(box->findText(QString::number(number)));
        page.SendCommand(combo, Notify::SelChange);
    }
    // setChecked does not emit Qt's clicked signal, so the command is sent separately. It goes out
    // even if the box already had that state, which makes this a way to fill the list again
    // without changing anything.
    static void SetBonus(CStatisticsPage& page, bool on) {
        page.GetDlgItemAs<QCheckBox>(page.Ids().check)->setChecked(on);
        page.SendCommand(page.Ids().check, Notify::Clicked);
    }
    // A header click belongs to no row, hence the row -1.
    static void ClickHeader(CStatisticsPage& page, int column) {
        page.OnListNotify(page.Ids().list, Notify::ColumnClick, -1, column);
    }

    CDuplicateNumberPage count;
    CAddingUpAllNumberPage sum;
    CAddingUpNumberOfLastCiphersPage lastDigits;
    COddEvenRatioPage oddEven;
    CMaxMinNumberPage maxMin;
    CNoneAppearanceNumberPage recent;
    // Declared after the pages so that it is destroyed before them: the sheet holds pointers to
    // those members.
    std::unique_ptr<CViewStatisticsSheet> sheet;
};

TEST_F(StatisticsSheetTest, EveryPageOpensOnTheWholeHistoryWithoutTheBonus) {
    struct Case {
        CStatisticsPage* page;
        const char16_t* caption;
        int rows;
        const char16_t* header1;
        bool average, check;
    } cases[] = {
        {&count, u"번호중복통계", 45, u"당첨횟수", false, true},
        {&sum, u"합산통계", 359, u"번호합", true, true},
        {&lastDigits, u"끝수합산통계", 359, u"번호합", true, true},
        {&oddEven, u"홀짝비율통계", 359, u"홀:짝", false, true},
        {&maxMin, u"최고최저차통계", 359, u"번호차", true, false},
        {&recent, u"미출현번호통계", 45, u"출현여부", false, true},
    };
    ASSERT_EQ(sheet->GetPageCount(), 6);
    for (int i = 0; i < 6; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // The page must be the active one before the visibility checks, since a Qt widget counts
        // as visible only when its parents are too.
        CStatisticsPage& page = Open(*c.page);
        EXPECT_EQ(sheet->GetPage(i), c.page);
        EXPECT_EQ(page.GetTabCaption(), c.caption);
        EXPECT_EQ(page.List()->GetItemCount(), c.rows);
        EXPECT_EQ(platform::ui::U(page.List()->headerItem()->text(1)), c.header1);
        EXPECT_FALSE(page.IncludesBonus());
        EXPECT_EQ(page.GetDlgItemAs<QCheckBox>(page.Ids().check)->isVisible(), c.check);
        EXPECT_EQ(page.GetDlgItemText(page.Ids().check), u"보너스번호 포함");
        // An id of 0 means the page has no average line at all; a page that has the control may
        // still keep it hidden.
        if (page.Ids().average) EXPECT_EQ(page.GetDlgItem(page.Ids().average)->isVisible(), c.average);
        EXPECT_TRUE(page.List()->isVisible());
        EXPECT_EQ(page.GetMenuBar()->TopLevelTexts(), (std::vector<std::u16string>{u"보기", u"닫기"}));
        // The appearance page has a number of weeks in place of a first and last round, so its
        // controls are checked after the loop.
        if (&page != &recent) {
            EXPECT_EQ(page.GetDlgItemText(page.Ids().firstCombo), u"1");
            EXPECT_EQ(page.GetDlgItemText(page.Ids().secondCombo), u"359");
            EXPECT_EQ(page.GetDlgItemAs<QComboBox>(page.Ids().firstCombo)->count(), 359);
        }
        // Each row carries its natural index as item data.
        EXPECT_EQ(page.List()->GetItemData(c.rows - 1), c.rows - 1);
    }
    EXPECT_EQ(sum.GetDlgItemText(1084), u"1 ~ 359회차 평균 : 138");
    EXPECT_EQ(Column(sum, 0).front(), u"1");
    EXPECT_EQ(Column(sum, 1).front(), u"172");  // 10 23 29 33 37 40
    // The appearance page covers the ten latest rounds.
    EXPECT_EQ(recent.GetDlgItemText(1068), u"10");
    EXPECT_FALSE(recent.GetDlgItem(1065)->isVisible());
    EXPECT_EQ(recent.GetDlgItemText(1067), u"최근");
    EXPECT_EQ(recent.GetDlgItemText(1069), u"주간 출현여부");
}

TEST_F(StatisticsSheetTest, ListsFillThePageDownToTheirMarginAboveTheTabs) {
    // The page's menu bar lies on the sheet below the tabs, so the list's bottom margin
    // (5f + 24f) is measured from the page's own bottom edge.
    const int f = platform::ui::Factor();
    for (CStatisticsPage* p : pages()) {
        CStatisticsPage& page = Open(*p);
        SCOPED_TRACE(static_cast<int>(page.Kind()));
        EXPECT_EQ(page.size(), sheet->PageRect().size());
        const QRect list = page.List()->geometry();
        const bool average = GetStatisticsPageInfo(page.Kind()).hasAverage;
        // The average line takes 20 units above the list. At a factor of 2 the list starts at 198
        // pixels with it and at 158 without it.
        EXPECT_EQ(list.top(), (average ? 99 : 79) * f);
        // QRect::bottom() is the last row inside the rectangle, top + height - 1, so 1 is added to
        // get the edge.
        EXPECT_EQ(list.bottom() + 1, page.height() - 29 * f);
        EXPECT_EQ(list.width(), page.width() - 10 * f);
    }
}

TEST_F(StatisticsSheetTest, RangeAndBonusFillTheListAgain) {
    Open(sum);
    // 1051 is the last round's combo and 1050 the first round's.
    Choose(sum, 1051, 10);
    EXPECT_EQ(sum.LastRound(), 10);
    EXPECT_EQ(sum.List()->GetItemCount(), 10);
    const std::u16string tenRounds = sum.GetDlgItemText(1084);
    EXPECT_EQ(tenRounds.rfind(u"1 ~ 10회차 평균 : ", 0), 0u);
    Choose(sum, 1050, 10);
    EXPECT_EQ(Column(sum, 1), std::vector<std::u16string>{u"182"});  // round 10 on its own
    EXPECT_EQ(sum.GetDlgItemText(1084), u"10 ~ 10회차 평균 : 182");
    // A first round after the last empties the list; the line shows no number.
    Choose(sum, 1050, 11);
    EXPECT_EQ(sum.List()->GetItemCount(), 0);
    EXPECT_EQ(sum.GetDlgItemText(1084), u"11 ~ 10회차 평균 : -");

    // The range was empty; going back to round 1 gives the bonus check a first row to read, 172 +
    // 16 = 188.
    Choose(sum, 1050, 1);
    SetBonus(sum, true);
    EXPECT_TRUE(sum.IncludesBonus());
    EXPECT_EQ(Column(sum, 1).front(), u"188");  // + bonus 16
    SetBonus(sum, false);
    EXPECT_EQ(Column(sum, 1).front(), u"172");

    Open(oddEven);
    SetBonus(oddEven, true);
    EXPECT_EQ(Column(oddEven, 1).front(), u"4:3");

    Open(recent);
    Choose(recent, 1068, 1);
    auto appeared = [&] {
        const auto cells = Column(recent, 1);
        return std::count(cells.begin(), cells.end(), u"출현");
    };
    // One week covers just the newest round: six numbers, or seven once the bonus is counted.
    EXPECT_EQ(appeared(), 6);
    SetBonus(recent, true);
    EXPECT_EQ(appeared(), 7);
    Choose(recent, 1068, 359);
    // The bonus is still on here, and over all 359 rounds every number has appeared.
    EXPECT_EQ(appeared(), 45);

    Open(count);
    Choose(count, 1075, 359);
    const auto counts = Column(count, 1);
    // The range is round 359 alone, so its six numbers have count 1 and the other 45 - 6 = 39 have
    // 0. Switching the bonus on in the appearance page did not carry over to this one, or there
    // would be seven.
    EXPECT_EQ(std::count(counts.begin(), counts.end(), u"1"), 6);
    EXPECT_EQ(std::count(counts.begin(), counts.end(), u"0"), 39);
}

TEST_F(StatisticsSheetTest, HeaderClicksSortAndAFillRestoresTheNaturalOrder) {
    Open(sum);
    Choose(sum, 1051, 5);  // 172 142 125 184 192
    // The list already runs upwards by round, so the first click on this column turns it round; -1
    // stands for column 0 descending.
    ClickHeader(sum, 0);
    EXPECT_EQ(sum.SortState(), -1);
    EXPECT_EQ(Column(sum, 0), (std::vector<std::u16string>{u"5", u"4", u"3", u"2", u"1"}));
    ClickHeader(sum, 0);
    EXPECT_EQ(Column(sum, 0), (std::vector<std::u16string>{u"1", u"2", u"3", u"4", u"5"}));
    // On the value column the first click sorts upwards and the second downwards, which leaves the
    // state at -2.
    ClickHeader(sum, 1);
    EXPECT_EQ(Column(sum, 1), (std::vector<std::u16string>{u"125", u"142", u"172", u"184", u"192"}));
    ClickHeader(sum, 1);
    EXPECT_EQ(Column(sum, 1), (std::vector<std::u16string>{u"192", u"184", u"172", u"142", u"125"}));
    // Filling again brings the natural order back; the state stays.
    SetBonus(sum, false);
    EXPECT_EQ(Column(sum, 0).front(), u"1");
    EXPECT_EQ(sum.SortState(), -2);

    // The odd:even column compares its texts.
    Open(oddEven);
    ClickHeader(oddEven, 1);
    const auto ratios = Column(oddEven, 1);
    EXPECT_TRUE(std::is_sorted(ratios.begin(), ratios.end()));
    // Both sides of a ratio are single digits, so text order is also the order of the odd count,
    // and a ratio with fewer than three odd numbers must come first.
    EXPECT_LT(ratios.front(), u"3:3");

    // The appearance column groups the two texts.
    Open(recent);
    ClickHeader(recent, 1);
    const auto marks = Column(recent, 1);
    // Needs all the cells with 미출현 ahead of the others; in code unit order that text sorts before
    // 출현.
    EXPECT_TRUE(
        std::is_partitioned(marks.begin(), marks.end(), [](const std::u16string& m) { return m == u"미출현"; }));
}

TEST(StatisticsSheet, CloseEndsTheSheetAndNoHistoryMeansEmptyPages) {
    TempInstall install;  // no history files at all
    UiSeams seams;
    int shown = 0;
    std::vector<int> rows;
    // The callback runs while OpenStatisticsSheet below has the dialog open, and keeps what it
    // sees in the outer variables.
    seams.OnModal([&](platform::ui::Dialog& dlg) {
        auto* sheet = dynamic_cast<CViewStatisticsSheet*>(&dlg);
        // A failed ASSERT leaves only this callback, not the test, so the counts are checked again
        // after the sheet has closed.
        ASSERT_NE(sheet, nullptr);
        ++shown;
        EXPECT_EQ(sheet->RecordCount(), 0);
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            sheet->SetActivePage(i);
            auto* page = static_cast<CStatisticsPage*>(sheet->GetPage(i));
            rows.push_back(page->List()->GetItemCount());
            EXPECT_EQ(page->GetDlgItemAs<QComboBox>(page->Ids().secondCombo)->count(), 0);
        }
        // Sent through the active page, as its own menu would do; this ends the sheet and lets
        // OpenStatisticsSheet return.
        sheet->GetActivePage()->SendCommand(ID_STATISTICS_CLOSE);
    });
    OpenStatisticsSheet(nullptr);
    EXPECT_EQ(shown, 1);
    // Without history the pages that list numbers are empty too, not 45 rows of zeros.
    EXPECT_EQ(rows, std::vector<int>(6, 0));
}

// "보기 → 그래프" puts the chart in the list's place; it follows the range and the bonus
// switch as the list does, and a tap on a column names it.
TEST_F(StatisticsSheetTest, ChartSwitchFollowsTheRangeAndATapNamesTheColumn) {
    CStatisticsPage& page = Open(count);
    EXPECT_FALSE(page.ShowsChart());
    EXPECT_FALSE(page.Chart()->isVisible());
    page.GetMenuBar()->TriggerCommand(ID_STATISTICS_SHOW_CHART);
    ASSERT_TRUE(page.ShowsChart());
    EXPECT_TRUE(page.Chart()->isVisible());
    EXPECT_FALSE(page.List()->isVisible());
    // Chart and list share one rectangle, so just one of them may be visible at a time.
    EXPECT_EQ(page.Chart()->geometry(), page.List()->geometry());
    EXPECT_EQ(page.Chart()->Chart().title, u"1 ~ 359회차 번호별 당첨횟수");

    // The range and the bonus change while the list is hidden, so the chart itself has to follow.
    Choose(page, page.Ids().firstCombo, 359);
    SetBonus(page, true);
    const BarChart& chart = page.Chart()->Chart();
    EXPECT_EQ(chart.title, u"359 ~ 359회차 번호별 당첨횟수");
    int total = 0;
    for (const ChartBar& bar : chart.bars) total += bar.value;
    EXPECT_EQ(total, 7);  // one round, bonus counted

    // A tap in the plot selects the column under it and shows its text.
    page.Chart()->TapAt(QPoint(page.Chart()->width() / 2, page.Chart()->height() / 2));
    ASSERT_GE(page.Chart()->SelectedColumn(), 0);
    // Bars on this page stand for single numbers, so the text starts with 번호 and a space,
    // whichever column lies under the middle of the plot.
    EXPECT_EQ(page.Chart()->SelectedText().rfind(u"번호 ", 0), 0u);

    page.GetMenuBar()->TriggerCommand(ID_STATISTICS_SHOW_LIST);
    EXPECT_FALSE(page.ShowsChart());
    EXPECT_TRUE(page.List()->isVisible());
    EXPECT_FALSE(page.Chart()->isVisible());
}

}  // namespace
