/*
 * Decides for each typed character whether the field takes it, using a stored set of class bits
 * and a filter switch.
 */
#include "controls/CKRC_EditEx.h"

#include <QChar>

namespace {
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// Accepts letters of any script, Hangul included, not just A to Z.
bool IsLetter(char16_t c) { return QChar(c).isLetter(); }
}  // namespace

BOOL CKRC_EditEx::Attach(UINT id, platform::ui::Window* parent, WORD charClasses, BOOL filter) {
    if (!parent) return FALSE;
    parent->AttachControl(id, this, geometry());
    m_wCharClasses = charClasses;
    m_bFilter = filter;
    return TRUE;
}

bool CKRC_EditEx::Accepts(char16_t ch) const {
    if (ch == u'\b' || !m_bFilter) return true;
    // The first matching bit returns at once, so bits do not add up: 0x03 accepts digits only.
    if (m_wCharClasses & kEditDigits) return IsDigit(ch);
    if (m_wCharClasses & kEditLetters) return IsLetter(ch);
    if (m_wCharClasses & kEditLettersAndDigits) return IsLetter(ch) || IsDigit(ch);
    if (m_wCharClasses & kEditDigitsAndPoint) return IsDigit(ch) || ch == u'.';
    if (m_wCharClasses & kEditNoSlashComma) return ch != u'/' && ch != u',';
    return false;
}
