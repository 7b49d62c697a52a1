#include "platform/CodePage.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// One converter per direction and thread: iconv descriptors carry shift state and
// must not be shared between threads.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t cd_;
};

Converter& ToCp949() {
    thread_local Converter c("CP949", "UTF-16LE");
    return c;
}
Converter& FromCp949() {
    thread_local Converter c("UTF-16LE", "CP949");
    return c;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// True when the converter, run again over [begin, end) alone, consumes all of it and still
// reports an invalid sequence: it had swallowed the bad bytes instead of stopping at them
// (glibc's CP949 does this for A2 E8, for example).
bool SwallowedBadSequence(Converter& conv, const char* begin, const char* end) {
    conv.reset();
    std::vector<char> span(begin, end);
    char* in = span.data();
    size_t inLeft = span.size();
    char scratch[512];
    for (;;) {
        char* o = scratch;
        size_t oLeft = sizeof scratch;
        const size_t r = iconv(conv.get(), &in, &inLeft, &o, &oLeft);
        if (r != static_cast<size_t>(-1)) return false;
        if (errno == E2BIG && o != scratch) continue;
        const bool swallowed = errno == EILSEQ && inLeft == 0;
        conv.reset();
        return swallowed;
    }
}

// Runs the whole input through the converter, handing every converted piece to `emit` and
// every offending sequence to `bad` (one call each). Each iconv return is handled without
// ever stepping past the input:
// - E2BIG: the output buffer is full; flush and go on.
// - EINVAL (a sequence cut off at the end) and EILSEQ with the input left where the bad
//   sequence starts: skip `skip(in, left)` bytes of it, never more than are left.
// - EILSEQ after the converter has already consumed the bad sequence: nothing is skipped.
template <typename Emit, typename Bad, typename Skip>
void RunConverter(Converter& conv, char* in, size_t inLeft, Emit emit, Bad bad, Skip skip) {
    char buf[512];
    while (inLeft > 0) {
        char* const start = in;
        char* o = buf;
        size_t oLeft = sizeof buf;
        const size_t r = iconv(conv.get(), &in, &inLeft, &o, &oLeft);
        const int err = r == static_cast<size_t>(-1) ? errno : 0;
        emit(buf, o);
        if (!err) continue;
        if (err == E2BIG && o != buf) continue;
        if (err == EILSEQ || err == EINVAL) {
            bad();
            if (!(err == EILSEQ && in != start && SwallowedBadSequence(conv, start, in))) {
                size_t n = inLeft == 0 ? 0 : skip(in, inLeft);
                if (n == 0 && inLeft > 0) n = 1;
                if (n > inLeft) n = inLeft;
                in += n;
                inLeft -= n;
            }
            conv.reset();
            continue;
        }
        // Anything else (the converter itself failed): the rest cannot be converted.
        bad();
        break;
    }
}

// Code page 949 holds ASCII unchanged, and an ASCII unit is always a character of its own
// in UTF-16, so ASCII goes straight across and only the runs between go through the
// converter (pages and records are mostly ASCII).
void WideRunToAnsi(Converter& conv, std::u16string_view text, std::string& out) {
    conv.reset();
    std::vector<char> le;
    le.reserve(text.size() * 2);
    for (char16_t c : text) {
        le.push_back(static_cast<char>(c & 0xFF));
        le.push_back(static_cast<char>(c >> 8));
    }
    // Unconvertible or broken unit(s): one '?' per character, skipping a whole surrogate
    // pair when there is one.
    auto skip = [](const char* in, size_t left) -> size_t {
        if (left >= 4) {
            const char16_t first =
                static_cast<char16_t>(static_cast<unsigned char>(in[0]) | (static_cast<unsigned char>(in[1]) << 8));
            const char16_t second =
                static_cast<char16_t>(static_cast<unsigned char>(in[2]) | (static_cast<unsigned char>(in[3]) << 8));
            if (IsHighSurrogate(first) && IsLowSurrogate(second)) return 4;
        }
        return 2;
    };
    RunConverter(
        conv, le.data(), le.size(), [&](const char* b, const char* e) { out.append(b, static_cast<size_t>(e - b)); },
        [&] { out.push_back('?'); }, skip);
}

void AnsiRunToWide(Converter& conv, std::string_view bytes, std::u16string& out) {
    conv.reset();
    std::string copy(bytes);
    // An invalid or truncated byte sequence: one '?' per offending byte.
    RunConverter(
        conv, copy.data(), copy.size(),
        [&](const char* b, const char* e) {
            for (const char* p = b; p + 1 < e; p += 2)
                out.push_back(
                    static_cast<char16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8)));
        },
        [&] { out.push_back(u'?'); }, [](const char*, size_t) -> size_t { return 1; });
}

