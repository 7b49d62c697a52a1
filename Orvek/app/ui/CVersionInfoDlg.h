#pragma once
// The about box: the program icon, the version line, maker and thanks lines and where to
// send problem reports, over a band that fades lighter towards the top. Menu bar 162
// ("닫기") closes it.
#include "controls/CKRC_ColorDialog.h"

constexpr UINT IDD_VERSIONINFO = 123;
constexpr UINT IDR_VERSIONINFO_MENU = 162;
constexpr UINT ID_VERSIONINFO_CLOSE = 32813;
constexpr UINT IDC_VERSIONINFO_ICON = 1083;

// Texts of the box, in drawing order.
extern const char16_t* const kAboutMakerLine;
extern const char16_t* const kAboutThanksLine;
extern const char16_t* const kAboutContactLines[3];

class CVersionInfoDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CVersionInfoDlg(QWidget* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnPaint(QPainter& painter) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
};
