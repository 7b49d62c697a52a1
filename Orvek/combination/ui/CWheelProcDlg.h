#pragma once
// The progress pop-up of the wheel job: what the builder has reached ("휠 조합중... 15게임
// (처음 18게임)"), the time, and a cancel button that ends the search with the smallest
// wheel so far. OK when there is a wheel to show.
//
//     CWheelProcDlg dlg(this);
//     dlg.Job().SetRequest(request);    // the request's history stays the caller's
//     if (dlg.DoModal() == IDOK) ...    // dlg.Job().Outcome()
#include <memory>

#include "combination/WheelJob.h"
#include "controls/CKRC_JobProgressDlg.h"

constexpr UINT IDD_WHEEL_PROC = 244;
constexpr UINT IDC_WHEEL_PROC_STATUS = 2440;
constexpr UINT IDC_WHEEL_PROC_DETAIL = 2441;
constexpr UINT IDC_WHEEL_PROC_CANCEL = 2442;

class CWheelProcDlg : public CKRC_JobProgressDlg {
    Q_OBJECT
public:
    explicit CWheelProcDlg(QWidget* parent = nullptr);
    WheelJob& Job() { return m_job; }

protected:
    void CreateJobControls() override;

private:
    CWheelProcDlg(QWidget* parent, std::unique_ptr<WheelJob> job);
    WheelJob& m_job;  // owned by the pop-up, which outlives its worker
};
