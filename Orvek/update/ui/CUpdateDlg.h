#pragma once
// The update screen (template 104, "오르벡업데이트"): whether the chosen source offers new
// rounds, the choice of source and of the update method, and the menu command "업데이트",
// which runs the whole update (RunUpdateOnScreen). Opened from the home screen.
//
// The check runs as a job while the screen keeps taking taps: text 1003 reads "확인중…"
// until its answer arrives; a new check (another server) or closing the screen stops the
// one under way.
//
//     CUpdateDlg dlg(this);  dlg.DoModal();   // then the home screen redraws
#include <chrono>
#include <string>

#include "controls/CKRC_ColorDialog.h"
#include "update/UpdateSequence.h"

constexpr UINT IDD_UPDATE = 104;
constexpr UINT IDR_UPDATE_MENU = 133;
constexpr UINT IDC_UPDATE_INFO_CAPTION = 1002;
constexpr UINT IDC_UPDATE_INFO = 1003;
constexpr UINT IDC_UPDATE_OPTIONS = 1004;
constexpr UINT IDC_UPDATE_METHOD_CAPTION = 1005;
constexpr UINT IDC_UPDATE_SERVER_CAPTION = 1006;
constexpr UINT IDC_UPDATE_METHOD = 1007;
constexpr UINT IDC_UPDATE_SERVER = 1008;
constexpr UINT IDC_UPDATE_METHOD_TEXT = 1009;
constexpr UINT ID_UPDATE_CLOSE = 32842;
constexpr UINT ID_UPDATE_START = 32843;

// The description shown below the method ("UpdateMethod" 0 automatic, 1 manual).
std::u16string UpdateMethodDescription(DWORD method);

// What text 1003 reads while the check runs.
inline constexpr const char16_t* kUpdateCheckingText = u"확인중…";

class CUpdateDlg : public CKRC_ColorDialog, private JobSink {
    Q_OBJECT
public:
    explicit CUpdateDlg(QWidget* parent = nullptr);
    ~CUpdateDlg() override;

    BOOL OnInitDialog() override;
    void DestroyWindow() override;
    // Lays the controls out from the client size (also after the screen is turned).
    void OnSize(int cx, int cy) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
    LRESULT OnMessage(const platform::ui::Message& message) override;

    // Starts the update check of the chosen source (stopping one under way); text 1003
    // reads "확인중…" until its result is shown.
    void ShowCheck();
    // Whether a check is under way (its result not shown yet).
    bool Checking() const { return m_checking; }
    // Serves the event loop until the check's result is shown, at most `limit` (for the
    // tests and the gallery, which look at the result); false while it still checks.
    bool WaitForCheck(std::chrono::milliseconds limit = std::chrono::seconds(10));
    CheckResult LastCheck() const { return m_check.result; }

private:
    void OnJobEnd(JobEnd end) override;
    void StopCheck();
    void OnServerChanged();
    void OnMethodChanged();
    void StartUpdate();

    UpdateSourceChoice m_source;
    UpdateCheck m_check;
    UpdateCheckJob m_checkJob;
    bool m_checking = false;
    platform::ui::WindowHandle m_handle;  // for the check's end notice
};