// What each two-byte sequence with a first byte of 0x80 or more converts to when it stands
// alone: 0 while unknown, 0xFFFF when it is no single UTF-16 unit (invalid, or anything the
// converter treats specially). Code page 949 has no shift state, so a sequence of such
// pairs and ASCII bytes converts pair by pair exactly as the converter would convert it
// whole. Shared by all threads: every thread computes the same value for an entry.
std::atomic<std::uint16_t> g_pairs[128 * 256];

constexpr std::uint16_t kPairUnknown = 0;
constexpr std::uint16_t kPairNone = 0xFFFF;

std::uint16_t PairUnit(Converter& conv, unsigned char lead, unsigned char trail) {
    std::atomic<std::uint16_t>& slot = g_pairs[(lead - 0x80) * 256 + trail];
    std::uint16_t v = slot.load(std::memory_order_relaxed);
    if (v != kPairUnknown) return v;
    conv.reset();
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char outBuf[8];
    char* ip = in;
    size_t inLeft = 2;
    char* op = outBuf;
    size_t outLeft = sizeof outBuf;
    const size_t r = iconv(conv.get(), &ip, &inLeft, &op, &outLeft);
    v = kPairNone;
    if (r == 0 && inLeft == 0 && op - outBuf == 2) {
        const auto unit = static_cast<std::uint16_t>(static_cast<unsigned char>(outBuf[0]) |
                                                     (static_cast<unsigned char>(outBuf[1]) << 8));
        if (unit != kPairUnknown && unit != kPairNone && !IsHighSurrogate(unit) && !IsLowSurrogate(unit)) v = unit;
    }
    conv.reset();
    slot.store(v, std::memory_order_relaxed);
    return v;
}

// The run through the table of pairs when every character in it is ASCII or a pair that
// converts to one unit; false (nothing appended) otherwise, and the converter takes it.
bool PairRunToWide(Converter& conv, std::string_view bytes, std::u16string& out) {
    const std::size_t start = out.size();
    for (std::size_t p = 0; p < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[p]);
        if (c < 0x80) {
            out.push_back(static_cast<char16_t>(c));
            ++p;
            continue;
        }
        const std::uint16_t unit =
            p + 1 < bytes.size() ? PairUnit(conv, c, static_cast<unsigned char>(bytes[p + 1])) : kPairNone;
        if (unit == kPairNone) {
            out.resize(start);
            return false;
        }
        out.push_back(static_cast<char16_t>(unit));
        p += 2;
    }
    return true;
}

}  // namespace

std::string WideToAnsi(std::u16string_view text) {
    std::string out;
    Converter& conv = ToCp949();
    if (!conv.ok()) {
        // Without the converter only ASCII survives.
        for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        return out;
    }
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        while (j < text.size() && text[j] < 0x80) ++j;
        for (std::size_t k = i; k < j; ++k) out.push_back(static_cast<char>(text[k]));
        if (j == text.size()) break;
        std::size_t k = j;
        while (k < text.size() && text[k] >= 0x80) ++k;
        WideRunToAnsi(conv, text.substr(j, k - j), out);
        i = k;
    }
    return out;
}

std::u16string AnsiToWide(std::string_view bytes) {
    std::u16string out;
    Converter& conv = FromCp949();
    if (!conv.ok()) {
        for (char c : bytes) out.push_back(static_cast<unsigned char>(c) < 0x80 ? char16_t(c) : u'?');
        return out;
    }
    out.reserve(bytes.size());
    auto ascii = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]) < 0x80; };
    std::size_t i = 0;
    while (i < bytes.size()) {
        // ASCII at a character boundary is a character of its own.
        std::size_t j = i;
        while (j < bytes.size() && ascii(j)) ++j;
        out.append(bytes.begin() + static_cast<std::ptrdiff_t>(i), bytes.begin() + static_cast<std::ptrdiff_t>(j));
        if (j == bytes.size()) break;
        // A trail byte may be ASCII (B0 41 is one character), so the converter's run ends
        // only before the second of two ASCII bytes in a row: the first one ends a
        // character either way, and an ASCII byte never starts a pair.
        std::size_t k = j + 1;
        while (k < bytes.size() && !(ascii(k) && ascii(k - 1))) ++k;
        if (!PairRunToWide(conv, bytes.substr(j, k - j), out)) AnsiRunToWide(conv, bytes.substr(j, k - j), out);
        i = k;
    }
    return out;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp < 0x80) {  // the common case, without the checks below
            out.push_back(static_cast<char>(cp));
            continue;
        }
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            cp = 0x10000 + ((char32_t(text[i]) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
            cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t cp;
        size_t len;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            len = 4;
        } else {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        bool valid = i + len <= text.size();
        for (size_t k = 1; valid && k < len; ++k) {
            unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) valid = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        // Reject overlong forms, surrogates and values beyond the Unicode range.
        static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (!valid) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

}  // namespace platform
