/*
 * Keeps a dialog's colours, title and decoration in one record, m_settings, and paints from it.
 * The constructor fills the record with defaults; a screen then takes a copy with
 * GetColorSettings, changes it and hands it back to SetColorSettings. Full-screen mode and title
 * height are the exception: the base class holds the current values, so they are read from there
 * on the way out and written back on the way in.
 */
#include "controls/CKRC_ColorDialog.h"

#include <QPainter>

#include <algorithm>

#include "platform/ui/Ui.h"

using namespace platform::ui;

ColorDialogSettings DefaultColorDialogSettings() {
    ColorDialogSettings s{};
    s.fullScreen = TRUE;
    s.titleHeight = Scale(24);
    s.buttonColors = kit::DefaultButtonColors();
    s.editColors = kit::DefaultStaticColors();
    s.staticColors = kit::DefaultStaticColors();
    s.titleColor = GetSysColor(SysColor::ActiveCaption);
    s.titleTextColor = GetSysColor(SysColor::CaptionText);
    s.titleBkMode = kBkTransparent;
    s.borderColor = GetSysColor(SysColor::ActiveBorder);
    s.backColor = GetSysColor(SysColor::StaticBack);
    s.decoration = 0;
    s.borderWidth = Scale(8);
    s.titleMargin = Scale(8);
    s.titleFormat = DT_SINGLELINE | DT_VCENTER;
    SetSettingsTitle(s.title, u"KRCXL");
    s.gradient = TRUE;
    return s;
}

void SetSettingsTitle(WCHAR (&field)[48], const std::u16string& title) {
    // Stops at 47 units so that the fill below writes at least one terminator. "KRCXL" copies 5
    // units and zeroes the other 43.
    const size_t n = std::min<size_t>(title.size(), 47);
    std::copy_n(title.data(), n, field);
    std::fill(field + n, field + 48, u'\0');
}

CKRC_ColorDialog::CKRC_ColorDialog(UINT templateId, QWidget* parent) : CKRC_DialogEx(templateId, parent) {
    CKRC_ColorDialog::ResetSettings();
}

void CKRC_ColorDialog::ResetSettings() {
    CKRC_DialogEx::ResetSettings();
    m_settings = DefaultColorDialogSettings();
    // The base reset has just set these two members, so they replace the TRUE and Scale(24) of the
    // defaults and both copies agree.
    m_settings.fullScreen = m_bFullScreen;
    m_settings.titleHeight = m_nTitleHeight;
}

void CKRC_ColorDialog::GetColorSettings(ColorDialogSettings& out) const {
    out = m_settings;
    out.fullScreen = m_bFullScreen;
    out.titleHeight = m_nTitleHeight;
}

void CKRC_ColorDialog::SetColorSettings(const ColorDialogSettings& settings) {
    m_settings = settings;
    // Ends the text even if the caller filled all 48 cells.
    m_settings.title[47] = u'\0';
    // Goes through the setter, not the member, because the platform dialog's own switch has to
    // follow.
    SetFullScreen(settings.fullScreen);
    m_nTitleHeight = settings.titleHeight;
    if (IsCreated()) RefreshControlColors();
    update();
}

BOOL CKRC_ColorDialog::OnEraseBkgnd(QPainter& painter) {
    painter.fillRect(rect(), ToQColor(m_settings.backColor));
    return TRUE;
}

void CKRC_ColorDialog::OnPaint(QPainter& painter) {
    const QRect client = GetClientRect();
    if (m_settings.decoration & kDecorationBorder)
        kit::PaintBorder(painter, client, m_settings.borderWidth, m_settings.borderColor);
    if (m_settings.decoration & kDecorationTitle)
        kit::PaintTitleBand(painter, client, m_nTitleHeight, m_settings.gradient != FALSE, m_settings.titleColor,
                            m_settings.titleTextColor, m_settings.titleBkMode, m_settings.titleMargin,
                            m_settings.titleFormat, m_settings.title, font());
}

void CKRC_ColorDialog::OnCtlColor(QWidget* child, CtlKind kind) {
    kit::ApplyCtlColors(child, kind, m_settings.buttonColors, m_settings.editColors, m_settings.staticColors);
}

// Starts from the current settings, so whatever is not assigned here, such as the title height and
// button colours, is kept.
void CKRC_ColorDialog::SetProgressPopupLook(int duWidth, int duHeight) {
    ColorDialogSettings s;
    GetColorSettings(s);
    s.fullScreen = 0;
    s.decoration = kDecorationBorder;
    s.borderColor = kit::kBlue;
    s.borderWidth = 2 * platform::ui::Factor();
    s.backColor = kit::kLightBackground;
    s.staticColors = kit::BlueTextOn(1, kit::kLightBackground);
    SetColorSettings(s);
    SetPopupSize(platform::ui::DialogUnitsToPixels(duWidth, duHeight));
}

// Only builds the record. Nothing changes on screen until the caller passes the result to
// SetColorSettings.
ColorDialogSettings CKRC_ColorDialog::BlueScreenSettings(const std::u16string& title) const {
    ColorDialogSettings s;
    GetColorSettings(s);
    s.fullScreen = TRUE;
    s.decoration = kDecorationTitle;
    kit::SetBlueTitleBand(s);
    s.staticColors = kit::BlueTextOn(1, kit::kBackground);
    SetSettingsTitle(s.title, title);
    return s;
}
