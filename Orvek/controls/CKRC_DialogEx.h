#pragma once
// Base of every dialog of the program: the window mode (full screen with the menu bar at
// the bottom, or a pop-up dragged by its title band), the title height and the menu bar.
//
// Screens derive from CKRC_ColorDialog (colours); its constructor sets the defaults.
// OnInitDialog of a screen calls CKRC_DialogEx's (through CKRC_ColorDialog) first, then
// creates its controls and CreateMenuBar(menu id). OnLButtonDown overrides call the base
// so the pop-up drag keeps working.
//
// Layout: a screen that lays its controls out from the client size does it in
// OnSize(cx, cy) (platform Window) and calls that from OnInitDialog; when the screen is
// turned (Ctrl+R, "Orvek --rotate") every open window is fitted to the new screen and gets
// OnSize again. Pages of a sheet get it when the sheet lays its pages out anew.
#include "platform/ui/Dialog.h"

constexpr DWORD kPopupStyleBit = 0x10000;  // added to pop-ups at initialisation

class CKRC_DialogEx : public platform::ui::Dialog {
    Q_OBJECT
public:
    explicit CKRC_DialogEx(UINT templateId, QWidget* parent = nullptr);

    // Full screen: InsertMenuBar(menuId), true only when the description exists.
    // Pop-up: nothing, true.
    bool CreateMenuBar(UINT menuId);

    // Defaults of the kit's settings; CKRC_ColorDialog adds its colours.
    virtual void ResetSettings();

    BOOL OnInitDialog() override;
    void OnLButtonDown(const QPoint& point) override;

protected:
    // The window mode; the platform dialog's own switch follows it.
    void SetFullScreen(BOOL fullScreen);
    BOOL m_bFullScreen = TRUE;
    int m_nTitleHeight = 0;  // pixels; also the drag area of a pop-up
};
