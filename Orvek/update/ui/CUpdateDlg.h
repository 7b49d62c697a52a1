#pragma once
// The update screen (template 104, "오르벡업데이트"): whether the chosen source offers new
// rounds, the choice of source and of the update method, and the menu command "업데이트",
// which runs the whole update (RunUpdateOnScreen). Opened from the home screen.
//
//     CUpdateDlg dlg(this);  dlg.DoModal();   // then the home screen redraws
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

class CUpdateDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CUpdateDlg(QWidget* parent = nullptr);

    BOOL OnInitDialog() override;
    // Lays the controls out from the client size (also after the screen is turned).
    void OnSize(int cx, int cy) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;

    // Runs the update check and shows its result in text 1003.
    void ShowCheck();
    CheckResult LastCheck() const { return m_check.result; }

private:
    void OnServerChanged();
    void OnMethodChanged();
    void StartUpdate();

    UpdateSourceChoice m_source;
    UpdateCheck m_check;
};
