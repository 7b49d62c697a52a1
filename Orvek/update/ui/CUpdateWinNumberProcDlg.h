#pragma once
// The pop-up of the winning check (template 126): the day being searched and "당첨번호
// 확인중...". It runs the given job and ends once the job's worker has ended: OK when the
// check is done, cancel when it failed or was stopped.
//
//     WinningCheckJob job;  job.SetRounds(first, last);
//     CUpdateWinNumberProcDlg dlg(&job, this);
//     if (dlg.DoModal() == IDOK) ... job.Results()
#include "controls/CKRC_ColorDialog.h"
#include "update/WinningCheck.h"

class CKRC_ColorButton;

constexpr UINT IDD_WINNUMBERPROC = 126;
constexpr UINT IDC_WINNUMBERPROC_STATUS = 1102;
constexpr UINT IDC_WINNUMBERPROC_DATE = 1103;
constexpr UINT IDC_WINNUMBERPROC_STOP = 1104;

class CUpdateWinNumberProcDlg : public CKRC_ColorDialog, private WinCheckSink {
    Q_OBJECT
public:
    // The job stays the caller's and must outlive the dialog.
    explicit CUpdateWinNumberProcDlg(WinningCheckJob* job, QWidget* parent = nullptr);
    ~CUpdateWinNumberProcDlg() override;

    BOOL OnInitDialog() override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
    LRESULT OnMessage(const platform::ui::Message& message) override;
    void OnCancel() override;

private:
    // Worker thread: only posted messages, never a widget.
    void OnDayText(std::u16string_view text) override;
    void OnCheckEnd(WinCheckEnd end) override;

    WinningCheckJob* m_job;
    platform::ui::WindowHandle m_handle;
    bool m_ended = false;
};
