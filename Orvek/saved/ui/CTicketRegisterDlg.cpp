/*
 * Reads a lottery ticket from a typed address or from a picture, shows its games and registers
 * them as saved sets. Both ways of reading produce a TicketCode and meet in ShowTicket, which
 * turns it into a plan and fills the list. The plan and its flag m_hasPlan are the state shared
 * with Save(), which refuses to run without them. Each new reading first drops the earlier plan,
 * so a failed one leaves nothing to register.
 */
#include "saved/ui/CTicketRegisterDlg.h"

#include <QLabel>
#include <QLineEdit>

#include "app/ui/MessageBox.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "controls/CKRC_ColorButton.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/CodePage.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"
#include "saved/Ledger.h"
#include "saved/SavedDay.h"
#include "saved/ui/FileChooser.h"

using namespace platform::ui;

namespace {

const bool kTicketMenu =
    RegisterMenuResource(IDR_TICKET_REGISTER_MENU, {Item(u"취소", ID_TICKET_CANCEL), Item(u"등록", ID_TICKET_SAVE)});

}  // namespace

// Edit and static controls share one colour set, so the address field and the info line look alike
// on the light background.
CTicketRegisterDlg::CTicketRegisterDlg(QWidget* parent) : CKRC_ColorDialog(IDD_TICKET_REGISTER, parent) {
    ColorDialogSettings s;
    GetColorSettings(s);
    s.decoration = kDecorationTitle;
    SetSettingsTitle(s.title, u"티켓등록");
    kit::SetBlueTitleBand(s, kit::kLightBackground);
    s.editColors = kit::BlueTextOn(kBkTransparent, kit::kLightBackground);
    s.staticColors = s.editColors;
    SetColorSettings(s);
}

void CTicketRegisterDlg::OnSize(int cx, int cy) {
    const int f = Factor();
    const QRect area = QRect(0, 0, cx, cy).adjusted(5 * f, 5 * f, -5 * f, -5 * f);
    const int h = 20 * f;
    // At factor 1 the rows start at 29, 54 and 79, and the list at 79 + 20 + 3 = 102.
    const int row1 = area.top() + 24 * f, row2 = row1 + h + 5 * f, row3 = row2 + h + 5 * f;
    const int width = area.width();
    // The division rounds down and the second button takes the remainder, so the pair always fills
    // the row: a width of 230 gives 112 + 5 + 113.
    const int half = (width - 5 * f) / 2;
    MoveDlgItem(IDC_TICKET_ADDRESS, QRect(area.left(), row1, width, h));
    MoveDlgItem(IDC_TICKET_READ, QRect(area.left(), row2, half, h));
    MoveDlgItem(IDC_TICKET_PICTURE, QRect(area.left() + half + 5 * f, row2, width - half - 5 * f, h));
    MoveDlgItem(IDC_TICKET_INFO, QRect(area.left(), row3, width, h));
    QRect listRect = area;
    listRect.setTop(row3 + h + 3 * f);
    MoveDlgItem(IDC_TICKET_LIST, listRect);
}

BOOL CTicketRegisterDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    const int f = Factor();
    const QRect area = GetClientRect().adjusted(5 * f, 5 * f, -5 * f, -5 * f);
    const int h = 20 * f;
    const int row1 = area.top() + 24 * f, row2 = row1 + h + 5 * f, row3 = row2 + h + 5 * f;
    const int width = area.width();

    m_address = CreateControl<QLineEdit>(IDC_TICKET_ADDRESS, QRect(area.left(), row1, width, h));
    m_address->setPlaceholderText(QStringLiteral("티켓 QR 코드의 주소"));
    m_address->setFont(FontWithHeight(font(), 10 * f));

    const int half = (width - 5 * f) / 2;
    auto* read = CreateControl<CKRC_ColorButton>(IDC_TICKET_READ, QRect(area.left(), row2, half, h));
    read->setText(QStringLiteral("주소 읽기"));
    kit::BlueButton(read, font());
    auto* picture = CreateControl<CKRC_ColorButton>(IDC_TICKET_PICTURE,
                                                    QRect(area.left() + half + 5 * f, row2, width - half - 5 * f, h));
    picture->setText(QStringLiteral("사진 선택"));
    kit::BlueButton(picture, font());

    m_info = CreateControl<QLabel>(IDC_TICKET_INFO, QRect(area.left(), row3, width, h));
    m_info->setText(QStringLiteral("티켓을 읽어주세요."));

    QRect listRect = area;
    listRect.setTop(row3 + h + 3 * f);
    m_list = CreateControl<CKRC_ColorListCtrl>(IDC_TICKET_LIST, listRect);
    // Places all the controls again with the same arithmetic as above. As it runs last, the
    // figures in OnSize are the ones that count when the layout is changed.
    OnSize(GetClientRect().width(), GetClientRect().height());
    kit::SetUpBlueList(m_list, kListExFullRowSelect | kListExGridLines,
                       {{u"방식", 0.2}, {u"번호", 0.5}, {u"상태", 0.3}});
    m_list->setFont(FontWithHeight(font(), 10 * f));

    if (!CreateMenuBar(IDR_TICKET_REGISTER_MENU))
        ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_TICKET_REGISTER_MENU);
    return TRUE;
}

