/*
 * Holds a dialog's window mode and title height and derives its behaviour from them, from the menu
 * bar to dragging. The mode should be settled before OnInitDialog, which applies the pop-up button
 * and style changes only there.
 */
#include "controls/CKRC_DialogEx.h"

#include "platform/ui/Ui.h"

CKRC_DialogEx::CKRC_DialogEx(UINT templateId, QWidget* parent) : platform::ui::Dialog(templateId, parent) {
    CKRC_DialogEx::ResetSettings();
}

void CKRC_DialogEx::ResetSettings() {
    SetFullScreen(TRUE);
    m_nTitleHeight = platform::ui::Scale(24);
}

void CKRC_DialogEx::SetFullScreen(BOOL fullScreen) {
    m_bFullScreen = fullScreen ? TRUE : FALSE;
    SetFullScreenMode(m_bFullScreen != FALSE);
}

BOOL CKRC_DialogEx::OnInitDialog() {
    platform::ui::Dialog::OnInitDialog();
    if (!m_bFullScreen) {
        platform::ui::ShowDoneButton(this, false);
        ModifyStyle(0, kPopupStyleBit);
    }
    return TRUE;
}

bool CKRC_DialogEx::CreateMenuBar(UINT menuId) {
    if (!m_bFullScreen) return true;
    return InsertMenuBar(menuId);
}

void CKRC_DialogEx::OnLButtonDown(const QPoint& point) {
    // A pop-up is moved with the pen by its title band.
    if (!m_bFullScreen && point.y() < m_nTitleHeight) {
        // The drag takes screen coordinates while the point is relative to the dialog. Returning
        // keeps the base from handling the same press.
        BeginCaptionDrag(mapToGlobal(point));
        return;
    }
    platform::ui::Dialog::OnLButtonDown(point);
}
