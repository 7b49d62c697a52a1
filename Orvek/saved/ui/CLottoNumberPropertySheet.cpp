/*
 * Shows one saved set in a modal sheet with three pages: its basic information with the balls
 * drawn above, the outcome of its verification filters, and the past draws it would have won.
 * ShowSavedSetDetails gives each page its own copy of the record before the sheet runs, because a
 * page fills its list once, in OnInitDialog. The row contents come from the helpers in saved/,
 * while the pages handle layout, fonts and columns.
 */
#include "saved/ui/CLottoNumberPropertySheet.h"

#include <array>
#include <QPainter>

#include "app/ui/Skins.h"
#include "base/NumberText.h"
#include "controls/CKRC_ColorDialog.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"
#include "saved/Ledger.h"
#include "saved/SavedSetDetails.h"

#include <QLabel>

using namespace platform::ui;

namespace {

ColorPageSettings DetailPageSettings(const char16_t* title) {
    ColorPageSettings s = DefaultColorPageSettings();
    s.decoration = kDecorationTitle;
    kit::SetBlueTitleBand(s);
    SetSettingsTitle(s.title, title);
    return s;
}

CKRC_ColorListCtrl* CreateDetailList(Window& page, UINT id, const QRect& rect, const char16_t* second,
                                     double firstRatio) {
    auto* list = page.CreateControl<CKRC_ColorListCtrl>(id, rect);
    kit::SetUpBlueList(list, kListExFullRowSelect | kListExGridLines,
                       {{u"항목", firstRatio}, {second, 1.0 - firstRatio}});
    return list;
}

// N is deduced from the array, so the number of rows is fixed at compile time by the helper that
// made them. The list is emptied first, so filling it again replaces the rows instead of doubling
// them.
template <std::size_t N>
void FillRows(CKRC_ColorListCtrl* list, const std::array<DetailRow, N>& rows) {
    list->DeleteAllItems();
    for (std::size_t i = 0; i < N; ++i) {
        const int row = list->InsertItem(static_cast<int>(i), rows[i].first);
        list->SetItemText(row, 1, rows[i].second);
    }
}

}  // namespace

CLottoNumberBaseInfoPage::CLottoNumberBaseInfoPage() : CKRC_ColorPropertyPage(IDD_NUMBER_BASEINFO, u"기본정보") {
    SetColorSettings(DetailPageSettings(u"기본정보"));
}

void CLottoNumberBaseInfoPage::OnSize(int cx, int cy) {
    const int f = Factor();
    QRect r = QRect(0, 0, cx, cy).adjusted(5 * f, 5 * f, -5 * f, -5 * f);
    // Leaves 24 units for the title band and 30 for the balls that OnPaint draws. At factor 1 the
    // list starts at 5 + 54 = 59 while the balls are drawn at y = 25; moving one means moving the
    // other.
    r.setTop(r.top() + 30 * f + 24 * f);
    r.setBottom(r.bottom() - 24 * f);
    MoveDlgItem(IDC_BASEINFO_LIST, r);
}

BOOL CLottoNumberBaseInfoPage::OnInitDialog() {
    CKRC_ColorPropertyPage::OnInitDialog();
    m_list = CreateDetailList(*this, IDC_BASEINFO_LIST, QRect(), u"내용", 0.4);
    OnSize(GetClientRect().width(), GetClientRect().height());
    // Reads m_record once. A SetRecord after this point would change the balls at the next paint
    // but not these rows, so the record must be set before the page is opened.
    FillRows(m_list, BasicInfoRows(m_record));
    return TRUE;
}

void CLottoNumberBaseInfoPage::OnPaint(QPainter& painter) {
    // The title band only: this page draws no border.
    const QRect client = GetClientRect();
    kit::PaintTitleBand(painter, client, m_settings.titleHeight, true, m_settings.titleColor, m_settings.titleTextColor,
                        m_settings.titleBkMode, m_settings.titleMargin, DT_SINGLELINE | DT_VCENTER, m_settings.title,
                        font());
    const int f = Factor();
    // The balls are painted, not child controls, so MoveDlgItem cannot shift them. At factor 1
    // their x positions are 30, 60, 90, 120, 150 and 180.
    for (int i = 0; i < 6; ++i) DrawSkinBall(painter, m_record.numbers[i], QPoint(30 * f + i * 30 * f, 25 * f));
}

CLottoNumberVerifyResultPage::CLottoNumberVerifyResultPage()
    : CKRC_ColorPropertyPage(IDD_NUMBER_VERIFYRESULT, u"검증결과") {
    SetColorSettings(DetailPageSettings(u"검증결과"));
}

void CLottoNumberVerifyResultPage::OnSize(int cx, int cy) {
    const int f = Factor();
    QRect r = QRect(0, 0, cx, cy).adjusted(5 * f, 5 * f, -5 * f, -5 * f);
    r.setTop(r.top() + 24 * f);
    r.setBottom(r.bottom() - 24 * f);
    MoveDlgItem(IDC_VERIFYRESULT_LIST, r);
}

