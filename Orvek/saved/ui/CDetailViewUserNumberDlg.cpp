/*
 * Runs the modal list of one day's saved sets and the small pop-up that picks a new draw state.
 * Fill reads the day file into m_listed and makes one row per record, so a ticked row number is
 * also the index handed to the functions that edit the sets. Delete and ChangeState pass m_listed
 * along with the ticks, list the day again whatever the result, and report a failure last. SetDay
 * has to come before DoModal, because OnInitDialog takes both the title and the sets from m_day.
 */
#include "saved/ui/CDetailViewUserNumberDlg.h"

#include <QComboBox>
#include <QTimer>

#include "app/ui/MessageBox.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "controls/CKRC_ColorButton.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"
#include "saved/SavedDay.h"
#include "saved/ui/CLottoNumberPropertySheet.h"

using namespace platform::ui;

namespace {

// Initialising this constant registers the menu as a side effect, before OnInitDialog asks for it
// by its id.
const bool kDayListMenu = RegisterMenuResource(
    IDR_DETAILVIEW_USERNUMBER_MENU,
    {Item(u"닫기", ID_USERNUMBER_CLOSE),
     Popup(u"편집", {Item(u"번호등록", ID_USERNUMBER_REGISTER), Item(u"번호삭제", ID_USERNUMBER_DELETE), Separator(),
                     Item(u"상태변경", ID_USERNUMBER_STATE), Separator(), Item(u"상세보기", ID_USERNUMBER_DETAILS)})});

}  // namespace

CDetailViewUserNumberDlg::CDetailViewUserNumberDlg(QWidget* parent)
    : CKRC_ColorDialog(IDD_DETAILVIEW_USERNUMBER, parent) {
    // The settings are read, changed and written back, so the fields not named here keep their
    // values. OnInitDialog replaces the title once the day is known.
    ColorDialogSettings s;
    GetColorSettings(s);
    s.decoration = kDecorationTitle;
    SetSettingsTitle(s.title, u"저장된 번호");
    kit::SetBlueTitleBand(s);
    SetColorSettings(s);
}

// Leaves 5 units at each edge and 24 more at the top for the title band. With a factor of 2 and a
// client of 480 x 640 the list starts at (10, 58) and is 460 x 572.
void CDetailViewUserNumberDlg::OnSize(int cx, int cy) {
    const int f = Factor();
    QRect r = QRect(0, 0, cx, cy).adjusted(5 * f, 5 * f, -5 * f, -5 * f);
    r.setTop(r.top() + 24 * f);
    MoveDlgItem(IDC_USERNUMBER_LIST, r);
}

BOOL CDetailViewUserNumberDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    m_list = CreateControl<CKRC_ColorListCtrl>(IDC_USERNUMBER_LIST, QRect());
    OnSize(GetClientRect().width(), GetClientRect().height());
    kit::SetUpBlueList(m_list, kListExFullRowSelect | kListExCheckBoxes | kListExGridLines,
                       {{u"번호", 0.6}, {u"추첨상태", 0.3}});

    ColorDialogSettings s;
    GetColorSettings(s);
    SetSettingsTitle(s.title, DayDateText(m_day) + u" 저장된 번호");
    SetColorSettings(s);

    if (!CreateMenuBar(IDR_DETAILVIEW_USERNUMBER_MENU))
        ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_DETAILVIEW_USERNUMBER_MENU);
    Fill();
    // A day whose file cannot be read is not shown as a day without sets: once the list
    // is on screen, it says so.
    if (m_readFailed)
        QTimer::singleShot(0, this, [this] { ShowMessageBox(DayReadFailedMessage(m_day), MessageBoxNotice); });
    return TRUE;
}

void CDetailViewUserNumberDlg::Fill() {
    m_list->DeleteAllItems();
    // The failure is just recorded here, because Fill also runs after edits; OnInitDialog turns it
    // into a message.
    m_readFailed = !LoadSavedDay(m_day, &m_listed);
    for (std::size_t i = 0; i < m_listed.size(); ++i) {
        const int row = m_list->InsertItem(static_cast<int>(i), SetNumbersText(m_listed[i]));
        m_list->SetItemText(row, 1, DrawStateText(m_listed[i]));
    }
}

// The row numbers come out ascending and index m_listed until Fill runs again, which deletes the
// rows and their ticks with them.
std::vector<int> CDetailViewUserNumberDlg::TickedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < m_list->GetItemCount(); ++i)
        if (m_list->GetCheck(i)) rows.push_back(i);
    return rows;
}

void CDetailViewUserNumberDlg::OnCommand(UINT id, Notify code) {
    switch (id) {
    case ID_USERNUMBER_CLOSE: EndDialog(IDCANCEL); return;
    case ID_USERNUMBER_REGISTER: EndDialog(IDREGISTERNUMBER); return;
    case ID_USERNUMBER_DELETE: Delete(); return;
    case ID_USERNUMBER_STATE: ChangeState(); return;
    case ID_USERNUMBER_DETAILS: Details(); return;
    default: CKRC_ColorDialog::OnCommand(id, code);
    }
}

void CDetailViewUserNumberDlg::Delete() {
    const std::vector<int> ticked = TickedRows();
    if (ticked.empty()) {
        ShowMessageBox(u"선택된 번호가 없습니다.", MessageBoxNotice);
        return;
    }
    if (ShowMessageBox(DecimalText(static_cast<long long>(ticked.size())) +
                           u"개의 번호가 선택되었습니다. 삭제된 번호는 복구할 수 없습니다. 정말로 삭제하시겠습니까?",
                       MessageBoxQuestion) != kMessageBoxConfirmed)
        return;
    const DayEditResult result = DeleteSavedSets(m_day, m_listed, ticked);
    // Listed before the message, so that the rows behind it already come from the new read.
    Fill();
    if (result != DayEditResult::Done) ShowMessageBox(DayEditMessage(result, true), MessageBoxNotice);
}

