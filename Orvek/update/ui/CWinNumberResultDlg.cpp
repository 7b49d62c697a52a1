#include "update/ui/CWinNumberResultDlg.h"

#include "app/ui/MessageBox.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"
#include "saved/ui/CLottoNumberPropertySheet.h"
#include "update/WinningCheck.h"

using namespace platform::ui;

namespace {

const bool kResultMenu = RegisterMenuResource(
    IDR_WINNUMBERRESULT_MENU, {Item(u"닫기", ID_WINNUMBERRESULT_CLOSE), Item(u"상세보기", ID_WINNUMBERRESULT_DETAILS)});

}  // namespace

std::u16string WinningResultQuestion(const std::vector<UserNumberRecord>& results) {
    int first = 0, last = 0;
    for (const UserNumberRecord& r : results) {
        if (r.round == 0) continue;
        if (first == 0 || r.round < first) first = r.round;
        if (r.round > last) last = r.round;
    }
    const std::u16string rounds = first == last ? DecimalText(last) : DecimalText(first) + u"~" + DecimalText(last);
    return rounds + u"회차 당첨결과를 바로 확인하시겠습니까?";
}

CWinNumberResultDlg::CWinNumberResultDlg(const std::vector<UserNumberRecord>& results, QWidget* parent)
    : CKRC_ColorDialog(IDD_WINNUMBERRESULT, parent), m_results(results) {
    ColorDialogSettings s;
    GetColorSettings(s);
    s.decoration = kDecorationTitle;
    SetSettingsTitle(s.title, u"당첨결과 확인");
    kit::SetBlueTitleBand(s);
    SetColorSettings(s);
}

void CWinNumberResultDlg::OnSize(int cx, int cy) {
    const int f = Factor();
    QRect r = QRect(0, 0, cx, cy).adjusted(5 * f, 5 * f, -5 * f, -5 * f);
    // Moves only the top edge below the title band; the bottom stays. A client of 240 x 320 at f =
    // 1 gives a list at (5, 29), 230 wide and 286 high.
    r.setTop(r.top() + 24 * f);
    MoveDlgItem(IDC_WINNUMBERRESULT_LIST, r);
}

BOOL CWinNumberResultDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    m_list = CreateControl<CKRC_ColorListCtrl>(IDC_WINNUMBERRESULT_LIST, QRect());
    OnSize(GetClientRect().width(), GetClientRect().height());
    // Each set with the round it was compared with (a set of last week equal to this week's
    // numbers is no win); the round column holds the tick box, the numbers show whole.
    kit::SetUpBlueList(m_list, kListExFullRowSelect | kListExCheckBoxes | kListExGridLines,
                       {{u"회차", 0.2}, {u"번호", 0.5}, {u"추첨상태", 0.28}});

    // Every row in one call, its texts made only when the row is shown: tens of thousands
    // of rows are laid out once and build no texts up front. The results stay as they are
    // while the rows exist.
    m_list->AppendItemsOnDemand(
        static_cast<int>(m_results.size()),
        [this](int row, int column) {
            const UserNumberRecord& r = m_results[static_cast<std::size_t>(row)];
            std::u16string text;
            if (column == 0) text = DecimalText(r.round);
            else if (column == 1) AppendSixNumbersText(text, r.numbers);
            else text = DrawStateText(r);
            return text;
        },
        {});
    if (!CreateMenuBar(IDR_WINNUMBERRESULT_MENU))
        ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_WINNUMBERRESULT_MENU);
    return TRUE;
}

void CWinNumberResultDlg::OnCommand(UINT id, Notify code) {
    switch (id) {
    case ID_WINNUMBERRESULT_CLOSE: EndDialog(IDCANCEL); return;
    case ID_WINNUMBERRESULT_DETAILS: Details(); return;
    default: CKRC_ColorDialog::OnCommand(id, code);
    }
}

void CWinNumberResultDlg::Details() {
    // The loop runs to the end because the message needs the full count; row then holds the last
    // ticked one, which is the only one when ticked is 1.
    int ticked = 0, row = -1;
    for (int i = 0; i < m_list->GetItemCount(); ++i) {
        if (!m_list->GetCheck(i)) continue;
        ++ticked;
        row = i;
    }
    if (ticked == 0) {
        ShowMessageBox(u"선택된 번호가 없습니다.", MessageBoxNotice);
        return;
    }
    if (ticked > 1) {
        ShowMessageBox(
            DecimalText(ticked) + u"개의 번호가 선택되었습니다. 상세보기를 원하는 번호를 하나만 선택해주세요.",
            MessageBoxNotice);
        return;
    }
    // Row and record match only while both counts are equal, so the index is not used otherwise.
    if (static_cast<std::size_t>(m_list->GetItemCount()) != m_results.size()) {
        ShowMessageBox(u"선택된 번호가 없습니다.", MessageBoxNotice);
        return;
    }
    ShowSavedSetDetails(m_results[static_cast<std::size_t>(row)]);
}
