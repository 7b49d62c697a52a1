#pragma once
// The settings sheet "설정": whether picking a verify option explains it, and the log
// level. Each page stores a change at once; the sheet has no apply step.
//
//     RunOptionSheet(this);
#include "controls/CKRC_PropertyPageEx.h"
#include "controls/CKRC_PropertySheetEx.h"

class QComboBox;
class QCheckBox;

constexpr UINT IDD_OPTION_VERIFY_PAGE = 143;
constexpr UINT IDD_OPTION_LOG_PAGE = 140;
constexpr UINT IDC_OPTION_VERIFY_GROUP = 1112;
constexpr UINT IDC_OPTION_VERIFY_CHECK = 1111;
constexpr UINT IDC_OPTION_LOG_LABEL = 1108;
constexpr UINT IDC_OPTION_LOG_LEVEL = 1107;
constexpr UINT IDC_OPTION_LOG_GROUP = 1109;
constexpr UINT IDC_OPTION_LOG_TEXT = 1110;

inline constexpr const char16_t* kVerifyOptionCheckText =
    u"번호검증옵션 설명을 표시합니다.\n번호조합시 번호검증옵션 항목을 선택하면 해당 옵션의 간략한 설명을 볼 수 "
    u"있습니다.";
inline constexpr const char16_t* kLogWarningText =
    u"로그출력기능은 문제발생시 원인을 분석하기 위한 기능입니다. 이 기능을 사용하면 로그 출력을 위해 프로그램이 다소 "
    u"느려질 수 있으니 특별한 경우 이 외에는 사용하지 않을 것을 권장합니다.";

class COptionPageVerifyOption : public CKRC_ColorPropertyPage {
    Q_OBJECT
public:
    COptionPageVerifyOption();
    BOOL OnInitDialog() override;
    // Lays the controls out from the client size (also after the screen is turned).
    void OnSize(int cx, int cy) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;

private:
    void ShowStored();
    QCheckBox* m_check = nullptr;
};

class COptionPageLog : public CKRC_ColorPropertyPage {
    Q_OBJECT
public:
    COptionPageLog();
    BOOL OnInitDialog() override;
    // Lays the controls out from the client size (also after the screen is turned).
    void OnSize(int cx, int cy) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;

private:
    QComboBox* m_level = nullptr;
};

// The sheet's "닫기": the handheld closes a sheet with the title bar's Done button, which
// this screen does not have.
constexpr UINT ID_OPTION_SHEET_CLOSE = 32831;

class COptionSheet : public CKRC_PropertySheetEx {
    Q_OBJECT
public:
    explicit COptionSheet(QWidget* parent = nullptr) : CKRC_PropertySheetEx(u"설정", parent) {}
    BOOL OnInitDialog() override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
};

// Menu command "기본설정": both pages in the sheet, run modally.
void RunOptionSheet(QWidget* parent);
