/*
 * Turns numbers, dates and won amounts into the program's UTF-16 texts and reads them back. Winner
 * counts and amounts share one digit-grouping helper, and amounts add the currency sign. Parsing
 * works on plain characters with explicit overflow limits, so the locale plays no part in it. The
 * functions keep no state between calls.
 */
#include "base/TextKit.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/CodePage.h"

std::u16string FormatText(const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so the second pass for a text of 256 bytes or more needs
    // this copy.
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::u16string out;
    if (n < 0) {
        out.clear();
    } else if (static_cast<std::size_t>(n) < sizeof small) {
        out = platform::FromUtf8(std::string_view(small, static_cast<std::size_t>(n)));
    } else {
        std::vector<char> big(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, again);
        out = platform::FromUtf8(std::string_view(big.data(), static_cast<std::size_t>(n)));
    }
    va_end(again);
    return out;
}

long long LeadingInteger(std::u16string_view text, std::u16string_view blanks, std::uint64_t cap) {
    std::size_t i = 0;
    while (i < text.size() && blanks.find(text[i]) != std::u16string_view::npos) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    const auto v = static_cast<long long>(ReadDigits(text, &i, cap));
    return negative ? -v : v;
}

namespace {

// The leading group takes size % 3 digits and a comma goes before every third digit after it:
// 1097592 has seven digits, so lead is 1 and commas precede indexes 1 and 4.
std::u16string GroupThousands(std::int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    int lead = static_cast<int>(digits.size() % 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (static_cast<int>(i) - lead) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    if (value < 0) out.insert(out.begin(), '-');
    return std::u16string(out.begin(), out.end());
}

}  // namespace

std::u16string FormatWinners(std::int64_t count) { return GroupThousands(count); }

std::u16string FormatAmount(std::int64_t won) { return GroupThousands(won) + u"원"; }

bool ParseAmountText(const std::u16string& text, std::int64_t* value) {
    std::int64_t v = 0;
    bool digit = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u',') continue;
        if (c < u'0' || c > u'9') break;
        // Keeps v * 10 + 9 within int64; a larger number fails and leaves *value untouched, as
        // does text without a digit.
        if (v > (INT64_MAX - 9) / 10) return false;
        v = v * 10 + (c - u'0');
        digit = true;
    }
    const std::u16string_view rest = std::u16string_view(text).substr(i);
    if (!digit || !(rest.empty() || rest == u"원")) return false;
    *value = v;
    return true;
}

std::u16string FormatDrawDate(int year, int month, int day) {
    return DecimalText(year) + u"년 " + TwoDigitText(month) + u"월 " + TwoDigitText(day) + u"일";
}
