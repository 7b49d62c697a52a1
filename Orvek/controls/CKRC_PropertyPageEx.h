#pragma once
// Property pages of the kit. CKRC_PropertyPageEx adds the menu bar (always created: pages
// live in full-screen sheets); CKRC_ColorPropertyPage adds the page colours
// (ColorPageSettings), set in the screen's constructor like a dialog's. A page draws its
// title band first and the border over it; the band is always faded and its title always
// single line, vertically centred. A page lays its controls out in OnSize (see
// CKRC_DialogEx.h), which also follows a turned screen.
#include "controls/KitColors.h"
#include "platform/ui/PropertySheet.h"

class CKRC_PropertyPageEx : public platform::ui::PropertyPage {
    Q_OBJECT
public:
    explicit CKRC_PropertyPageEx(UINT templateId, const std::u16string& tabCaption = {});
    // InsertMenuBar(menuId): true only when the description exists.
    bool CreateMenuBar(UINT menuId);
};

struct ColorPageSettings {
    CtlColorSet buttonColors;
    CtlColorSet editColors;
    CtlColorSet staticColors;
    COLORREF titleColor;
    COLORREF titleTextColor;
    std::int32_t titleBkMode;
    COLORREF borderColor;
    COLORREF backColor;
    DWORD decoration;
    std::int32_t titleHeight;
    std::int32_t borderWidth;
    std::int32_t titleMargin;
    WCHAR title[48];
};

ColorPageSettings DefaultColorPageSettings();

class CKRC_ColorPropertyPage : public CKRC_PropertyPageEx {
    Q_OBJECT
public:
    explicit CKRC_ColorPropertyPage(UINT templateId, const std::u16string& tabCaption = {});

    void GetColorSettings(ColorPageSettings& out) const { out = m_settings; }
    void SetColorSettings(const ColorPageSettings& settings);
    void ResetSettings();

    BOOL OnEraseBkgnd(QPainter& painter) override;
    void OnPaint(QPainter& painter) override;
    void OnCtlColor(QWidget* child, platform::ui::CtlKind kind) override;

protected:
    ColorPageSettings m_settings;
};
