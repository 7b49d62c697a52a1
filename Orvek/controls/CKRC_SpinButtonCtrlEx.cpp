#include "controls/CKRC_SpinButtonCtrlEx.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/TextKit.h"
#include "platform/CodePage.h"
#include "platform/ui/Ui.h"

namespace {
// Locale-independent, the same digits as the C library's %g / %.Ne / %.Nf.
std::string ToChars(double value, std::chars_format format, int precision) {
    // Holds the longest fixed double, 309 digits before the point, with about 200 decimals; a
    // longer text makes to_chars fail and gives "0".
    char buffer[512];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}
}  // namespace

void CKRC_SpinButtonCtrlEx::SetRangeAndDelta(double minimum, double maximum, double delta) {
    m_dMin = minimum;
    m_dMax = maximum;
    m_dDelta = delta;
    if (delta == 0.0) return;
    ApplyStoredRange();
}

void CKRC_SpinButtonCtrlEx::GetRangeAndDelta(double& minimum, double& maximum, double& delta) const {
    minimum = m_dMin;
    maximum = m_dMax;
    delta = m_dDelta;
}

void CKRC_SpinButtonCtrlEx::ApplyStoredRange() {
    if (m_dDelta == 0.0) return;
    const double positions = std::fabs((m_dMax - m_dMin) / m_dDelta);
    // A range of 0 to 10 with a delta of 0.25 gives 40 positions; a delta of 3 gives 3, as the
    // fraction is dropped.
    m_nPositions = positions > 32767.0 ? 32767 : static_cast<int>(positions);
    SetRange32(0, m_nPositions);
    if (GetBuddy()) SetPos32(IntegerPosition(GetPos()));
}

int CKRC_SpinButtonCtrlEx::IntegerPosition(double value) const {
    // Equal limits would divide by zero below, so the position stays where it is.
    if (m_dMax == m_dMin) return GetPos32();
    if (!(value >= m_dMin)) return 0;  // below the range, or a buddy text that is no number ("nan")
    if (value > m_dMax) return m_nPositions;
    // Adding 0.5 rounds to the nearest position: 2.5 in 0 to 10 with 40 positions gives 10.5, cut
    // to 10.
    return static_cast<int>((value - m_dMin) / (m_dMax - m_dMin) * m_nPositions + 0.5);
}

std::u16string CKRC_SpinButtonCtrlEx::FormatValue(double value) const {
    if (!m_format.empty()) {
        const std::string format = platform::ToUtf8(m_format);
        return FormatText(format.c_str(), value);
    }
    const std::string general = ToChars(value, std::chars_format::general, 6);
    if (m_nDecimals < 0) return platform::FromUtf8(general);
    const bool scientific = general.find('e') != std::string::npos;
    std::string text =
        ToChars(value, scientific ? std::chars_format::scientific : std::chars_format::fixed, m_nDecimals);
    if (m_chSeparator != u'.') {
        for (char& c : text)
            if (c == '.') c = static_cast<char>(m_chSeparator < 0x80 ? m_chSeparator : '.');
    }
    if (m_bTrimZeros) {
        const char separator = m_chSeparator < 0x80 ? static_cast<char>(m_chSeparator) : '.';
        const size_t e = text.find('e');
        std::string mantissa = e == std::string::npos ? text : text.substr(0, e);
        const std::string exponent = e == std::string::npos ? std::string() : text.substr(e);
        if (mantissa.find(separator) != std::string::npos) {
            while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
            if (!mantissa.empty() && mantissa.back() == separator) mantissa.pop_back();
        }
        text = mantissa + exponent;
    }
    return platform::FromUtf8(text);
}

void CKRC_SpinButtonCtrlEx::SetPos(double value) {
    if (QLineEdit* buddy = GetBuddy()) buddy->setText(platform::ui::Q(FormatValue(value)));
    SetPos32(IntegerPosition(value));
}

double CKRC_SpinButtonCtrlEx::GetPos() const {
    QLineEdit* buddy = GetBuddy();
    if (!buddy) return 0.0;
    std::string text = buddy->text().trimmed().toStdString();
    // Undoes FormatValue's separator replacement, since from_chars reads only a point.
    if (m_chSeparator != u'.' && m_chSeparator < 0x80)
        for (char& c : text)
            if (c == static_cast<char>(m_chSeparator)) c = '.';
    const char* begin = text.c_str();
    // from_chars rejects a leading plus sign, so it is stepped over.
    if (*begin == '+') ++begin;
    double value = 0.0;
    auto result = std::from_chars(begin, text.c_str() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

bool CKRC_SpinButtonCtrlEx::OnDeltaPos(int, int delta) {
    // Starts from the text, so a typed value is not snapped to a step: 1.3 with a delta of 0.25
    // becomes 1.55.
    double value = GetPos() + delta * m_dDelta;
    if (delta < 0 && value < m_dMin) value = HasWrap() ? m_dMax : m_dMin;
    // Wrapping lands on the other limit without carrying the overshoot: in 0 to 10, 9.9 plus 0.25
    // gives 0.
    if (delta > 0 && value > m_dMax) value = HasWrap() ? m_dMin : m_dMax;
    if (QLineEdit* buddy = GetBuddy()) buddy->setText(platform::ui::Q(FormatValue(value)));
    return false;  // the platform position moves as well
}
