/*
 * Shows the winning check while its job runs on a worker thread. The sink methods run on that
 * thread and only post to m_handle; OnMessage picks the messages up on the dialog's side, updates
 * the day line and closes the pop-up on the first end message. Stop requests just set the job's
 * flag, so the dialog stays open until the worker answers.
 */
#include "update/ui/CUpdateWinNumberProcDlg.h"

#include <QLabel>

#include "controls/CKRC_ColorButton.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

namespace {

// The day line, posted by the worker with its own copy of the text.
constexpr UINT WM_WINCHECK_DAY = WM_USER + 1105;

}  // namespace

CUpdateWinNumberProcDlg::CUpdateWinNumberProcDlg(WinningCheckJob* job, QWidget* parent)
    : CKRC_ColorDialog(IDD_WINNUMBERPROC, parent), m_job(job) {
    SetProgressPopupLook(127, 38);
}

CUpdateWinNumberProcDlg::~CUpdateWinNumberProcDlg() {
    // The worker calls back into this object, so it has to be joined before the members go away.
    m_job->RequestStop();
    m_job->Wait();
}

BOOL CUpdateWinNumberProcDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    m_ended = false;
    auto* date = CreateControl<QLabel>(IDC_WINNUMBERPROC_DATE, DialogUnits(5, 6, 117, 10));
    date->setFont(font());
    auto* status = CreateControl<QLabel>(IDC_WINNUMBERPROC_STATUS, DialogUnits(5, 21, 117, 10));
    status->setFont(font());
    // The stop button is there for the handler but stays hidden: a check takes moments.
    auto* stop = CreateControl<CKRC_ColorButton>(IDC_WINNUMBERPROC_STOP, DialogUnits(95, 19, 27, 15));
    stop->setText(QStringLiteral("중지"));
    stop->hide();
    CenterWindow();
    SetDlgItemText(IDC_WINNUMBERPROC_DATE, u"");
    SetDlgItemText(IDC_WINNUMBERPROC_STATUS, u"당첨번호 확인중...");
    // Set before Start, because the worker may post its first day line right away.
    m_handle = GetHandle();
    // Start refuses while an earlier run has not been waited for; posting the failure ends the
    // dialog through the usual path in OnMessage.
    if (!m_job->Start(this)) PostMessage(WM_WINCHECK_FAILED);
    return TRUE;
}

void CUpdateWinNumberProcDlg::OnCommand(UINT id, Notify code) {
    if (id == IDC_WINNUMBERPROC_STOP) {
        m_job->RequestStop();
        return;
    }
    CKRC_ColorDialog::OnCommand(id, code);
}

void CUpdateWinNumberProcDlg::OnCancel() {
    // The base handler is not called, so closing waits for the end message.
    if (!m_ended) m_job->RequestStop();
}

void CUpdateWinNumberProcDlg::OnDayText(std::u16string_view text) {
    // The view refers to a temporary of the worker that is gone once this call returns, hence the
    // copy.
    platform::ui::PostMessage(m_handle, WM_WINCHECK_DAY, 0, 0, std::u16string(text));
}

void CUpdateWinNumberProcDlg::OnCheckEnd(WinCheckEnd end) {
    platform::ui::PostMessage(m_handle, WinCheckEndMessage(end));
}

LRESULT CUpdateWinNumberProcDlg::OnMessage(const Message& message) {
    switch (message.message) {
    case WM_WINCHECK_DAY: SetDlgItemText(IDC_WINNUMBERPROC_DATE, message.text); return 0;
    case WM_WINCHECK_DONE:
    case WM_WINCHECK_FAILED:
    case WM_WINCHECK_STOP:
        if (m_ended) return 0;
        m_ended = true;
        // The end is the worker's last act: waiting for it takes no time.
        m_job->Wait();
        // Failure and stop both give IDCANCEL; the job's End() tells them apart.
        EndDialog(message.message == WM_WINCHECK_DONE ? IDOK : IDCANCEL);
        return 0;
    default: return 0;
    }
}
