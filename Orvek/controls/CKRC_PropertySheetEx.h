#pragma once
// The kit's property sheet: the platform sheet with a menu bar of its own (shown while
// the active page has none). Pages are CKRC_ColorPropertyPage objects added with AddPage.
#include "platform/ui/PropertySheet.h"

class CKRC_PropertySheetEx : public platform::ui::PropertySheet {
    Q_OBJECT
public:
    CKRC_PropertySheetEx(const std::u16string& caption, QWidget* parent = nullptr, UINT selectPage = 0);
    bool CreateMenuBar(UINT menuId) { return InsertMenuBar(menuId); }
};
