#pragma once
// The progress pop-up of the wheel builder: what the builder has reached ("휠 조합중... 15게임")
// and a cancel button. The build, the proof and the past value run on a worker; the pop-up
// ends when the worker has ended: OK with a wheel, cancel when stopped before the start
// was built.
//
//     CWheelProcDlg dlg(this);
//     dlg.SetRequest(request);          // the request's history stays the caller's
//     if (dlg.DoModal() == IDOK) ...    // dlg.Outcome()
#include <mutex>
#include <string>
#include <thread>

#include "combination/WheelReport.h"
#include "controls/CKRC_ColorDialog.h"

class CKRC_ColorButton;

constexpr UINT IDD_WHEEL_PROC = 244;
constexpr UINT IDC_WHEEL_PROC_STATUS = 2440;
constexpr UINT IDC_WHEEL_PROC_DETAIL = 2441;
constexpr UINT IDC_WHEEL_PROC_CANCEL = 2442;

// "휠 조합중... 15게임 (처음 18게임)" / "경과 3초 / 60초".
std::u16string WheelProgressText(const WheelBuildStatus& status);
std::u16string WheelProgressDetail(const WheelBuildStatus& status);

class CWheelProcDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CWheelProcDlg(QWidget* parent = nullptr);
    ~CWheelProcDlg() override;

    void SetRequest(const WheelBuildRequest& request) { m_request = request; }
    const WheelOutcome& Outcome() const { return m_outcome; }
    // Any thread: asks the builder to stop; it ends with the smallest wheel so far.
    void RequestStop() { m_stop.Set(); }

    BOOL OnInitDialog() override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
    LRESULT OnMessage(const platform::ui::Message& message) override;
    void OnCancel() override;

private:
    WheelBuildRequest m_request;
    WheelOutcome m_outcome;
    StopFlag m_stop;
    std::thread m_worker;
    std::mutex m_mutex;
    WheelBuildStatus m_status;  // the worker's latest, under m_mutex
    bool m_statusPosted = false;
    CKRC_ColorButton* m_cancel = nullptr;
};
