#pragma once
// The small progress pop-up around one verification job (template 111): the set under
// test, the filter being applied and a cancel button. It ends when the job ends: OK when
// the job finished, cancel when it failed, was stopped or ran out of time (60 s).
//
//     CVerifyProcDlg dlg(this);
//     dlg.SetNumberSet(&set);  dlg.SetMode(kVerifyModeGenerate);
//     if (!dlg.LoadHistory()) ...          // never run without a history record
//     if (dlg.DoModal() == IDOK) ...       // dlg.Results(), the set
//     dlg.TimedOut()
//
// The dialog returns from DoModal only after its worker has ended, and keeps serving its
// messages while it waits for it.
#include <chrono>
#include <string>
#include <thread>

#include "combination/VerifyJob.h"
#include "controls/CKRC_ColorDialog.h"

class CKRC_ColorButton;

constexpr UINT IDD_VERIFYPROC = 111;
constexpr UINT IDC_VERIFY_CANCEL = 1034;
constexpr UINT IDC_VERIFY_STATUS = 1035;
constexpr UINT IDC_VERIFY_OPTION = 1036;
constexpr UINT IDC_VERIFY_OPTION_CAPTION = 1037;

class CVerifyProcDlg : public CKRC_ColorDialog, private VerifyNoticeSink {
    Q_OBJECT
public:
    explicit CVerifyProcDlg(QWidget* parent = nullptr);
    ~CVerifyProcDlg() override;

    void SetNumberSet(NumberArray* set) { m_job.SetNumberSet(set); }
    void SetMode(DWORD mode) { m_job.SetMode(mode); }
    // The filters to apply, as the caller shows them; without this call the dialog reads
    // the switches from the settings when it starts.
    void SetFilterSwitches(const FilterSwitches& switches) {
        m_job.SetFilterSwitches(switches);
        m_switchesGiven = true;
    }
    // Loads the draw history; false when it cannot be read or holds no record, and the
    // dialog must then not be run.
    bool LoadHistory();
    bool HasHistory() const { return !m_job.History().empty(); }

    const NumberArray& Results() const { return m_job.Results(); }
    bool TimedOut() const { return m_job.TimedOut(); }
    VerifyJob& Job() { return m_job; }

    // Tests shorten the time limit; the program always uses kVerifyTimeLimit.
    static void SetTimeLimitForTests(std::chrono::milliseconds limit);
    static std::chrono::milliseconds TimeLimit();

    BOOL OnInitDialog() override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
    LRESULT OnMessage(const platform::ui::Message& message) override;
    void OnTimer(UINT id) override;
    void OnCancel() override;

private:
    // Worker thread: texts go through the mailboxes, at most one repaint message pending.
    void OnStatusText(std::u16string_view text) override;
    void OnOptionText(int filter, std::u16string_view name) override;
    // A new status line only once the last one has been shown.
    bool WantsTexts() override { return m_statusBox.Taken(); }
    void OnJobEnd(VerifyJobEnd end) override;
    void EndAfterWorker(int result);
    void TakeTexts();

    VerifyJob m_job;
    VerifyTextMailbox m_statusBox;
    VerifyTextMailbox m_optionBox;
    platform::ui::WindowHandle m_handle;  // for the worker; empty while no window exists
    CKRC_ColorButton* m_cancel = nullptr;
    std::thread m_waiter;  // waits for the worker after the end message
    int m_pendingResult = 0;
    bool m_ending = false;
    std::chrono::steady_clock::time_point m_lastTake{};
    bool m_textTimer = false;
    bool m_switchesGiven = false;
};
