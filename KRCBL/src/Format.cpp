/*
 * Expands a printf-style UTF-16 format and its arguments into a new string. FormatV scans the
 * format once, copies plain text and collects the flags, width and precision of each conversion in
 * a Spec. Number then rebuilds a narrow format from the Spec and lets the C library print the
 * value, while Pad handles characters and texts. Arguments are consumed strictly in format order:
 * a '*' width, a '*' precision, then the value. Reading one with the wrong type would shift those
 * after it. No state survives a call.
 */
#include "Format.h"

#include <cstdint>
#include <cstdio>

namespace krcbl {
namespace {

// One parsed conversion. A precision of -1 means that none was given, which differs from an
// explicit 0; a width of 0 means no padding.
struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
};

// Width counts UTF-16 units and never shortens the body. The fill is spaces even when the zero
// flag is set.
void Pad(std::u16string& out, std::u16string_view body, const Spec& spec) {
    size_t w = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
    size_t fill = body.size() < w ? w - body.size() : 0;
    if (!spec.left) out.append(fill, u' ');
    out.append(body);
    if (spec.left) out.append(fill, u' ');
}

// Numbers go through the C library with a narrow format built from the same spec; the
// result is plain ASCII.
template <typename T>
void Number(std::u16string& out, const Spec& spec, const char* lengthMod, char conv, T value) {
    // The longest format fits: the percent sign, 5 flags, 10 width digits, a point with 10
    // precision digits, "ll", the conversion and the terminator make 31 characters.
    char fmt[32];
    char* p = fmt;
    *p++ = '%';
    if (spec.left) *p++ = '-';
    if (spec.plus) *p++ = '+';
    if (spec.space) *p++ = ' ';
    if (spec.alt) *p++ = '#';
    if (spec.zero) *p++ = '0';
    p += std::snprintf(p, 12, "%d", spec.width > 0 ? spec.width : 0);
    if (spec.precision >= 0) p += std::snprintf(p, 12, ".%d", spec.precision);
    for (const char* m = lengthMod; *m; ++m) *p++ = *m;
    *p++ = conv;
    *p = 0;
    char stackBuf[128];
    // snprintf returns the full length even when it had to cut the output. 1e300 with "%f" needs
    // 308 characters, for example, and is printed again into a buffer of the right size.
    int n = std::snprintf(stackBuf, sizeof stackBuf, fmt, value);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof stackBuf) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(stackBuf[i]));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), fmt, value);
    for (int i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(big[static_cast<size_t>(i)]));
}

}  // namespace

std::u16string FormatV(const char16_t* format, va_list args) {
    std::u16string out;
    if (!format) return out;
    va_list ap;
    // Works on a copy, so the caller's va_list is not advanced and still needs the caller's own
    // va_end.
    va_copy(ap, args);
    const char16_t* f = format;
    while (*f) {
        if (*f != u'%') {
            out.push_back(*f++);
            continue;
        }
        // Remembers the percent sign, so an unknown or unfinished conversion can be copied out
        // whole.
        const char16_t* start = f++;
        if (*f == u'%') {
            out.push_back(u'%');
            ++f;
            continue;
        }
        Spec spec;
        for (;; ++f) {
            if (*f == u'-') spec.left = true;
            else if (*f == u'+') spec.plus = true;
            else if (*f == u' ') spec.space = true;
            else if (*f == u'#') spec.alt = true;
            else if (*f == u'0') spec.zero = true;
            else break;
        }
        if (*f == u'*') {
            int w = va_arg(ap, int);
            // As in C, a negative '*' width means left alignment with the positive width: -8 acts
            // like "-8" in the format.
            if (w < 0) {
                spec.left = true;
                w = -w;
            }
            spec.width = w;
            ++f;
        } else {
            while (*f >= u'0' && *f <= u'9') spec.width = spec.width * 10 + (*f++ - u'0');
        }
        if (*f == u'.') {
            ++f;
            // A point without digits means precision 0; a negative '*' precision counts as not
            // given.
            spec.precision = 0;
            if (*f == u'*') {
                int pr = va_arg(ap, int);
                spec.precision = pr < 0 ? -1 : pr;
                ++f;
            } else {
                while (*f >= u'0' && *f <= u'9') spec.precision = spec.precision * 10 + (*f++ - u'0');
            }
        }
        bool wide64 = false;
        for (;;) {
            // The double 'l' must be tested before the single one, or the value would be read as a
            // 32-bit argument.
            if (*f == u'l' && f[1] == u'l') {
                wide64 = true;
                f += 2;
            } else if (*f == u'I' && f[1] == u'6' && f[2] == u'4') {
                wide64 = true;
                f += 3;
            } else if (*f == u'h' || *f == u'l' || *f == u'L' || *f == u'w') {
                ++f;
            } else {
                break;
            }
        }
        char16_t conv = *f;
        // The format ended inside a conversion: "50%" comes out unchanged.
        if (!conv) {
            out.append(start, f);
            break;
        }
        ++f;
        switch (conv) {
        case u'd':
        case u'i':
            if (wide64) Number(out, spec, "ll", 'd', va_arg(ap, long long));
            else Number(out, spec, "", 'd', va_arg(ap, int));
            break;
        case u'u':
        case u'x':
        case u'X':
        case u'o': {
            char c = static_cast<char>(conv);
            if (wide64) Number(out, spec, "ll", c, va_arg(ap, unsigned long long));
            else Number(out, spec, "", c, va_arg(ap, unsigned int));
            break;
        }
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G': Number(out, spec, "", static_cast<char>(conv), va_arg(ap, double)); break;
        case u'p': Number(out, spec, "", 'p', va_arg(ap, void*)); break;
        case u'c': {
            // A character arrives as int because variadic arguments are promoted.
            char16_t c = static_cast<char16_t>(va_arg(ap, int));
            Pad(out, std::u16string_view(&c, 1), spec);
            break;
        }
        case u's':
        case u'S': {
            const char16_t* s = va_arg(ap, const char16_t*);
            // The length is taken before the precision is applied, so the text must be
            // zero-terminated even with "%.3s", which turns "abcdef" into "abc".
            std::u16string_view text = s ? std::u16string_view(s) : std::u16string_view(u"(null)");
            if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision))
                text = text.substr(0, static_cast<size_t>(spec.precision));
            Pad(out, text, spec);
            break;
        }
        default: out.append(start, f); break;
        }
    }
    va_end(ap);
    return out;
}

}  // namespace krcbl
