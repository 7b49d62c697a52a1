#pragma once
// The small progress pop-up of the fetch (template 105): the status line, a bar over three
// steps per round and "취소". It runs the update worker for rounds first + 1 .. last and
// ends when the worker has ended: OK when every round was fetched, cancel on a failure or
// a stop (the fetched rounds are then thrown away).
//
//     CUpdateProcDlg dlg(device, newest, this);
//     if (dlg.DoModal() == IDOK) ... UpdateAfterFetch(...)
#include "controls/CKRC_ColorDialog.h"
#include "update/LottoDataUpdater.h"

class CKRC_ColorButton;
class CKRC_ColorProgressCtrl;

constexpr UINT IDD_UPDATEPROC = 105;
constexpr UINT IDC_UPDATEPROC_CANCEL = 1000;
constexpr UINT IDC_UPDATEPROC_PROGRESS = 1001;
constexpr UINT IDC_UPDATEPROC_STATUS = 1010;
constexpr UINT IDB_UPDATEPROC_BAR = 131;

class CUpdateProcDlg : public CKRC_ColorDialog, private IUpdateNoticeSink {
    Q_OBJECT
public:
    CUpdateProcDlg(int first, int last, QWidget* parent = nullptr);
    ~CUpdateProcDlg() override;

    BOOL OnInitDialog() override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
    LRESULT OnMessage(const platform::ui::Message& message) override;
    void OnCancel() override;

    CKRC_ColorProgressCtrl* Progress() const { return m_progress; }

private:
    // Worker thread: every notice becomes a posted message with its own copy of the text.
    void PostNotice(UpdateNotice notice, const std::u16string& text) override;

    int m_first;
    int m_last;
    UpdateWorkerThread m_worker;
    platform::ui::WindowHandle m_handle;
    CKRC_ColorProgressCtrl* m_progress = nullptr;
    CKRC_ColorButton* m_cancel = nullptr;
    bool m_ended = false;
};
