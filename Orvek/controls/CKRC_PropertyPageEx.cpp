/*
 * Gives property pages the same kind of colouring as the colour dialogs, from a record that is
 * filled with defaults, replaced as a whole and read at painting. The defaults are copied from the
 * dialog's, so both start out alike. Here the title height is part of the record itself, so no
 * value has to be merged from a base class.
 */
#include "controls/CKRC_PropertyPageEx.h"

#include <QPainter>

#include "controls/CKRC_ColorDialog.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

CKRC_PropertyPageEx::CKRC_PropertyPageEx(UINT templateId, const std::u16string& tabCaption)
    : PropertyPage(templateId, tabCaption) {}

bool CKRC_PropertyPageEx::CreateMenuBar(UINT menuId) { return InsertMenuBar(menuId); }

ColorPageSettings DefaultColorPageSettings() {
    // Fields are copied one by one because the two structs differ: full-screen mode, title format
    // and gradient have no place in a page's record. A new shared field needs a line here to get
    // its default.
    const ColorDialogSettings d = DefaultColorDialogSettings();
    ColorPageSettings s{};
    s.buttonColors = d.buttonColors;
    s.editColors = d.editColors;
    s.staticColors = d.staticColors;
    s.titleColor = d.titleColor;
    s.titleTextColor = d.titleTextColor;
    s.titleBkMode = d.titleBkMode;
    s.borderColor = d.borderColor;
    s.backColor = d.backColor;
    s.decoration = d.decoration;
    s.titleHeight = d.titleHeight;
    s.borderWidth = d.borderWidth;
    s.titleMargin = d.titleMargin;
    SetSettingsTitle(s.title, u"KRCXL");
    return s;
}

CKRC_ColorPropertyPage::CKRC_ColorPropertyPage(UINT templateId, const std::u16string& tabCaption)
    : CKRC_PropertyPageEx(templateId, tabCaption) {
    ResetSettings();
}

void CKRC_ColorPropertyPage::ResetSettings() { m_settings = DefaultColorPageSettings(); }

void CKRC_ColorPropertyPage::SetColorSettings(const ColorPageSettings& settings) {
    m_settings = settings;
    // Keeps the title terminated even when the caller filled all 48 units.
    m_settings.title[47] = u'\0';
    if (IsCreated()) RefreshControlColors();
    update();
}

BOOL CKRC_ColorPropertyPage::OnEraseBkgnd(QPainter& painter) {
    painter.fillRect(rect(), ToQColor(m_settings.backColor));
    return TRUE;
}

void CKRC_ColorPropertyPage::OnPaint(QPainter& painter) {
    const QRect client = GetClientRect();
    // The order is the reverse of the dialog's: here the border stays whole where the two overlap,
    // while in CKRC_ColorDialog the band covers it.
    if (m_settings.decoration & kDecorationTitle)
        kit::PaintTitleBand(painter, client, m_settings.titleHeight, true, m_settings.titleColor,
                            m_settings.titleTextColor, m_settings.titleBkMode, m_settings.titleMargin,
                            DT_SINGLELINE | DT_VCENTER, m_settings.title, font());
    if (m_settings.decoration & kDecorationBorder)
        kit::PaintBorder(painter, client, m_settings.borderWidth, m_settings.borderColor);
}

void CKRC_ColorPropertyPage::OnCtlColor(QWidget* child, CtlKind kind) {
    kit::ApplyCtlColors(child, kind, m_settings.buttonColors, m_settings.editColors, m_settings.staticColors);
}
