/*
 * Shows the draw statistics as a modal sheet of six tabs, each with a list and a bar chart of the
 * same figures. The sheet loads the history once, and the pages share it through a pointer they
 * take in OnInitDialog. CStatisticsPage does the work for all six; the subclasses supply a kind
 * and control ids. A change of rounds or of the bonus switch updates the page's range and ends in
 * FillList, which rebuilds the rows and, when it is showing, the chart. Sorting rearranges list
 * items that refer to m_rows by index.
 */
#include "statistics/ui/CViewStatisticsSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStringList>

#include "base/Globals.h"
#include "controls/CKRC_BarChart.h"
#include "controls/CKRC_ColorDialog.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"
#include "statistics/StatisticsCharts.h"
#include "store/DrawFiles.h"

using namespace platform::ui;

namespace {

// The initializer does the registering, so the menu is known before a page asks for it in
// OnInitDialog.
const bool kStatisticsMenu = RegisterMenuResource(
    IDR_STATISTICS_MENU,
    {Popup(u"보기", {Item(u"목록", ID_STATISTICS_SHOW_LIST), Item(u"그래프", ID_STATISTICS_SHOW_CHART)}),
     Item(u"닫기", ID_STATISTICS_CLOSE)});

// A missing combo or a text that is no number gives 0, which OnCommand then fits to its range.
int ComboNumber(QComboBox* combo) {
    bool ok = false;
    const int v = combo ? combo->currentText().toInt(&ok) : 0;
    return ok ? v : 0;
}

}  // namespace

// ---- sheet ---------------------------------------------------------------------------------

CViewStatisticsSheet::CViewStatisticsSheet(const std::u16string& caption, QWidget* parent)
    : CKRC_PropertySheetEx(caption, parent) {
    // The loader logs its own failure; the sheet then simply has no records.
    if (!LoadStatisticsInfo(&m_history)) m_history.clear();
}

CViewStatisticsSheet::~CViewStatisticsSheet() = default;

void OpenStatisticsSheet(QWidget* parent) {
    // The pages are locals declared before the sheet, so they outlive it; DoModal returns before
    // they go out of scope.
    CDuplicateNumberPage duplicate;
    CAddingUpAllNumberPage sum;
    CAddingUpNumberOfLastCiphersPage lastDigits;
    COddEvenRatioPage oddEven;
    CMaxMinNumberPage maxMin;
    CNoneAppearanceNumberPage noneAppearance;
    CViewStatisticsSheet sheet(u"통계보기", parent);
    // The order here is the tab order and should stay that of StatisticsKind.
    for (CStatisticsPage* page :
         std::initializer_list<CStatisticsPage*>{&duplicate, &sum, &lastDigits, &oddEven, &maxMin, &noneAppearance})
        sheet.AddPage(page);
    sheet.DoModal();
}

// ---- the pages' common part ----------------------------------------------------------------

CStatisticsPage::CStatisticsPage(StatisticsKind kind, UINT templateId, const StatisticsPageIds& ids)
    : CKRC_ColorPropertyPage(templateId, GetStatisticsPageInfo(kind).caption), m_kind(kind), m_ids(ids) {
    ColorPageSettings s;
    // The current settings are read first and written back at the end, so fields not set here keep
    // their values.
    GetColorSettings(s);
    s.decoration = kDecorationTitle;
    SetSettingsTitle(s.title, GetStatisticsPageInfo(kind).caption);
    kit::SetBlueTitleBand(s, kit::kLightBackground);
    s.staticColors = kit::BlueTextOn(1, kit::kLightBackground);
    s.buttonColors = kit::BlueTextOn(1, kit::kLightBackground);
    SetColorSettings(s);
}

// Looked up by id on each call, so there is no result before SetUpControls has run; callers check
// for null.
CKRC_ColorListCtrl* CStatisticsPage::List() const { return GetDlgItemAs<CKRC_ColorListCtrl>(m_ids.list); }
CKRC_BarChart* CStatisticsPage::Chart() const { return GetDlgItemAs<CKRC_BarChart>(ChartId()); }

