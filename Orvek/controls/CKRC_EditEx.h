#pragma once
// Edit field that drops typed characters outside a chosen class. The first set bit, in
// the order 0, 1, 3, 2, 4, decides:
//   bit 0 decimal digits, bit 1 letters, bit 3 letters and digits, bit 2 digits and ".",
//   bit 4 everything except "/" and ",".
// Backspace always passes; with the filter off everything passes; with the filter on and
// no bit set nothing does. Text set by the program is not filtered.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

constexpr WORD kEditDigits = 0x01;
constexpr WORD kEditLetters = 0x02;
constexpr WORD kEditDigitsAndPoint = 0x04;
constexpr WORD kEditLettersAndDigits = 0x08;
constexpr WORD kEditNoSlashComma = 0x10;

class CKRC_EditEx : public platform::ui::EditCtrl {
    Q_OBJECT
public:
    explicit CKRC_EditEx(QWidget* parent = nullptr) : platform::ui::EditCtrl(parent) {}

    // Attaches to the dialog as control `id` (keeping the geometry set before) and stores
    // the two settings.
    BOOL Attach(UINT id, platform::ui::Window* parent, WORD charClasses, BOOL filter);
    void SetCharClasses(WORD charClasses, BOOL filter) {
        m_wCharClasses = charClasses;
        m_bFilter = filter;
    }
    WORD GetCharClasses() const { return m_wCharClasses; }
    BOOL IsFilterOn() const { return m_bFilter; }
    // Whether a typed character passes (the filter rule above).
    bool Accepts(char16_t ch) const;

protected:
    bool OnChar(char16_t ch) override { return Accepts(ch); }

private:
    WORD m_wCharClasses = 0;
    BOOL m_bFilter = FALSE;
};
