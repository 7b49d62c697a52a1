/*
 * Puts a status line, a detail line and a cancel button on the general job pop-up, and supplies
 * the wheel job that it runs.
 */
#include "combination/ui/CWheelProcDlg.h"

#include <QLabel>

#include "controls/CKRC_ColorButton.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

CWheelProcDlg::CWheelProcDlg(QWidget* parent) : CWheelProcDlg(parent, std::make_unique<WheelJob>()) {}

// The base and m_job take the job's address before OwnJob is given the pointer; moving a
// unique_ptr leaves the object where it is, so both stay valid.
CWheelProcDlg::CWheelProcDlg(QWidget* parent, std::unique_ptr<WheelJob> job)
    : CKRC_JobProgressDlg(IDD_WHEEL_PROC, job.get(), parent), m_job(*job) {
    OwnJob(std::move(job));
    SetProgressPopupLook(127, 38);
}

void CWheelProcDlg::CreateJobControls() {
    auto* status = CreateControl<QLabel>(IDC_WHEEL_PROC_STATUS, DialogUnits(5, 7, 88, 11));
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CreateControl<QLabel>(IDC_WHEEL_PROC_DETAIL, DialogUnits(5, 23, 88, 8));
    auto* cancel = CreateControl<CKRC_ColorButton>(IDC_WHEEL_PROC_CANCEL, DialogUnits(95, 18, 29, 17));
    cancel->setText(QStringLiteral("취소"));
    kit::BlueButton(cancel, font());
    CenterWindow();
    // A default status gives the line its text before the job has reported anything.
    SetDlgItemText(IDC_WHEEL_PROC_STATUS, WheelProgressText(WheelBuildStatus{}));
    SetDlgItemText(IDC_WHEEL_PROC_DETAIL, u"");
    ShowTextLine(0, IDC_WHEEL_PROC_STATUS);
    ShowTextLine(1, IDC_WHEEL_PROC_DETAIL);
    SetStopButton(cancel);
}
