#pragma once
// The statistics screen: a sheet ("통계보기") that loads the draw history once and six pages
// that each list one statistic over a range of rounds the user picks (two drop-down lists),
// with the bonus switch, header sorting and, on three pages, the average line. What the
// pages show comes from statistics/StatisticsTables.
//
//     OpenStatisticsSheet(this);   // builds the six pages and the sheet, runs it modally
#include <vector>

#include "controls/CKRC_PropertyPageEx.h"
#include "controls/CKRC_PropertySheetEx.h"
#include "statistics/StatisticsTables.h"

class CKRC_BarChart;
class CKRC_ColorListCtrl;

constexpr UINT IDR_STATISTICS_MENU = 161;
constexpr UINT ID_STATISTICS_CLOSE = 32811;
// "보기": the list or the chart of the same figures in the list's place.
constexpr UINT ID_STATISTICS_SHOW_LIST = 32812;
constexpr UINT ID_STATISTICS_SHOW_CHART = 32813;

class CViewStatisticsSheet : public CKRC_PropertySheetEx {
    Q_OBJECT
public:
    // Loads the whole history ("stcs.lif"); on failure it holds no records.
    explicit CViewStatisticsSheet(const std::u16string& caption = u"통계보기", QWidget* parent = nullptr);
    ~CViewStatisticsSheet() override;

    const std::vector<StatisticsInfo>& History() const { return m_history; }
    int RecordCount() const { return static_cast<int>(m_history.size()); }

private:
    std::vector<StatisticsInfo> m_history;
};

// Control ids of one page.
struct StatisticsPageIds {
    UINT list, firstCombo, secondCombo, firstLabel, secondLabel, check, average;
};

// What the six pages share: range, bonus switch, list, sorting, average line, menu bar.
class CStatisticsPage : public CKRC_ColorPropertyPage {
    Q_OBJECT
public:
    CStatisticsPage(StatisticsKind kind, UINT templateId, const StatisticsPageIds& ids);

    BOOL OnInitDialog() override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
    void OnListNotify(UINT id, platform::ui::Notify code, int item, int subItem) override;
    // The sheet gave the page a new size (the screen was turned): lay out again.
    void OnSize(int, int) override { LayOut(); }

    StatisticsKind Kind() const { return m_kind; }
    const StatisticsPageIds& Ids() const { return m_ids; }
    int FirstRound() const { return m_firstRound; }
    int LastRound() const { return m_lastRound; }
    bool IncludesBonus() const { return m_includeBonus; }
    int SortState() const { return m_sortState; }
    CKRC_ColorListCtrl* List() const;
    // The chart in the list's place (shown instead of it when chosen in "보기").
    CKRC_BarChart* Chart() const;
    UINT ChartId() const { return m_ids.list + 100; }
    bool ShowsChart() const { return m_showChart; }
    // Empties the list and adds the page's rows (hidden meanwhile, drawn once), and gives
    // the chart the same range and switch.
    void FillList();

private:
    void LayOut();
    void SetUpControls();
    void SortRows();
    void ShowChart(bool chart);
    void FillChart();

    StatisticsKind m_kind;
    StatisticsPageIds m_ids;
    const std::vector<StatisticsInfo>* m_history = nullptr;
    int m_recordCount = 0;
    int m_firstRound = 1;
    int m_lastRound = 0;
    bool m_includeBonus = false;
    int m_sortState = 1;
    bool m_showChart = false;
    std::vector<StatisticsRow> m_rows;  // the rows of the last fill, by item data
};

class CDuplicateNumberPage : public CStatisticsPage {
    Q_OBJECT
public:
    CDuplicateNumberPage();
};
class CAddingUpAllNumberPage : public CStatisticsPage {
    Q_OBJECT
public:
    CAddingUpAllNumberPage();
};
class CAddingUpNumberOfLastCiphersPage : public CStatisticsPage {
    Q_OBJECT
public:
    CAddingUpNumberOfLastCiphersPage();
};
class COddEvenRatioPage : public CStatisticsPage {
    Q_OBJECT
public:
    COddEvenRatioPage();
};
class CMaxMinNumberPage : public CStatisticsPage {
    Q_OBJECT
public:
    CMaxMinNumberPage();
};
class CNoneAppearanceNumberPage : public CStatisticsPage {
    Q_OBJECT
public:
    CNoneAppearanceNumberPage();
};

// The six pages in tab order and the sheet, run modally (what the main screen opens).
void OpenStatisticsSheet(QWidget* parent);
