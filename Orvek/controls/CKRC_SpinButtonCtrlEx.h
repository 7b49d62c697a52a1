#pragma once
// Up-down control stepping a decimal value shown in its buddy edit field. The platform
// part keeps an integer position 0..positions; the value itself lives in the buddy's text.
//
//     auto* edit = CreateControl<CKRC_EditEx>(1115, r1);
//     auto* spin = CreateControl<CKRC_SpinButtonCtrlEx>(1116, r2);
//     spin->SetBuddy(edit);
//     spin->SetRangeAndDelta(1, 99, 1); spin->SetDecimals(1); spin->SetPos(5);   // shows "5"
#include <string>

#include "platform/ui/Controls.h"

class CKRC_SpinButtonCtrlEx : public platform::ui::UpDownCtrl {
    Q_OBJECT
public:
    explicit CKRC_SpinButtonCtrlEx(QWidget* parent = nullptr) : platform::ui::UpDownCtrl(parent) {}

    void SetRangeAndDelta(double minimum, double maximum, double delta);
    void GetRangeAndDelta(double& minimum, double& maximum, double& delta) const;
    void SetDecimals(int decimals) { m_nDecimals = decimals; }
    int GetDecimals() const { return m_nDecimals; }
    // A printf format for one double ("%.2f"); empty = the decimals rules.
    void SetFormat(const std::u16string& format) { m_format = format; }
    void SetTrimTrailingZeros(bool trim) { m_bTrimZeros = trim; }
    void SetDecimalSeparator(char16_t separator) { m_chSeparator = separator; }
    int GetPositions() const { return m_nPositions; }

    void SetPos(double value);
    double GetPos() const;
    // Re-applies the stored range (after attaching or creating the control).
    void ApplyStoredRange();

    // The buddy text of a value.
    std::u16string FormatValue(double value) const;
    // The integer position of a value.
    int IntegerPosition(double value) const;

protected:
    bool OnDeltaPos(int position, int delta) override;

private:
    double m_dMin = 0.0;
    double m_dMax = 100.0;
    double m_dDelta = 1.0;
    int m_nPositions = 100;
    int m_nDecimals = -1;
    std::u16string m_format;
    bool m_bTrimZeros = true;
    char16_t m_chSeparator = u'.';
};
