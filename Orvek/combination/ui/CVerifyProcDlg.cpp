/*
 * Fits the shared job pop-up to a verification job: it creates the labels and the cancel button
 * and ties them to the job's two text lines. m_job refers to the same job the base class runs,
 * whether the dialog owns it or the caller does. A caller's job counts as having its filter
 * switches already, while the dialog's own job reads them from the settings unless
 * SetFilterSwitches was called.
 */
#include "combination/ui/CVerifyProcDlg.h"

#include <QLabel>

#include "controls/CKRC_ColorButton.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

namespace {
std::chrono::milliseconds g_testTimeLimit{0};

// The texts are taken at most this often: faster than the eye, and a worker that only
// formats a text once the last one was taken then spends next to nothing on them.
constexpr std::chrono::milliseconds kTextInterval{40};
}  // namespace

// The job is created as an argument because the base class needs its address before any member of
// this class exists.
CVerifyProcDlg::CVerifyProcDlg(QWidget* parent) : CVerifyProcDlg(parent, std::make_unique<VerifyJob>()) {}

CVerifyProcDlg::CVerifyProcDlg(VerifyJob* job, QWidget* parent)
    : CKRC_JobProgressDlg(IDD_VERIFYPROC, job, parent), m_job(*job), m_switchesGiven(true) {
    SetProgressPopupLook(127, 38);
}

// The base class and m_job take the job's address before OwnJob receives the pointer. Moving a
// unique_ptr does not move the job, so both stay valid.
CVerifyProcDlg::CVerifyProcDlg(QWidget* parent, std::unique_ptr<VerifyJob> job)
    : CKRC_JobProgressDlg(IDD_VERIFYPROC, job.get(), parent), m_job(*job) {
    OwnJob(std::move(job));
    SetProgressPopupLook(127, 38);
}

void CVerifyProcDlg::SetTimeLimitForTests(std::chrono::milliseconds limit) { g_testTimeLimit = limit; }

// Zero, the starting value, means no override.
std::chrono::milliseconds CVerifyProcDlg::TimeLimit() {
    return g_testTimeLimit.count() > 0 ? g_testTimeLimit : kVerifyTimeLimit;
}

bool CVerifyProcDlg::LoadHistory() { return m_job.LoadHistory() && HasHistory(); }

void CVerifyProcDlg::CreateJobControls() {
    auto* status = CreateControl<QLabel>(IDC_VERIFY_STATUS, DialogUnits(5, 7, 114, 11));
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CreateControl<QLabel>(IDC_VERIFY_OPTION_CAPTION, DialogUnits(5, 23, 38, 8))->setText(QStringLiteral("검증옵션 :"));
    CreateControl<QLabel>(IDC_VERIFY_OPTION, DialogUnits(44, 23, 49, 8));
    auto* cancel = CreateControl<CKRC_ColorButton>(IDC_VERIFY_CANCEL, DialogUnits(95, 18, 29, 17));
    cancel->setText(QStringLiteral("취소"));
    kit::BlueButton(cancel, font());
    CenterWindow();

    if (!m_switchesGiven) m_job.ReadFilterSwitches();
    SetDlgItemText(IDC_VERIFY_STATUS, u"초기화 진행중...");
    SetDlgItemText(IDC_VERIFY_OPTION, u"");
    ShowTextLine(kVerifyStatusLine, IDC_VERIFY_STATUS);
    ShowTextLine(kVerifyOptionLine, IDC_VERIFY_OPTION);
    SetStopButton(cancel);
    SetTimeLimit(TimeLimit());
    SetTextInterval(kTextInterval);
}

// DoModal's result is dropped: the caller keeps the job and has to read the outcome from it.
void VerifyOnScreen::RunJob(VerifyJob& job) {
    CVerifyProcDlg dlg(&job, m_parent);
    dlg.DoModal();
    dlg.FinishJob();
}