// The order matters: the history and range come first because SetUpControls fills and selects the
// combos from them, LayOut needs the controls to exist, and FillList needs the list as well as the
// view chosen by ShowChart.
BOOL CStatisticsPage::OnInitDialog() {
    CKRC_ColorPropertyPage::OnInitDialog();
    if (auto* sheet = dynamic_cast<CViewStatisticsSheet*>(GetParentSheet())) {
        // This points at the sheet's own records, so the sheet must live as long as the page uses
        // them.
        m_history = &sheet->History();
        m_recordCount = sheet->RecordCount();
    }
    if (m_kind == StatisticsKind::Recent) {
        // The first round is always the latest; the second list picks the weeks.
        m_firstRound = m_recordCount;
        // With 7 records the page starts at 7 weeks, with 500 at 10.
        m_lastRound = m_recordCount < 10 ? m_recordCount : 10;
    } else {
        m_firstRound = 1;
        m_lastRound = m_recordCount;
    }
    SetUpControls();
    LayOut();
    // Without a menu the page still opens; ShowChart checks for the missing bar.
    if (!CreateMenuBar(IDR_STATISTICS_MENU))
        ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_STATISTICS_MENU);
    // Sets m_showChart before FillList reads it to decide whether the list is shown again.
    ShowChart(false);
    FillList();
    return TRUE;
}

void CStatisticsPage::SetUpControls() {
    const StatisticsPageInfo& info = GetStatisticsPageInfo(m_kind);
    const bool recent = m_kind == StatisticsKind::Recent;
    // The controls are created with empty rectangles; LayOut gives them their places.
    auto* list = CreateControl<CKRC_ColorListCtrl>(m_ids.list, QRect());
    CreateControl<CKRC_BarChart>(ChartId(), QRect());
    kit::SetUpBlueList(list, kListExFullRowSelect | kListExGridLines, {{info.column0}, {info.column1}});

    auto* first = CreateControl<QComboBox>(m_ids.firstCombo, QRect());
    auto* second = CreateControl<QComboBox>(m_ids.secondCombo, QRect());
    QStringList entries;
    entries.reserve(m_recordCount);
    // Entry i holds round i + 1, which is why the selections below subtract 1.
    for (int r = 1; r <= m_recordCount; ++r) entries.push_back(QString::number(r));
    first->addItems(entries);
    second->addItems(entries);
    if (m_recordCount > 0) {
        first->setCurrentIndex(m_firstRound - 1);
        second->setCurrentIndex(m_lastRound - 1);
    }
    CreateControl<QLabel>(m_ids.firstLabel, QRect(), recent ? QStringLiteral("최근") : QStringLiteral("회 ~ "));
    CreateControl<QLabel>(m_ids.secondLabel, QRect(), recent ? QStringLiteral("주간 출현여부") : QStringLiteral("회"));
    CreateControl<QCheckBox>(m_ids.check, QRect(), QStringLiteral("보너스번호 포함"));
    // An id of 0 means the page has no average label.
    if (m_ids.average) CreateControl<QLabel>(m_ids.average, QRect(), Q(kAverageLineInitial));
    // The latest round is fixed on the appearance page, so its first combo stays hidden.
    ShowDlgItem(m_ids.firstCombo, !recent);
    ShowDlgItem(m_ids.check, info.usesBonus);
    if (m_ids.average) ShowDlgItem(m_ids.average, info.hasAverage);
}

