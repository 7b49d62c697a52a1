#pragma once
// Numbers typed by a user (command-line arguments): plain decimal digits only. No sign, no
// blanks, no base prefix, nothing after the digits; "0100" is one hundred, never octal.
#include <cstdint>
#include <string>
#include <string_view>

// The value of `text` when it is one or more decimal digits and at most `max`.
bool ParseDecimalNumber(std::string_view text, std::uint64_t max, std::uint64_t* value);

// Same, for an int range [min, max] (min >= 0).
bool ParseDecimalInt(std::string_view text, int min, int max, int* value);

// A 32-bit value: decimal digits, or "0x" / "0X" followed by hexadecimal digits.
bool ParseDwordNumber(std::string_view text, std::uint32_t* value);

// Numbers as the screens and files show them: 1234 -> u"1234", -5 -> u"-5".
std::u16string DecimalText(long long value);
// At least two digits: 7 -> u"07", 45 -> u"45", 100 -> u"100".
std::u16string TwoDigitText(long long value);
// Six numbers, each with at least two digits, one blank between: u"01 10 19 20 24 40".
// Without printf: long result lists format tens of thousands of sets at a time.
std::u16string SixNumbersText(const std::uint16_t (&numbers)[6]);
// The same appended to `out`, so that a caller filling many rows can reuse one buffer.
void AppendSixNumbersText(std::u16string& out, const std::uint16_t (&numbers)[6]);
