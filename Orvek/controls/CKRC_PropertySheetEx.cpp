/*
 * Forwards its three arguments unchanged to the platform sheet's constructor.
 */
#include "controls/CKRC_PropertySheetEx.h"

CKRC_PropertySheetEx::CKRC_PropertySheetEx(const std::u16string& caption, QWidget* parent, UINT selectPage)
    : platform::ui::PropertySheet(caption, parent, selectPage) {}