void CStatisticsPage::LayOut() {
    const int f = Factor();
    // Measures are in base units times the factor f. QRect::right() and bottom() lie one less than
    // left + width and top + height, hence the + 1 further down.
    const QRect area = GetClientRect().adjusted(5 * f, 5 * f, -5 * f, -5 * f);
    const int x = area.left();
    int y = area.top() + 24 * f;
    if (m_kind == StatisticsKind::Recent) {
        MoveDlgItem(m_ids.firstLabel, QRect(x, y, 30 * f, 20 * f));
        MoveDlgItem(m_ids.secondCombo, QRect(x + 35 * f, y, 80 * f, 20 * f));
        MoveDlgItem(m_ids.secondLabel, QRect(x + 120 * f, y, 110 * f, 20 * f));
    } else {
        MoveDlgItem(m_ids.firstCombo, QRect(x, y, 80 * f, 20 * f));
        MoveDlgItem(m_ids.firstLabel, QRect(x + 85 * f, y, 30 * f, 20 * f));
        MoveDlgItem(m_ids.secondCombo, QRect(x + 120 * f, y, 80 * f, 20 * f));
        MoveDlgItem(m_ids.secondLabel, QRect(x + 205 * f, y, 15 * f, 20 * f));
    }
    // A turned screen is low: the bonus switch goes beside the rounds where the row has
    // room for it, and the list runs down to the page's margin, so it shows as many rows
    // as it can.
    const bool turned = ScreenSize().width() > ScreenSize().height();
    // The end of the second label plus a gap of 5: 120 + 110 + 5 or 205 + 15 + 5.
    const int rowEnd = x + (m_kind == StatisticsKind::Recent ? 235 : 225) * f;
    const QWidget* check = GetDlgItem(m_ids.check);
    const int checkWidth = check ? check->sizeHint().width() + 4 * f : 0;
    // With f = 1, an area from 5 to 404 and a 120 wide switch, a value page's row ends at 230, and
    // 350 <= 405 puts the switch beside it.
    if (turned && rowEnd + checkWidth <= area.right() + 1) {
        MoveDlgItem(m_ids.check, QRect(rowEnd, y, area.right() + 1 - rowEnd, 20 * f));
    } else {
        y += 25 * f;
        MoveDlgItem(m_ids.check, QRect(x, y, area.width(), 20 * f));
    }
    y += 25 * f;
    if (GetStatisticsPageInfo(m_kind).hasAverage) {
        MoveDlgItem(m_ids.average, QRect(x, y, area.width(), 20 * f));
        y += 20 * f;
    }
    const int bottom = area.bottom() + 1 - (turned ? 0 : 24 * f);
    // List and chart share one rectangle since one of them shows at a time. The maximum keeps the
    // height from going negative on a very low page.
    MoveDlgItem(m_ids.list, QRect(x, y, area.width(), std::max(0, bottom - y)));
    MoveDlgItem(ChartId(), QRect(x, y, area.width(), std::max(0, bottom - y)));
    if (CKRC_ColorListCtrl* list = List()) {
        list->SetColumnWidthRatio(0, 0.5);
        list->SetColumnWidthRatio(1, 0.4);
    }
}

void CStatisticsPage::FillList() {
    CKRC_ColorListCtrl* list = List();
    if (!list) return;
    WaitCursor wait;
    // Hidden while filled, so it is laid out and drawn once at the end.
    list->hide();
    list->DeleteAllItems();
    m_rows.clear();
    if (m_history && m_recordCount > 0) {
        StatisticsTable table = BuildStatisticsTable(m_kind, *m_history, m_firstRound, m_lastRound, m_includeBonus);
        // The rows move into the member before AppendItems because its callback hands out views
        // into these strings. The average line stays behind in table and is read below.
        m_rows = std::move(table.rows);
        // Each row carries its own index, which the sort looks the row up by.
        list->AppendItems(
            static_cast<int>(m_rows.size()),
            [this](int row, int column) -> std::u16string_view {
                return m_rows[static_cast<std::size_t>(row)].cells[column];
            },
            [](int row) { return static_cast<LPARAM>(row); });
        // With no records this is not reached, and the label keeps its initial text.
        if (table.hasAverage) SetDlgItemText(m_ids.average, table.averageLine);
    }
    // While the chart is showing, the list is filled but stays hidden, so switching back needs no
    // refill.
    if (m_showChart) FillChart();
    else list->show();
}

void CStatisticsPage::FillChart() {
    if (CKRC_BarChart* chart = Chart())
        chart->SetChart(m_history ? BuildStatisticsChart(m_kind, *m_history, m_firstRound, m_lastRound, m_includeBonus)
                                  : StatisticsChart{});
}

void CStatisticsPage::ShowChart(bool chart) {
    m_showChart = chart;
    // FillList skips a hidden chart, so it may hold an older range and is rebuilt before it is
    // shown.
    if (chart) FillChart();
    ShowDlgItem(m_ids.list, !chart);
    ShowDlgItem(ChartId(), chart);
    if (platform::ui::MenuBar* bar = GetMenuBar()) {
        bar->CheckCommand(ID_STATISTICS_SHOW_LIST, !chart);
        bar->CheckCommand(ID_STATISTICS_SHOW_CHART, chart);
    }
}