void CDetailViewUserNumberDlg::ChangeState() {
    const std::vector<int> ticked = TickedRows();
    if (ticked.empty()) {
        ShowMessageBox(u"선택된 번호가 없습니다.", MessageBoxNotice);
        return;
    }
    // One set goes straight to the pop-up; the question is asked from two sets on, since one
    // choice is written to all of them.
    if (ticked.size() > 1 && ShowMessageBox(DecimalText(static_cast<long long>(ticked.size())) +
                                                u"개의 번호가 선택되었습니다. 일괄변경 하시겠습니까?",
                                            MessageBoxQuestion) != kMessageBoxConfirmed)
        return;
    CDetailViewUpdateStatusDlg state(this);
    // Any ending but OK leaves the file untouched. The object outlives DoModal, so its choice can
    // still be read below.
    if (state.DoModal() != IDOK) return;
    const DayEditResult result = ChangeSavedSetStates(m_day, m_listed, ticked, state.GetAwaiting());
    Fill();
    if (result != DayEditResult::Done) ShowMessageBox(DayEditMessage(result, false), MessageBoxNotice);
}

void CDetailViewUserNumberDlg::Details() {
    const std::vector<int> ticked = TickedRows();
    if (ticked.empty()) {
        ShowMessageBox(u"선택된 번호가 없습니다.", MessageBoxNotice);
        return;
    }
    if (ticked.size() > 1) {
        ShowMessageBox(DecimalText(static_cast<long long>(ticked.size())) +
                           u"개의 번호가 선택되었습니다. 상세보기를 원하는 번호를 하나만 선택해주세요.",
                       MessageBoxNotice);
        return;
    }
    // The details come from a fresh read and not from m_listed, so they show the file as it is
    // now.
    std::vector<UserNumberRecord> records;
    if (!LoadSavedDay(m_day, &records)) {
        ShowMessageBox(DayReadFailedMessage(m_day), MessageBoxNotice);
        return;
    }
    // Keeps the index below in range: with 3 rows on show and 2 records left in the file, a tick
    // on row 2 would point past the end.
    if (records.size() != static_cast<std::size_t>(m_list->GetItemCount())) {
        ShowMessageBox(u"선택된 번호가 없습니다.", MessageBoxNotice);
        return;
    }
    ShowSavedSetDetails(records[static_cast<std::size_t>(ticked.back())]);
}

CDetailViewUpdateStatusDlg::CDetailViewUpdateStatusDlg(QWidget* parent)
    : CKRC_ColorDialog(IDD_DETAILVIEW_UPDATESTATUS, parent) {
    ColorDialogSettings s;
    GetColorSettings(s);
    s.fullScreen = 0;
    s.decoration = kDecorationTitle | kDecorationBorder;
    SetSettingsTitle(s.title, u"추첨상태변경");
    kit::SetBlueTitleBand(s);
    s.borderColor = kit::kBlue;  // the kit's border width (8 units), as every pop-up
    s.editColors = kit::BlueTextOn(kBkTransparent, kit::kLightBackground);
    SetColorSettings(s);
    SetPopupSize(DialogUnitsToPixels(118, 60));
}

BOOL CDetailViewUpdateStatusDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    const QSize size = GetPopupSize();
    const int f = Factor();
    // The two buttons share the inner width with 6 units between them: at factor 1 and a width of
    // 236, inner is 216 and each button 105, so the left one covers 10 to 115 and the right one
    // starts at 121.
    const int inner = size.width() - 20 * f;
    m_combo = CreateControl<QComboBox>(IDC_UPDATESTATUS_COMBO, QRect(10 * f, 34 * f, inner, 20 * f));
    // The order of the entries matters: OnCommand turns index 0 into 0 and the other entry into 1.
    m_combo->addItem(QStringLiteral("미사용"));
    m_combo->addItem(QStringLiteral("추첨대기"));
    m_combo->setCurrentIndex(0);
    const int buttonWidth = (inner - 6 * f) / 2;
    const int buttonTop = size.height() - 30 * f;
    auto* ok = CreateControl<CKRC_ColorButton>(IDC_UPDATESTATUS_OK, QRect(10 * f, buttonTop, buttonWidth, 20 * f));
    ok->setText(QStringLiteral("확인"));
    auto* cancel = CreateControl<CKRC_ColorButton>(
        IDC_UPDATESTATUS_CANCEL, QRect(size.width() - 10 * f - buttonWidth, buttonTop, buttonWidth, 20 * f));
    cancel->setText(QStringLiteral("취소"));
    kit::BlueButton(ok, font());
    kit::BlueButton(cancel, font());
    CenterWindow();
    return TRUE;
}

void CDetailViewUpdateStatusDlg::OnCommand(UINT id, Notify code) {
    if (id == IDC_UPDATESTATUS_OK) {
        // Stored before the pop-up ends, because the caller reads it after DoModal returns. Cancel
        // leaves the initial 0.
        m_awaiting = m_combo->currentIndex() != 0 ? 1 : 0;
        EndDialog(IDOK);
        return;
    }
    if (id == IDC_UPDATESTATUS_CANCEL) {
        EndDialog(IDCANCEL);
        return;
    }
    CKRC_ColorDialog::OnCommand(id, code);
}

int ShowSavedDayList(const CalendarDate& day) {
    CDetailViewUserNumberDlg dlg;
    dlg.SetDay(day);
    return dlg.DoModal();
}
