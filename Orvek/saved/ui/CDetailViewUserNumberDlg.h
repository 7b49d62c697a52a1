#pragma once
// The sets saved under one day, each with its draw state; tick sets to delete them, change
// their state or see one set's details. "번호등록" ends the list with IDREGISTERNUMBER so
// the opener goes on to the combination screen for the same day.
//
//     CDetailViewUserNumberDlg dlg;  dlg.SetDay(day);
//     if (dlg.DoModal() == IDREGISTERNUMBER) ...   // or ShowSavedDayList(day)
//
// The rows are exactly the sets the list last read (row i = record i); every change checks
// that the file still holds them, writes the day file once, recounts the day and lists
// the day anew, also after a failure.
#include <vector>

#include "base/DialogResults.h"
#include "controls/CKRC_ColorDialog.h"
#include "store/CalendarDate.h"
#include "store/UserRecords.h"

class CKRC_ColorListCtrl;
class CKRC_ColorButton;
class QComboBox;

constexpr UINT IDD_DETAILVIEW_USERNUMBER = 113;
constexpr UINT IDR_DETAILVIEW_USERNUMBER_MENU = 157;
constexpr UINT IDC_USERNUMBER_LIST = 1039;
constexpr UINT ID_USERNUMBER_CLOSE = 32797;
constexpr UINT ID_USERNUMBER_REGISTER = 32801;
constexpr UINT ID_USERNUMBER_STATE = 32802;
constexpr UINT ID_USERNUMBER_DELETE = 32803;
constexpr UINT ID_USERNUMBER_DETAILS = 32805;

constexpr UINT IDD_DETAILVIEW_UPDATESTATUS = 114;
constexpr UINT IDC_UPDATESTATUS_COMBO = 1040;
constexpr UINT IDC_UPDATESTATUS_OK = 1041;
constexpr UINT IDC_UPDATESTATUS_CANCEL = 1042;

class CDetailViewUserNumberDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CDetailViewUserNumberDlg(QWidget* parent = nullptr);
    void SetDay(const CalendarDate& day) { m_day = day; }
    const CalendarDate& GetDay() const { return m_day; }

    BOOL OnInitDialog() override;
    // Lays the controls out from the client size (also after the screen is turned).
    void OnSize(int cx, int cy) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;

    CKRC_ColorListCtrl* List() const { return m_list; }
    // Reads the day file again and lists it.
    void Fill();

private:
    std::vector<int> TickedRows() const;
    void Delete();
    void ChangeState();
    void Details();

    CalendarDate m_day;
    CKRC_ColorListCtrl* m_list = nullptr;
    std::vector<UserNumberRecord> m_listed;  // what the rows show, row i = element i
    bool m_readFailed = false;
};

// The pop-up in which the user picks the new draw state: "미사용" or "추첨대기".
class CDetailViewUpdateStatusDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CDetailViewUpdateStatusDlg(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
    // 1 for "추첨대기", 0 for "미사용"; valid after OK.
    int GetAwaiting() const { return m_awaiting; }

private:
    int m_awaiting = 0;
    QComboBox* m_combo = nullptr;
};

// Opens the day list for `day` modally; IDREGISTERNUMBER when the user chose "번호등록".
int ShowSavedDayList(const CalendarDate& day);
