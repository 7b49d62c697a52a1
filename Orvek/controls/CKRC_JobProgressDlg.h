#pragma once
// The progress pop-up of the kit: it shows one job (base/Job.h) while it runs and ends once
// the job's worker has ended, OK after a normal end and cancel after a failure or a stop.
// A pop-up of a job derives from it, sets its look in its constructor and builds its
// controls in CreateJobControls; everything else is done here:
//
//   - the job starts as the pop-up opens (a refused start ends it as a failed job);
//   - the job's text lines go to the controls named by ShowTextLine, its steps move the
//     bar named by SetProgressBar (only the newest text of a line is ever pending);
//   - the stop button (SetStopButton), Escape and closing the pop-up stop the job, which
//     still ends the pop-up through its end; the button's stopping text, when given,
//     replaces text line 0 at once and the job's later texts of that line are not shown;
//     a time limit (SetTimeLimit) does what the job's OnTimeLimit does;
//   - on the job's end the last texts are shown, the stop button is disabled, and the
//     pop-up waits for the worker off the UI thread (it keeps serving its messages).
//
// The pop-up's destructor stops the job and waits for its worker, so a job it shows must
// outlive it (or be given to it with OwnJob).
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/Job.h"
#include "controls/CKRC_ColorDialog.h"

class CKRC_ColorButton;
class CKRC_ColorProgressCtrl;

// The pop-up's timer of the job's time limit.
constexpr UINT kJobTimeLimitTimerId = 1;

// Newest-text box between a worker and the UI thread: the worker overwrites, the UI takes
// the newest when it repaints. Put returns true when the UI should be woken (the first
// change since the last Take), so at most one repaint message is ever pending.
class JobTextMailbox {
public:
    bool Put(std::u16string_view text);
    // False when nothing changed since the last Take.
    bool Take(std::u16string* out);
    // True when the UI has taken the last text put (or none was put): a new one would be
    // shown. Lock-free, for the worker to ask before it formats a text.
    bool Taken() const { return !changed_.load(std::memory_order_acquire); }

private:
    std::mutex mutex_;
    std::u16string text_;
    std::atomic<bool> changed_{false};
};

class CKRC_JobProgressDlg : public CKRC_ColorDialog, private JobSink {
    Q_OBJECT
public:
    // `job` is shown; it stays the caller's (see OwnJob).
    CKRC_JobProgressDlg(UINT templateId, Job* job, QWidget* parent = nullptr);
    ~CKRC_JobProgressDlg() override;

    Job& ShownJob() { return *m_job; }
    // After DoModal: makes sure the worker has ended (it always has when the pop-up ended
    // by the job's end) before the job's results are read.
    void FinishJob();

    BOOL OnInitDialog() override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
    LRESULT OnMessage(const platform::ui::Message& message) override;
    void OnTimer(UINT id) override;
    void OnCancel() override;

protected:
    // The pop-up's controls and first texts, before the job starts.
    virtual void CreateJobControls() = 0;

    // The pop-up keeps the job and deletes it after its worker has ended.
    void OwnJob(std::unique_ptr<Job> job);
    // Text line `line` of the job is shown in control `controlId`.
    void ShowTextLine(int line, UINT controlId);
    void SetProgressBar(CKRC_ColorProgressCtrl* bar) { m_bar = bar; }
    void SetStopButton(CKRC_ColorButton* button, std::u16string stoppingText = {}) {
        m_stop = button;
        m_stoppingText = std::move(stoppingText);
    }
    // The job's time limit (0: none).
    void SetTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    // Texts are taken at most this often (0: as they come).
    void SetTextInterval(std::chrono::milliseconds interval) { m_textInterval = interval; }

private:
    void OnJobText(int line, std::u16string_view text) override;
    void OnJobStep() override;
    bool WantsJobText(int line) override;
    void OnJobEnd(JobEnd end) override;
    void TakeTexts();
    void StopJob();
    void EndAfterWorker();

    std::unique_ptr<Job> m_owned;
    Job* m_job;
    struct Line {
        UINT controlId;
        JobTextMailbox box;
    };
    std::vector<std::unique_ptr<Line>> m_lines;  // by text line
    CKRC_ColorProgressCtrl* m_bar = nullptr;
    CKRC_ColorButton* m_stop = nullptr;
    std::u16string m_stoppingText;
    bool m_stopping = false;  // the user asked for the stop
    std::chrono::milliseconds m_timeLimit{0};
    std::chrono::milliseconds m_textInterval{0};
    platform::ui::WindowHandle m_handle;  // for the worker; empty while no window exists
    std::thread m_waiter;                 // waits for the worker after the end
    bool m_ending = false;
    bool m_textTimer = false;
    std::chrono::steady_clock::time_point m_lastTake{};
};
