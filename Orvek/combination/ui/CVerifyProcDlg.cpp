#include "combination/ui/CVerifyProcDlg.h"

#include <QLabel>
#include <algorithm>

#include "base/Globals.h"
#include "controls/CKRC_ColorButton.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

namespace {
// Private messages beyond the job's three: new texts to show, and the worker has ended.
constexpr UINT WM_VERIFY_TEXTS = WM_USER + 105;
constexpr UINT WM_VERIFY_WORKER_ENDED = WM_USER + 106;

std::chrono::milliseconds g_testTimeLimit{0};

// The texts are taken at most this often: faster than the eye, and a worker that only
// formats a text once the last one was taken then spends next to nothing on them.
constexpr UINT kTextTimerId = 2;
constexpr std::chrono::milliseconds kTextInterval{40};
}  // namespace

CVerifyProcDlg::CVerifyProcDlg(QWidget* parent) : CKRC_ColorDialog(IDD_VERIFYPROC, parent) {
    SetProgressPopupLook(127, 38);
}

CVerifyProcDlg::~CVerifyProcDlg() {
    // The worker reports through this object's mailboxes and handle: stop it and wait for
    // it here, while they still exist, not only in the job's own destructor.
    m_job.RequestStop(false);
    m_job.Wait();
    if (m_waiter.joinable()) m_waiter.join();
}

void CVerifyProcDlg::SetTimeLimitForTests(std::chrono::milliseconds limit) { g_testTimeLimit = limit; }

std::chrono::milliseconds CVerifyProcDlg::TimeLimit() {
    return g_testTimeLimit.count() > 0 ? g_testTimeLimit : kVerifyTimeLimit;
}

bool CVerifyProcDlg::LoadHistory() { return m_job.LoadHistory() && HasHistory(); }

BOOL CVerifyProcDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    m_ending = false;
    m_pendingResult = 0;
    m_textTimer = false;
    m_lastTake = {};

    auto* status = CreateControl<QLabel>(IDC_VERIFY_STATUS, DialogUnits(5, 7, 114, 11));
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CreateControl<QLabel>(IDC_VERIFY_OPTION_CAPTION, DialogUnits(5, 23, 38, 8))->setText(QStringLiteral("검증옵션 :"));
    CreateControl<QLabel>(IDC_VERIFY_OPTION, DialogUnits(44, 23, 49, 8));
    m_cancel = CreateControl<CKRC_ColorButton>(IDC_VERIFY_CANCEL, DialogUnits(95, 18, 29, 17));
    m_cancel->setText(QStringLiteral("취소"));
    kit::BlueButton(m_cancel, font());
    CenterWindow();

    if (!m_switchesGiven) m_job.ReadFilterSwitches();
    SetDlgItemText(IDC_VERIFY_STATUS, u"초기화 진행중...");
    SetDlgItemText(IDC_VERIFY_OPTION, u"");

    m_handle = GetHandle();
    SetTimer(kVerifyTimerId, static_cast<UINT>(TimeLimit().count()));
    if (!m_job.Start(this)) {
        // Without a history or a set there is nothing to run; end as a failed job (the
        // job logs its own ends, but this one never started).
        KillTimer(kVerifyTimerId);
        ORVEK_LOG(LOG_PROGRESS, u"번호검증처리가 비정상 종료되었습니다.\n");
        PostMessage(WM_VERIFY_FAILED);
    }
    return TRUE;
}

void CVerifyProcDlg::OnCommand(UINT id, Notify code) {
    if (id == IDC_VERIFY_CANCEL) {
        // The job posts the stop message itself once it has been ended.
        m_job.RequestStop(false);
        return;
    }
    CKRC_ColorDialog::OnCommand(id, code);
}

void CVerifyProcDlg::OnCancel() {
    // Closing the pop-up any other way is a user stop too; the dialog still ends through
    // the stop message, after its worker.
    if (!m_ending) m_job.RequestStop(false);
}

void CVerifyProcDlg::TakeTexts() {
    m_lastTake = std::chrono::steady_clock::now();
    std::u16string text;
    if (m_statusBox.Take(&text)) SetDlgItemText(IDC_VERIFY_STATUS, text);
    if (m_optionBox.Take(&text)) SetDlgItemText(IDC_VERIFY_OPTION, text);
}

void CVerifyProcDlg::OnTimer(UINT id) {
    if (id == kTextTimerId) {
        KillTimer(kTextTimerId);
        m_textTimer = false;
        TakeTexts();
        return;
    }
    if (id != kVerifyTimerId) return;
    KillTimer(kVerifyTimerId);
    m_job.RequestStop(true);
}

LRESULT CVerifyProcDlg::OnMessage(const Message& message) {
    switch (message.message) {
    case WM_VERIFY_TEXTS: {
        const auto now = std::chrono::steady_clock::now();
        if (!m_ending && now - m_lastTake < kTextInterval) {
            // Taken on the timer instead; until then the worker leaves the boxes alone.
            if (!m_textTimer) {
                m_textTimer = true;
                const auto wait =
                    std::chrono::duration_cast<std::chrono::milliseconds>(kTextInterval - (now - m_lastTake));
                SetTimer(kTextTimerId, static_cast<UINT>(std::max<long long>(1, wait.count())));
            }
            return 0;
        }
        TakeTexts();
        return 0;
    }
    case WM_VERIFY_DONE: EndAfterWorker(IDOK); return 0;
    case WM_VERIFY_FAILED:
    case WM_VERIFY_STOP: EndAfterWorker(IDCANCEL); return 0;
    case WM_VERIFY_WORKER_ENDED:
        if (m_waiter.joinable()) m_waiter.join();
        m_handle = WindowHandle();
        EndDialog(m_pendingResult);
        return 0;
    default: return 0;
    }
}

void CVerifyProcDlg::EndAfterWorker(int result) {
    if (m_ending) return;  // exactly one end
    m_ending = true;
    m_pendingResult = result;
    KillTimer(kVerifyTimerId);
    // The last texts are shown as the dialog ends.
    if (m_textTimer) {
        KillTimer(kTextTimerId);
        m_textTimer = false;
    }
    TakeTexts();
    m_job.Stop().Set();
    m_cancel->setEnabled(false);
    // The worker may still be finishing its candidate; wait for it off the UI thread so
    // the dialog keeps serving the texts it posts, and end once it is gone.
    WindowHandle self = GetHandle();
    m_waiter = std::thread([this, self] {
        m_job.Wait();
        platform::ui::PostMessage(self, WM_VERIFY_WORKER_ENDED);
    });
}

void CVerifyProcDlg::OnStatusText(std::u16string_view text) {
    if (m_statusBox.Put(text)) platform::ui::PostMessage(m_handle, WM_VERIFY_TEXTS);
}

void CVerifyProcDlg::OnOptionText(int, std::u16string_view name) {
    if (m_optionBox.Put(name)) platform::ui::PostMessage(m_handle, WM_VERIFY_TEXTS);
}

void CVerifyProcDlg::OnJobEnd(VerifyJobEnd end) { platform::ui::PostMessage(m_handle, VerifyEndMessage(end)); }
