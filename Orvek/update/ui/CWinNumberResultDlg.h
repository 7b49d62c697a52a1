#pragma once
// The sets the winning check compared (template 127, "당첨결과 확인"): numbers and draw
// state, with tick boxes; "상세보기" opens the saved-set details of the one ticked set.
//
//     CWinNumberResultDlg dlg(job.Results(), this);  dlg.DoModal();
#include <string>
#include <vector>

#include "controls/CKRC_ColorDialog.h"
#include "store/UserRecords.h"

class CKRC_ColorListCtrl;

constexpr UINT IDD_WINNUMBERRESULT = 127;
constexpr UINT IDR_WINNUMBERRESULT_MENU = 164;
constexpr UINT IDC_WINNUMBERRESULT_LIST = 1105;
constexpr UINT ID_WINNUMBERRESULT_CLOSE = 32840;
constexpr UINT ID_WINNUMBERRESULT_DETAILS = 32841;

// The question before the list names the rounds the checked sets were compared with:
// "1238회차 당첨결과를 바로 확인하시겠습니까?", or "1237~1238회차 ..." over several weeks.
std::u16string WinningResultQuestion(const std::vector<UserNumberRecord>& results);

class CWinNumberResultDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    // The list is the caller's and must outlive the dialog.
    explicit CWinNumberResultDlg(const std::vector<UserNumberRecord>& results, QWidget* parent = nullptr);

    BOOL OnInitDialog() override;
    // Lays the controls out from the client size (also after the screen is turned).
    void OnSize(int cx, int cy) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;

    CKRC_ColorListCtrl* List() const { return m_list; }

private:
    void Details();

    const std::vector<UserNumberRecord>& m_results;
    CKRC_ColorListCtrl* m_list = nullptr;
};
