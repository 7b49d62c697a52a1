#pragma once
// The pop-up of the winning check (template 126): the day being searched and "당첨번호
// 확인중...". It runs the given job and ends once the job's worker has ended: OK when the
// check is done, cancel when it failed or was stopped.
//
//     WinningCheckJob job;  job.SetRounds(first, last);
//     CUpdateWinNumberProcDlg dlg(&job, this);
//     if (dlg.DoModal() == IDOK) ... job.Results()
#include "controls/CKRC_JobProgressDlg.h"
#include "update/WinningCheck.h"

constexpr UINT IDD_WINNUMBERPROC = 126;
constexpr UINT IDC_WINNUMBERPROC_STATUS = 1102;
constexpr UINT IDC_WINNUMBERPROC_DATE = 1103;
constexpr UINT IDC_WINNUMBERPROC_STOP = 1104;

class CUpdateWinNumberProcDlg : public CKRC_JobProgressDlg {
    Q_OBJECT
public:
    // The job stays the caller's and must outlive the dialog.
    explicit CUpdateWinNumberProcDlg(WinningCheckJob* job, QWidget* parent = nullptr);

private:
    void CreateJobControls() override;
};
