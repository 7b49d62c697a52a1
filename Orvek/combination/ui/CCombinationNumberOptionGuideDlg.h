#pragma once
// The option guide: a small pop-up explaining one verification filter, with a check box
// that stops these explanations at once ("NoPrtCNG").
#include <cstdint>
#include <map>
#include <string>

#include "controls/CKRC_ColorDialog.h"

class CKRC_ColorButton;
class QCheckBox;
class QPlainTextEdit;

constexpr UINT IDD_OPTION_GUIDE = 110;
constexpr UINT IDC_GUIDE_TEXT = 1030;
constexpr UINT IDC_GUIDE_NOMORE = 1031;
constexpr UINT IDC_GUIDE_OK = 1032;

class CCombinationNumberOptionGuideDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CCombinationNumberOptionGuideDlg(QWidget* parent = nullptr);

    void SetTitle(const std::u16string& title) { m_title = title; }
    void SetFilterNumber(std::uint16_t filter) { m_filter = filter; }
    std::u16string SkinCaption() const { return m_settings.title; }

    BOOL OnInitDialog() override;
    void OnCommand(UINT id, platform::ui::Notify code) override;

private:
    std::u16string m_title;
    std::uint16_t m_filter = 0;
    std::map<std::uint16_t, std::u16string> m_explanations;
    QCheckBox* m_noMore = nullptr;
};