BOOL CLottoNumberVerifyResultPage::OnInitDialog() {
    CKRC_ColorPropertyPage::OnInitDialog();
    m_list = CreateDetailList(*this, IDC_VERIFYRESULT_LIST, QRect(), u"결과", 0.6);
    OnSize(GetClientRect().width(), GetClientRect().height());
    FillRows(m_list, VerifyResultRows(m_record));
    return TRUE;
}

CLottoNumberBacktestPage::CLottoNumberBacktestPage() : CKRC_ColorPropertyPage(IDD_NUMBER_BACKTEST, u"과거 당첨 이력") {
    ColorPageSettings s = DetailPageSettings(u"과거 당첨 이력");
    // This page has a label for the counts besides its list, so it sets static text colours on top
    // of the shared page settings.
    s.staticColors = kit::BlueTextOn(kBkTransparent, kit::kBackground);
    SetColorSettings(s);
}

void CLottoNumberBacktestPage::OnSize(int cx, int cy) {
    const int f = Factor();
    QRect r = QRect(0, 0, cx, cy).adjusted(5 * f, 5 * f, -5 * f, -5 * f);
    r.setTop(r.top() + 24 * f);
    r.setBottom(r.bottom() - 24 * f);
    // The counts line is 16 units high and the list starts 18 units down, which leaves a gap of 2.
    MoveDlgItem(IDC_BACKTEST_COUNTS, QRect(r.left(), r.top(), r.width(), 16 * f));
    r.setTop(r.top() + 18 * f);
    MoveDlgItem(IDC_BACKTEST_LIST, r);
}

BOOL CLottoNumberBacktestPage::OnInitDialog() {
    CKRC_ColorPropertyPage::OnInitDialog();
    const int f = Factor();
    auto* counts = CreateControl<QLabel>(IDC_BACKTEST_COUNTS, QRect());
    counts->setFont(FontWithHeight(font(), 10 * f));
    m_list = CreateControl<CKRC_ColorListCtrl>(IDC_BACKTEST_LIST, QRect());
    OnSize(GetClientRect().width(), GetClientRect().height());
    kit::SetUpBlueList(m_list, kListExFullRowSelect | kListExGridLines,
                       {{u"회차", 0.15}, {u"추첨일", 0.32}, {u"순위", 0.13}, {u"당첨금", 0.40}});
    m_list->setFont(FontWithHeight(font(), 9 * f));

    BacktestResult result;
    std::u16string error;
    // On failure the error text takes the place of the counts in the label and the list stays
    // empty; the page still opens.
    if (!BacktestSet(m_record.numbers, &result, &error)) {
        m_counts = error;
    } else {
        std::vector<std::array<std::u16string, 4>> rows(result.hits.size());
        for (std::size_t i = 0; i < result.hits.size(); ++i) {
            const BacktestHit& hit = result.hits[i];
            rows[i] = {DecimalText(hit.round), IsoDateText(hit.date), RankText(hit.rank), hit.amount};
        }
        // The views point into rows, which lives only to the end of this branch. The texts must
        // therefore be read during the call, so the on-demand way of filling a list would not do
        // here.
        m_list->AppendItems(
            static_cast<int>(rows.size()),
            [&rows](int row, int column) -> std::u16string_view { return rows[static_cast<std::size_t>(row)][column]; },
            {});
        // Ranks count from 1 and the array from 0, so rank 3 reads rankCounts[2]. Two spaces go
        // before each rank but the first. The text is appended to m_counts, which relies on it
        // being empty when the page opens.
        for (int rank = 1; rank <= 5; ++rank)
            m_counts += (rank > 1 ? u"  " : u"") + RankText(rank) + u" " +
                        DecimalText(result.rankCounts[static_cast<std::size_t>(rank - 1)]);
    }
    counts->setText(Q(m_counts));
    return TRUE;
}

CLottoNumberPropertySheet::CLottoNumberPropertySheet(QWidget* parent) : PropertySheet(u"번호상세보기", parent, 0) {}

BOOL CLottoNumberPropertySheet::OnInitDialog() {
    PropertySheet::OnInitDialog();
    InsertMenuBar(std::vector<MenuItem>{Item(u"닫기", ID_NUMBER_DETAILS_CLOSE)});
    return TRUE;
}

// Closing by the menu gives IDCANCEL, but ShowSavedSetDetails ignores the sheet's result, as there
// is nothing to save.
void CLottoNumberPropertySheet::OnCommand(UINT id, Notify code) {
    if (id == ID_NUMBER_DETAILS_CLOSE) {
        EndDialog(IDCANCEL);
        return;
    }
    PropertySheet::OnCommand(id, code);
}

// The sheet is given pointers to pages on the stack. The pages are declared before it, so the
// sheet is destroyed first and its pointers stay valid throughout its life.
void ShowSavedSetDetails(const UserNumberRecord& record) {
    CLottoNumberBaseInfoPage basic;
    basic.SetRecord(record);
    CLottoNumberVerifyResultPage verify;
    verify.SetRecord(record);
    CLottoNumberBacktestPage backtest;
    backtest.SetRecord(record);
    CLottoNumberPropertySheet sheet;
    sheet.AddPage(&basic);
    sheet.AddPage(&verify);
    sheet.AddPage(&backtest);
    sheet.DoModal();
}
