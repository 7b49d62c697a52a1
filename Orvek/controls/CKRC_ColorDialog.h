#pragma once
// The coloured dialog every screen derives from. A screen sets its look once, in its
// constructor:
//
//     ColorDialogSettings s;
//     GetColorSettings(s);
//     s.fullScreen = 0;  s.decoration = kDecorationTitle | kDecorationBorder;
//     kit::SetBlueTitleBand(s);  ...
//     SetColorSettings(s);
//
// Painting: the whole client area in backColor; then the border (decoration bit 1) and
// the title band (bit 0) on top. Children get the colours of their kind when they are
// added (buttonColors, editColors, staticColors). Screens overriding OnPaint call
// CKRC_ColorDialog::OnPaint first.
#include "controls/CKRC_DialogEx.h"
#include "controls/KitColors.h"

struct ColorDialogSettings {
    BOOL fullScreen;           // 1 full screen, 0 pop-up
    std::int32_t titleHeight;  // pixels; also the pop-up's drag area
    CtlColorSet buttonColors;
    CtlColorSet editColors;
    CtlColorSet staticColors;
    COLORREF titleColor;
    COLORREF titleTextColor;
    std::int32_t titleBkMode;  // 1 transparent, 2 opaque
    COLORREF borderColor;
    COLORREF backColor;
    DWORD decoration;          // kDecorationTitle | kDecorationBorder
    std::int32_t borderWidth;  // pixels
    std::int32_t titleMargin;  // left edge of the title text, pixels
    UINT titleFormat;          // DT_ flags
    WCHAR title[48];
    BOOL gradient;  // 1 faded title band, 0 solid
};

// The defaults of a fresh dialog (f from the current screen).
ColorDialogSettings DefaultColorDialogSettings();
// Copies a text into a fixed title field, cut to fit, always terminated.
void SetSettingsTitle(WCHAR (&field)[48], const std::u16string& title);

class CKRC_ColorDialog : public CKRC_DialogEx {
    Q_OBJECT
public:
    explicit CKRC_ColorDialog(UINT templateId, QWidget* parent = nullptr);

    void GetColorSettings(ColorDialogSettings& out) const;
    void SetColorSettings(const ColorDialogSettings& settings);

    void ResetSettings() override;

    BOOL OnEraseBkgnd(QPainter& painter) override;
    void OnPaint(QPainter& painter) override;
    void OnCtlColor(QWidget* child, platform::ui::CtlKind kind) override;

protected:
    // The progress pop-ups' look: not full screen, a blue border of 2 units on light blue,
    // blue texts; the pop-up is duWidth x duHeight dialog units.
    void SetProgressPopupLook(int duWidth, int duHeight);
    // The full screens' look, from the current settings: a blue title band with `title`
    // over light blue, blue texts. The caller changes what differs, then sets them.
    ColorDialogSettings BlueScreenSettings(const std::u16string& title) const;

    ColorDialogSettings m_settings;  // fullScreen and titleHeight live in CKRC_DialogEx
};
