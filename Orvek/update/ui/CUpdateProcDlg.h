#pragma once
// The small progress pop-up of the fetch (template 105): the status line, a bar over three
// steps per round and "취소". It runs an update fetch job and ends when the job's worker
// has ended: OK when every round was fetched, cancel on a failure or a stop (the fetched
// rounds are then thrown away by the job).
//
//     UpdateFetchJob fetch(source, device, newest);
//     CUpdateProcDlg dlg(&fetch, this);
//     if (dlg.DoModal() == IDOK) ...
#include "controls/CKRC_JobProgressDlg.h"
#include "update/LottoDataUpdater.h"

class CKRC_ColorProgressCtrl;

constexpr UINT IDD_UPDATEPROC = 105;
constexpr UINT IDC_UPDATEPROC_CANCEL = 1000;
constexpr UINT IDC_UPDATEPROC_PROGRESS = 1001;
constexpr UINT IDC_UPDATEPROC_STATUS = 1010;
constexpr UINT IDB_UPDATEPROC_BAR = 131;

class CUpdateProcDlg : public CKRC_JobProgressDlg {
    Q_OBJECT
public:
    // The job stays the caller's and must outlive the pop-up.
    explicit CUpdateProcDlg(UpdateFetchJob* fetch, QWidget* parent = nullptr);

    CKRC_ColorProgressCtrl* Progress() const { return m_progress; }

private:
    void CreateJobControls() override;

    int m_steps;
    CKRC_ColorProgressCtrl* m_progress = nullptr;
};
