#include "controls/CKRC_JobProgressDlg.h"

#include <algorithm>

#include "controls/CKRC_ColorButton.h"
#include "controls/CKRC_ColorProgressCtrl.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

namespace {
// The pop-up's own messages: new texts, a step, the job's end, the worker has ended.
constexpr UINT WM_JOB_TEXTS = WM_USER + 3001;
constexpr UINT WM_JOB_STEP = WM_USER + 3002;
constexpr UINT WM_JOB_END = WM_USER + 3003;
constexpr UINT WM_JOB_WORKER_ENDED = WM_USER + 3004;

constexpr UINT kTimeLimitTimerId = kJobTimeLimitTimerId;
constexpr UINT kTextTimerId = 2;
}  // namespace

bool JobTextMailbox::Put(std::u16string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    text_.assign(text);
    return !changed_.exchange(true, std::memory_order_acq_rel);
}

bool JobTextMailbox::Take(std::u16string* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!changed_) return false;
    *out = text_;
    changed_.store(false, std::memory_order_release);
    return true;
}

CKRC_JobProgressDlg::CKRC_JobProgressDlg(UINT templateId, Job* job, QWidget* parent)
    : CKRC_ColorDialog(templateId, parent), m_job(job) {}

CKRC_JobProgressDlg::~CKRC_JobProgressDlg() {
    // The worker reports to this object: it must have ended while the object is whole.
    FinishJob();
}

void CKRC_JobProgressDlg::FinishJob() {
    m_job->RequestStop();
    if (m_waiter.joinable()) m_waiter.join();  // it joins the worker itself
    m_job->Join();
}

void CKRC_JobProgressDlg::OwnJob(std::unique_ptr<Job> job) {
    m_job = job.get();
    m_owned = std::move(job);
}

void CKRC_JobProgressDlg::ShowTextLine(int line, UINT controlId) {
    if (line < 0) return;
    while (static_cast<int>(m_lines.size()) <= line) m_lines.push_back(std::make_unique<Line>());
    m_lines[static_cast<std::size_t>(line)]->controlId = controlId;
}

BOOL CKRC_JobProgressDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    m_ending = false;
    m_stopping = false;
    m_textTimer = false;
    m_lastTake = {};
    CreateJobControls();
    m_handle = GetHandle();
    if (m_timeLimit.count() > 0) SetTimer(kTimeLimitTimerId, static_cast<UINT>(m_timeLimit.count()));
    if (!m_job->Start(this)) {
        // Nothing to run: the pop-up ends as after a failed job.
        m_job->ReportRefusedStart();
        PostMessage(WM_JOB_END);
    }
    return TRUE;
}

void CKRC_JobProgressDlg::OnCommand(UINT id, Notify code) {
    if (m_stop && id != 0 && id == GetDlgCtrlID(m_stop)) {
        StopJob();
        return;
    }
    CKRC_ColorDialog::OnCommand(id, code);
}

void CKRC_JobProgressDlg::OnCancel() {
    // Closing the pop-up any other way stops the job too; it still ends through the end.
    if (!m_ending) StopJob();
}

void CKRC_JobProgressDlg::StopJob() {
    m_job->RequestStop();
    if (m_stopping || m_ending) return;
    m_stopping = true;
    // Said at once: the job may still take a moment to end.
    if (!m_stoppingText.empty() && !m_lines.empty() && m_lines[0]->controlId)
        SetDlgItemText(m_lines[0]->controlId, m_stoppingText);
}

void CKRC_JobProgressDlg::TakeTexts() {
    m_lastTake = std::chrono::steady_clock::now();
    std::u16string text;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const auto& line = m_lines[i];
        // Once stopping is said, the job's status line no longer replaces it.
        const bool kept = i == 0 && m_stopping && !m_stoppingText.empty();
        if (line->box.Take(&text) && line->controlId && !kept) SetDlgItemText(line->controlId, text);
    }
}

void CKRC_JobProgressDlg::OnTimer(UINT id) {
    if (id == kTextTimerId) {
        KillTimer(kTextTimerId);
        m_textTimer = false;
        TakeTexts();
        return;
    }
    if (id != kTimeLimitTimerId) return;
    KillTimer(kTimeLimitTimerId);
    m_job->OnTimeLimit();
}

LRESULT CKRC_JobProgressDlg::OnMessage(const Message& message) {
    switch (message.message) {
    case WM_JOB_TEXTS: {
        if (m_ending) return 0;
        const auto now = std::chrono::steady_clock::now();
        if (m_textInterval.count() > 0 && now - m_lastTake < m_textInterval) {
            // Taken on the timer instead; until then the worker leaves the boxes alone.
            if (!m_textTimer) {
                m_textTimer = true;
                const auto wait =
                    std::chrono::duration_cast<std::chrono::milliseconds>(m_textInterval - (now - m_lastTake));
                SetTimer(kTextTimerId, static_cast<UINT>(std::max<long long>(1, wait.count())));
            }
            return 0;
        }
        TakeTexts();
        return 0;
    }
    case WM_JOB_STEP:
        if (m_bar) m_bar->StepIt();
        return 0;
    case WM_JOB_END: EndAfterWorker(); return 0;
    case WM_JOB_WORKER_ENDED:
        if (m_waiter.joinable()) m_waiter.join();
        m_handle = WindowHandle();
        EndDialog(m_job->End() == JobEnd::Done ? IDOK : IDCANCEL);
        return 0;
    default: return 0;
    }
}

void CKRC_JobProgressDlg::EndAfterWorker() {
    if (m_ending) return;  // exactly one end
    m_ending = true;
    if (m_timeLimit.count() > 0) KillTimer(kTimeLimitTimerId);
    // The last texts are shown as the pop-up ends.
    if (m_textTimer) {
        KillTimer(kTextTimerId);
        m_textTimer = false;
    }
    TakeTexts();
    m_job->RequestStop();
    if (m_stop) m_stop->setEnabled(false);
    // The worker may still be finishing its step; wait for it off the UI thread so the
    // pop-up keeps serving what it posts, and end once it is gone.
    WindowHandle self = GetHandle();
    m_waiter = std::thread([this, self] {
        m_job->Join();
        platform::ui::PostMessage(self, WM_JOB_WORKER_ENDED);
    });
}

void CKRC_JobProgressDlg::OnJobText(int line, std::u16string_view text) {
    if (line < 0 || line >= static_cast<int>(m_lines.size())) return;
    if (m_lines[static_cast<std::size_t>(line)]->box.Put(text)) platform::ui::PostMessage(m_handle, WM_JOB_TEXTS);
}

void CKRC_JobProgressDlg::OnJobStep() {
    if (m_bar) platform::ui::PostMessage(m_handle, WM_JOB_STEP);
}

bool CKRC_JobProgressDlg::WantsJobText(int line) {
    // A new text only once the last one of its line has been shown.
    if (line < 0 || line >= static_cast<int>(m_lines.size())) return false;
    return m_lines[static_cast<std::size_t>(line)]->box.Taken();
}

void CKRC_JobProgressDlg::OnJobEnd(JobEnd) { platform::ui::PostMessage(m_handle, WM_JOB_END); }
