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
#include <memory>

#include "combination/Verification.h"
#include "combination/VerifyJob.h"
#include "controls/CKRC_JobProgressDlg.h"

constexpr UINT IDD_VERIFYPROC = 111;
constexpr UINT IDC_VERIFY_CANCEL = 1034;
constexpr UINT IDC_VERIFY_STATUS = 1035;
constexpr UINT IDC_VERIFY_OPTION = 1036;
constexpr UINT IDC_VERIFY_OPTION_CAPTION = 1037;

// The pop-up's timer of the time limit.
constexpr UINT kVerifyTimerId = kJobTimeLimitTimerId;

class CVerifyProcDlg : public CKRC_JobProgressDlg {
    Q_OBJECT
public:
    // A pop-up with a job of its own, set up through the calls below.
    explicit CVerifyProcDlg(QWidget* parent = nullptr);
    // The pop-up of a job prepared by the verification procedure; it stays the caller's.
    explicit CVerifyProcDlg(VerifyJob* job, QWidget* parent = nullptr);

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

private:
    CVerifyProcDlg(QWidget* parent, std::unique_ptr<VerifyJob> job);
    void CreateJobControls() override;

    VerifyJob& m_job;
    bool m_switchesGiven = false;
};

// The verification procedure's front end on the screens: the job behind the pop-up.
class VerifyOnScreen : public VerifyFrontEnd {
public:
    explicit VerifyOnScreen(QWidget* parent) : m_parent(parent) {}
    void RunJob(VerifyJob& job) override;

private:
    QWidget* m_parent;
};
