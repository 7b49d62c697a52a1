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
