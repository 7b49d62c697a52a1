#pragma once
// "티켓등록": reads a bought ticket's QR code from a picture or from its address, shows the
// games it holds with the state each will be saved with, and saves them on "등록".
#include "controls/CKRC_ColorDialog.h"
#include "saved/Ticket.h"

class CKRC_ColorListCtrl;
class QLabel;
class QLineEdit;

constexpr UINT IDD_TICKET_REGISTER = 190;
constexpr UINT IDR_TICKET_REGISTER_MENU = 191;
constexpr UINT IDC_TICKET_ADDRESS = 1900;
constexpr UINT IDC_TICKET_READ = 1901;
constexpr UINT IDC_TICKET_PICTURE = 1902;
constexpr UINT IDC_TICKET_INFO = 1903;
constexpr UINT IDC_TICKET_LIST = 1904;
constexpr UINT ID_TICKET_CANCEL = 32900;
constexpr UINT ID_TICKET_SAVE = 32901;

class CTicketRegisterDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CTicketRegisterDlg(QWidget* parent = nullptr);

    BOOL OnInitDialog() override;
    // Lays the controls out from the client size (also after the screen is turned).
    void OnSize(int cx, int cy) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;

    QLineEdit* AddressField() const { return m_address; }
    CKRC_ColorListCtrl* List() const { return m_list; }
    QLabel* Info() const { return m_info; }
    bool HasPlan() const { return m_hasPlan; }
    const TicketPlan& Plan() const { return m_plan; }
    // The day the ticket was saved under, after the dialog ended with IDOK.
    CalendarDate SavedDay() const { return m_plan.day; }

private:
    void ReadAddress();
    void ReadPicture();
    // Shows the decoded games, or the error and an empty list.
    void ShowTicket(bool ok, const TicketCode& code, std::u16string error);
    void Save();

    QLineEdit* m_address = nullptr;
    QLabel* m_info = nullptr;
    CKRC_ColorListCtrl* m_list = nullptr;
    TicketPlan m_plan;
    bool m_hasPlan = false;
};