void CStatisticsPage::SortRows() {
    CKRC_ColorListCtrl* list = List();
    if (!list) return;
    const bool text = GetStatisticsPageInfo(m_kind).column1IsText;
    const int state = m_sortState;
    // a and b are the row indices stored as item data, not list positions, so they still find
    // their rows in m_rows after earlier sorts.
    list->SortItems([this, state, text](LPARAM a, LPARAM b) {
        return CompareStatisticsRows(m_rows, static_cast<std::size_t>(a), static_cast<std::size_t>(b), state, text);
    });
}

void CStatisticsPage::OnCommand(UINT id, Notify code) {
    // Menu commands are taken whatever the notification code; what is not handled here goes on to
    // the base class.
    if (id == ID_STATISTICS_SHOW_LIST || id == ID_STATISTICS_SHOW_CHART) {
        ShowChart(id == ID_STATISTICS_SHOW_CHART);
        return;
    }
    if (id == ID_STATISTICS_CLOSE) {
        // Closing from the menu takes the same path as the sheet's cancel button.
        if (PropertySheet* sheet = GetParentSheet()) sheet->PressButton(PropertySheet::kPressCancel);
        return;
    }
    if (id == m_ids.check && code == Notify::Clicked) {
        auto* check = GetDlgItemAs<QCheckBox>(m_ids.check);
        m_includeBonus = check && check->isChecked();
        FillList();
        return;
    }
    if (code == Notify::SelChange && (id == m_ids.firstCombo || id == m_ids.secondCombo)) {
        const int v = ComboNumber(GetDlgItemAs<QComboBox>(id));
        // The two ends are limited separately and not against each other: 50 to 20 is accepted and
        // gives a value page no rows. On the appearance page the second combo's number is the
        // weeks.
        if (id == m_ids.firstCombo) m_firstRound = v < 1 ? 1 : v;
        else m_lastRound = v > m_recordCount ? m_recordCount : v;
        FillList();
        return;
    }
    CKRC_ColorPropertyPage::OnCommand(id, code);
}

void CStatisticsPage::OnListNotify(UINT id, Notify code, int item, int subItem) {
    if (id != m_ids.list || code != Notify::ColumnClick || subItem < 0 || subItem > 1) return;
    // From +1, a click on column 0 gives -1 (descending), and a click on column 1 gives +2
    // (ascending).
    m_sortState = NextSortState(m_sortState, subItem);
    SortRows();
}

// ---- the six pages -------------------------------------------------------------------------

CDuplicateNumberPage::CDuplicateNumberPage()
    : CStatisticsPage(StatisticsKind::WinCount, 122, {1082, 1075, 1079, 1078, 1080, 1081, 0}) {}
// The ids are matched by position to StatisticsPageIds, so two swapped numbers would still compile
// but bind the wrong controls.
CAddingUpAllNumberPage::CAddingUpAllNumberPage()
    : CStatisticsPage(StatisticsKind::Sum, 118, {1045, 1050, 1051, 1052, 1053, 1054, 1084}) {}
CAddingUpNumberOfLastCiphersPage::CAddingUpNumberOfLastCiphersPage()
    : CStatisticsPage(StatisticsKind::LastDigitSum, 119, {1046, 1055, 1057, 1056, 1058, 1059, 1085}) {}
COddEvenRatioPage::COddEvenRatioPage()
    : CStatisticsPage(StatisticsKind::OddEven, 117, {1049, 1070, 1072, 1071, 1073, 1074, 1087}) {}
CMaxMinNumberPage::CMaxMinNumberPage()
    : CStatisticsPage(StatisticsKind::Spread, 120, {1047, 1060, 1062, 1061, 1063, 1064, 1086}) {}
// The kind Recent also picks this page's own labels, layout and starting range in the base class.
CNoneAppearanceNumberPage::CNoneAppearanceNumberPage()
    : CStatisticsPage(StatisticsKind::Recent, 121, {1048, 1065, 1068, 1067, 1069, 1066, 0}) {}
