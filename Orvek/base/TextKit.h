#pragma once
// The program's small text kit: numbers, dates and amounts as the screens, files and logs
// write them. Numbers typed by a user are parsed with NumberText.h.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/NumberText.h"

// printf-style formatting straight into a UTF-16 text; the format and any %s arguments are
// UTF-8 (the program's Korean literals are).
std::u16string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Decimal digits from text[*pos] on; *pos ends after the last one. The value stops at `cap`
// instead of wrapping round.
template <typename Char>
std::uint64_t ReadDigits(std::basic_string_view<Char> text, std::size_t* pos, std::uint64_t cap) {
    std::uint64_t v = 0;
    std::size_t i = *pos;
    for (; i < text.size() && text[i] >= Char('0') && text[i] <= Char('9'); ++i) {
        const auto d = static_cast<std::uint64_t>(text[i] - Char('0'));
        v = d > cap || v > (cap - d) / 10 ? cap : v * 10 + d;
    }
    *pos = i;
    return v;
}

// The whole text as minDigits to maxDigits decimal digits and nothing else (empty gives 0
// when minDigits is 0). maxDigits of at most 19 cannot overflow.
template <typename Char>
bool ParseDigitField(std::basic_string_view<Char> text, std::size_t minDigits, std::size_t maxDigits,
                     std::uint64_t* value) {
    if (text.size() < minDigits || text.size() > maxDigits) return false;
    std::size_t end = 0;
    const std::uint64_t v = ReadDigits(text, &end, UINT64_MAX);
    if (end != text.size()) return false;
    *value = v;
    return true;
}
inline bool ParseDigitField(std::u16string_view text, std::size_t minDigits, std::size_t maxDigits,
                            std::uint64_t* value) {
    return ParseDigitField<char16_t>(text, minDigits, maxDigits, value);
}
inline bool ParseDigitField(std::string_view text, std::size_t minDigits, std::size_t maxDigits, std::uint64_t* value) {
    return ParseDigitField<char>(text, minDigits, maxDigits, value);
}

// A number as the C library's text-to-number conversion reads it: any of `blanks`, an
// optional sign, then digits up to the first other character (none gives 0). The magnitude
// stops at `cap`.
long long LeadingInteger(std::u16string_view text, std::u16string_view blanks, std::uint64_t cap);

// 1097592 -> u"1,097,592"; 0 -> u"0".
std::u16string FormatWinners(std::int64_t count);
// 1286712600 -> u"1,286,712,600원"; 0 -> u"0원".
std::u16string FormatAmount(std::int64_t won);
// "1,286,712,600원" -> 1286712600; digits and commas before "원", else false.
bool ParseAmountText(const std::u16string& text, std::int64_t* value);
// (2009, 10, 17) -> u"2009년 10월 17일" (month and day two digits).
std::u16string FormatDrawDate(int year, int month, int day);

// "%02d" of v written to out without a terminator; returns the characters written (2 to 10).
inline std::size_t PutTwoDigits(unsigned v, char16_t* out) {
    char16_t tmp[10];
    std::size_t n = 0;
    do {
        tmp[n++] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v);
    if (n < 2) tmp[n++] = u'0';
    for (std::size_t i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
    return n;
}
