/*
 * Turns typed digits into bounded numbers and numbers into UTF-16 text. The parsers share
 * ParseDigits, which refuses empty text, a foreign character or a value above the caller's maximum
 * and writes the result only on success.
 */
#include "base/NumberText.h"

#include <string>

#include "base/TextKit.h"

namespace {

int DigitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    // Hex letters drop out here in base 10: 'a' gives 10, which is not below 10, so -1.
    return v < base ? v : -1;
}

bool ParseDigits(std::string_view text, int base, std::uint64_t max, std::uint64_t* value) {
    if (text.empty()) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        const int d = DigitValue(c, base);
        if (d < 0) return false;
        // d > max first: max - d would wrap round and let a single digit above max through.
        if (static_cast<std::uint64_t>(d) > max ||
            v > (max - static_cast<std::uint64_t>(d)) / static_cast<std::uint64_t>(base))
            return false;
        // With max 45, "46" stops before this line: v is 4 and (45 - 6) / 10 is 3. For "45" the
        // bound is 4, so it passes, and the product cannot overflow.
        v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    }
    *value = v;
    return true;
}

}  // namespace

bool ParseDecimalNumber(std::string_view text, std::uint64_t max, std::uint64_t* value) {
    return ParseDigits(text, 10, max, value);
}

bool ParseDecimalInt(std::string_view text, int min, int max, int* value) {
    std::uint64_t v = 0;
    if (min < 0 || max < min || !ParseDigits(text, 10, static_cast<std::uint64_t>(max), &v) ||
        v < static_cast<std::uint64_t>(min))
        return false;
    *value = static_cast<int>(v);
    return true;
}

bool ParseDwordNumber(std::string_view text, std::uint32_t* value) {
    std::uint64_t v = 0;
    // A bare "0x" is too short for the hex branch and fails as decimal at the x.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (!(hex ? ParseDigits(text.substr(2), 16, 0xFFFFFFFFull, &v) : ParseDigits(text, 10, 0xFFFFFFFFull, &v)))
        return false;
    *value = static_cast<std::uint32_t>(v);
    return true;
}

std::u16string DecimalText(long long value) {
    const std::string s = std::to_string(value);
    // to_string yields only ASCII digits and a minus, so widening each char is enough.
    return std::u16string(s.begin(), s.end());
}

std::u16string TwoDigitText(long long value) { return FormatText("%02lld", value); }

std::u16string SixNumbersText(const std::uint16_t (&numbers)[6]) {
    std::u16string text;
    AppendSixNumbersText(text, numbers);
    return text;
}

void AppendSixNumbersText(std::u16string& text, const std::uint16_t (&numbers)[6]) {
    // Six two-digit numbers and five blanks make 17; larger numbers simply let the string grow.
    text.reserve(text.size() + 17);
    for (int i = 0; i < 6; ++i) {
        if (i) text += u' ';
        const unsigned v = numbers[i];
        if (v < 100) {
            text += static_cast<char16_t>(u'0' + v / 10);
            text += static_cast<char16_t>(u'0' + v % 10);
        } else {
            text += DecimalText(v);
        }
    }
}
