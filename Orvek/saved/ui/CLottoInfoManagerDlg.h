#pragma once
// The saved-numbers manager: one month at a time in the month calendar, with a month field
// and previous / today / next buttons above it; "번호조회" opens the search, "티켓" registers a
// ticket and exports or imports saved sets as CSV.
//
// The selected date always is a valid day of the month on show: a month step keeps the
// day of the month, clamped to the last day of a shorter month.
#include "controls/CKRC_ColorDialog.h"
#include "store/CalendarDate.h"

class CKRC_ColorButton;
class CLottoCalendarWnd;
class QDateEdit;

constexpr UINT IDD_LOTTOINFO_MANAGER = 108;
constexpr UINT IDR_LOTTOINFO_MANAGER_MENU = 158;
constexpr UINT IDC_MANAGER_CALENDAR = 1;
constexpr UINT IDC_MANAGER_PREV = 1024;
constexpr UINT IDC_MANAGER_NEXT = 1025;
constexpr UINT IDC_MANAGER_MONTH = 1026;
constexpr UINT IDC_MANAGER_TODAY = 1027;
constexpr UINT ID_MANAGER_SEARCH = 32807;
constexpr UINT ID_MANAGER_CLOSE = 32809;
constexpr UINT ID_MANAGER_TICKET = 32890;  // "티켓등록"
constexpr UINT ID_MANAGER_EXPORT = 32891;  // the month on show as CSV
constexpr UINT ID_MANAGER_IMPORT = 32892;

constexpr UINT IDI_MANAGER_TODAY_QVGA = 165;
constexpr UINT IDI_MANAGER_TODAY_VGA = 166;
constexpr UINT IDI_MANAGER_PREV_QVGA = 167;
constexpr UINT IDI_MANAGER_PREV_VGA = 168;
constexpr UINT IDI_MANAGER_NEXT_QVGA = 169;
constexpr UINT IDI_MANAGER_NEXT_VGA = 170;
void RegisterManagerIcons();

class CLottoInfoManagerDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CLottoInfoManagerDlg(QWidget* parent = nullptr);

    BOOL OnInitDialog() override;
    // Turned screen: the month buttons and the calendar follow the client size.
    void OnSize(int cx, int cy) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
    // Deletes the calendar, then the default handling.
    void DestroyWindow() override;
    ~CLottoInfoManagerDlg() override;

    CLottoCalendarWnd* Calendar() const { return m_calendar; }
    QDateEdit* MonthField() const { return m_month; }

private:
    void StepMonth(int delta);
    void Today();
    void MonthFieldChanged();
    // Sets the field without it counting as a change by the user.
    void SetMonthField(const CalendarDate& date);
    void Show(const CalendarDate& selected);
    void RegisterTicket();
    void ExportMonth();
    void Import();

    CLottoCalendarWnd* m_calendar = nullptr;
    QDateEdit* m_month = nullptr;
    bool m_settingField = false;
};

// The main screen's "번호관리".
void ShowSavedNumbersManager();