void CTicketRegisterDlg::OnCommand(UINT id, Notify code) {
    switch (id) {
    case IDC_TICKET_READ: ReadAddress(); return;
    case IDC_TICKET_PICTURE: ReadPicture(); return;
    case ID_TICKET_SAVE: Save(); return;
    case ID_TICKET_CANCEL: EndDialog(IDCANCEL); return;
    default: CKRC_ColorDialog::OnCommand(id, code);
    }
}

void CTicketRegisterDlg::ReadAddress() {
    TicketCode code;
    std::u16string error;
    // The parser takes UTF-8 while the field holds UTF-16, hence the conversion. A failure is not
    // reported here: ok and error go on to ShowTicket, which handles it for both kinds of input.
    const bool ok = ParseTicketAddress(platform::ToUtf8(m_address->text().toStdU16String()), &code, &error);
    ShowTicket(ok, code, error);
}

void CTicketRegisterDlg::ReadPicture() {
    const std::string path = ChooseFile(this, FileChooserKind::TicketPicture);
    // With no file chosen the method returns before ShowTicket, so a ticket already on show keeps
    // its rows and can still be registered.
    if (path.empty()) return;
    TicketCode code;
    std::u16string error;
    const bool ok = ReadTicketPicture(path, &code, &error);
    ShowTicket(ok, code, error);
}

// Takes error by value because PlanTicket may write its own message into it; the caller's string
// stays as it was.
void CTicketRegisterDlg::ShowTicket(bool ok, const TicketCode& code, std::u16string error) {
    m_list->DeleteAllItems();
    m_hasPlan = false;
    m_plan = TicketPlan{};
    // Planning is tried only after a successful reading, and its result replaces ok. One branch
    // below thus covers both failures, and error holds the text of whichever step failed.
    if (ok) ok = PlanTicket(code, &m_plan, &error);
    if (!ok) {
        m_info->setText(QStringLiteral("티켓을 읽어주세요."));
        ShowMessageBox(error, MessageBoxNotice);
        return;
    }
    m_hasPlan = true;
    // A ticket that is already registered is only marked in this line. The plan stays set, so
    // Save() still passes it to SaveTicket, whose result decides what happens.
    m_info->setText(Q(DecimalText(m_plan.round) + u"회차 · " + IsoDateText(m_plan.day) + u" 추첨" +
                      (m_plan.duplicate ? u" · 등록됨" : u"")));
    // letters and records run in parallel: letters[i] names the kind of game for records[i], so
    // letters needs at least as many entries as records.
    for (std::size_t i = 0; i < m_plan.records.size(); ++i) {
        const int row = m_list->InsertItem(static_cast<int>(i), TicketGameKind(m_plan.letters[i]));
        m_list->SetItemText(row, 1, SetNumbersText(m_plan.records[i]));
        m_list->SetItemText(row, 2, DrawStateText(m_plan.records[i]));
    }
}

void CTicketRegisterDlg::Save() {
    if (!m_hasPlan) {
        ShowMessageBox(u"먼저 티켓을 읽어주세요.", MessageBoxNotice);
        return;
    }
    std::u16string error;
    // After a failure the dialog stays open with the plan still set, so "등록" can be pressed again
    // without reading the ticket a second time.
    if (!SaveTicket(m_plan, &error)) {
        ShowMessageBox(error, MessageBoxNotice);
        return;
    }
    ShowMessageBox(DecimalText(static_cast<long long>(m_plan.records.size())) + u"개의 번호를 " +
                       IsoDateText(m_plan.day) + u"에 등록했습니다.",
                   MessageBoxNotice);
    // IDOK is given only after a successful save; "취소" ends with IDCANCEL, so the caller can tell
    // whether sets were added.
    EndDialog(IDOK);
}
