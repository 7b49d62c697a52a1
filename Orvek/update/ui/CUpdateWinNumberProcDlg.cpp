/*
 * Builds the winning check's pop-up: the base class gets the job, and CreateJobControls ties the
 * date label and stop button to it.
 */
#include "update/ui/CUpdateWinNumberProcDlg.h"

#include <QLabel>

#include "controls/CKRC_ColorButton.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

CUpdateWinNumberProcDlg::CUpdateWinNumberProcDlg(WinningCheckJob* job, QWidget* parent)
    : CKRC_JobProgressDlg(IDD_WINNUMBERPROC, job, parent) {
    SetProgressPopupLook(127, 38);
}

void CUpdateWinNumberProcDlg::CreateJobControls() {
    auto* date = CreateControl<QLabel>(IDC_WINNUMBERPROC_DATE, DialogUnits(5, 6, 117, 10));
    date->setFont(font());
    auto* status = CreateControl<QLabel>(IDC_WINNUMBERPROC_STATUS, DialogUnits(5, 21, 117, 10));
    status->setFont(font());
    // The stop button is there for the handler but stays hidden: a check takes moments.
    auto* stop = CreateControl<CKRC_ColorButton>(IDC_WINNUMBERPROC_STOP, DialogUnits(95, 19, 27, 15));
    stop->setText(QStringLiteral("중지"));
    // The button spans units 95 to 122, inside the status label's 5 to 122, so showing it would
    // cover the text.
    stop->hide();
    CenterWindow();
    SetDlgItemText(IDC_WINNUMBERPROC_DATE, u"");
    SetDlgItemText(IDC_WINNUMBERPROC_STATUS, u"당첨번호 확인중...");
    // The status text above is fixed; the date label is the one tied to a text line.
    ShowTextLine(0, IDC_WINNUMBERPROC_DATE);
    SetStopButton(stop);
}
