// Memory blocks, hexadecimal text, code-page conversion, splitting and joining, text
// tests, number parsing and the colour fade.
#include <locale.h>
#include <wctype.h>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include "KRCBL.h"
#include "platform/CodePage.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower case is not a digit here
}

// Number parsing and character classes must not follow the user's locale (a comma as
// decimal point would change what "1.5" means).
locale_t CLocale() {
    // Created at the first call and kept for the life of the process, so callers must not free it.
    // Initialization of a function static is thread-safe.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}
locale_t Utf8Locale() {
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        // Systems without the C.UTF-8 locale fall back to "C", where only ASCII letters count as
        // letters.
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return loc;
}

size_t Length(LPCWSTR text) { return text ? std::u16string_view(text).size() : 0; }

}  // namespace

extern "C" {

// The block is zeroed. A count of 0 still allocates one element, so null means that memory ran
// out. Release it with KB_FreeMemoryN.
KRCBL_API DWORD* KB_GetMemoryN(unsigned count) {
    return static_cast<DWORD*>(std::calloc(count ? count : 1, sizeof(DWORD)));
}

// The count is in UTF-16 units and must include room for the terminator; a negative one gives
// null.
KRCBL_API WCHAR* KB_GetMemoryS(int count) {
    if (count < 0) return nullptr;
    return static_cast<WCHAR*>(std::calloc(count ? static_cast<size_t>(count) : 1, sizeof(WCHAR)));
}

KRCBL_API char* KB_GetMemoryC(int length) {
    if (length < 0) return nullptr;
    return static_cast<char*>(std::calloc(length ? static_cast<size_t>(length) : 1, 1));
}

KRCBL_API void KB_FreeMemoryN(DWORD* block) { std::free(block); }
KRCBL_API void KB_FreeMemoryS(WCHAR* block) { std::free(block); }
KRCBL_API void KB_FreeMemoryC(void* block) { std::free(block); }

// Writes three bytes, the terminator included: 0xAF has the halves 10 and 15 and gives "AF".
KRCBL_API void KB_Char2Hex(BYTE value, char* out) {
    if (!out) return;
    static const char kDigits[] = "0123456789ABCDEF";
    out[0] = kDigits[value >> 4];
    out[1] = kDigits[value & 0x0F];
    out[2] = 0;
}

// Reads at most two digits and stops at the first character that is not one: "4F" gives 4 * 16 +
// 15 = 79, "7" gives 7 and "G1" gives 0. The terminator is not a digit either, so nothing behind
// it is read.
KRCBL_API void KB_Hex2Char(const char* text, BYTE* out) {
    if (!out) return;
    unsigned v = 0;
    for (int i = 0; text && i < 2; ++i) {
        int d = HexDigit(text[i]);
        if (d < 0) break;
        v = v * 16 + static_cast<unsigned>(d);
    }
    *out = static_cast<BYTE>(v);
}

// Needs 2 * length + 1 bytes in out, so 7 for 3 bytes. Each KB_Char2Hex call writes a terminator
// that the next one overwrites.
KRCBL_API void KB_CharStr2HexStr(const BYTE* bytes, char* out, int length) {
    if (!out) return;
    int i = 0;
    for (; bytes && i < length; ++i) KB_Char2Hex(bytes[i], out + 2 * i);
    // Needed for a null source or a length of 0 or less, where the loop wrote nothing and out must
    // still become an empty text.
    out[2 * (i > 0 ? i : 0)] = 0;
}

KRCBL_API void KB_HexStr2CharStr(const char* text, BYTE* out, int length) {
    if (!out) return;
    // Bytes beyond the end of a short text are 0; nothing is read past its terminator.
    size_t available = text ? std::strlen(text) : 0;
    // Always fills length bytes. "ABC" with length 3 gives 0xAB, then 0x0C from the single digit
    // left, then 0.
    for (int i = 0; i < length; ++i) {
        size_t pos = 2 * static_cast<size_t>(i);
        if (pos < available) KB_Hex2Char(text + pos, out + i);
        else out[i] = 0;
    }
}

// Returns a new zero-terminated block that the caller releases with KB_FreeMemoryS, or null for
// null text or a failed allocation. The capacity is counted in units and multiplied by their size,
// because KB_GetMemoryC counts bytes.
KRCBL_API WCHAR* KB_ConvAnsiToUnicode(const char* text) {
    if (!text) return nullptr;
    size_t n = std::strlen(text);
    size_t capacity = 2 * n + 1;
    auto* out = reinterpret_cast<WCHAR*>(KB_GetMemoryC(static_cast<int>(capacity * sizeof(WCHAR))));
    if (!out) return nullptr;
    std::u16string wide = platform::AnsiToWide(std::string_view(text, n));
    if (wide.size() > capacity - 1) wide.resize(capacity - 1);
    wide.copy(out, wide.size());
    out[wide.size()] = 0;
    return out;
}

KRCBL_API char* KB_ConvUnicodeToAnsi(LPCWSTR text) {
    if (!text) return nullptr;
    size_t n = Length(text);
    // Allows two bytes for each UTF-16 unit plus a reserve: 3 units give 8 bytes, so at most 7 are
    // kept before the terminator and a longer conversion is cut.
    size_t capacity = 2 * n + 2;
    char* out = KB_GetMemoryC(static_cast<int>(capacity));
    if (!out) return nullptr;
    std::string bytes = platform::WideToAnsi(std::u16string_view(text, n));
    if (bytes.size() > capacity - 1) bytes.resize(capacity - 1);
    std::memcpy(out, bytes.data(), bytes.size());
    out[bytes.size()] = 0;
    return out;
}

KRCBL_API double KB_ttod(LPCWSTR text) {
    if (!text) return 0.0;
    // Only ASCII can be part of a number; the first other character ends the text.
    std::string narrow;
    for (const char16_t* p = text; *p && *p < 0x80; ++p) narrow.push_back(static_cast<char>(*p));
    // Parses the longest valid start, so "12abc" gives 12, and a text that does not begin with a
    // number gives 0.
    return strtod_l(narrow.c_str(), nullptr, CLocale());
}

KRCBL_API float KB_ttof(LPCWSTR text) { return static_cast<float>(KB_ttod(text)); }

// Swaps the two bytes of each unit in place, so 0x1234 becomes 0x3412. The walk ends at the
// terminator or at a unit equal to 0xCD00, which stays unswapped like those after it.
KRCBL_API int KB_ConvEndian(WCHAR* text) {
    if (!text) return 0;
    // Measured before the swap, since swapped units would convert to other text. The result is the
    // UTF-8 length of the original text plus one.
    int bytes = static_cast<int>(platform::ToUtf8(std::u16string_view(text)).size()) + 1;
    for (WCHAR* p = text; *p && *p != 0xCD00; ++p) *p = static_cast<WCHAR>((*p << 8) | (*p >> 8));
    return bytes;
}

KRCBL_API BOOL KB_ConvSeparateStrToStringArray(KBStringArray* parts, LPCWSTR text, LPCWSTR separator) {
    if (!parts) return FALSE;
    std::u16string_view t = text ? std::u16string_view(text) : std::u16string_view();
    std::u16string_view sep = separator ? std::u16string_view(separator) : std::u16string_view();
    // Collected apart from *parts, so text and separator may point into the old contents of the
    // list until the splitting is done.
    std::vector<std::u16string> found;
    if (sep.empty()) {
        // Nothing to split at: the whole text is the one part.
        found.emplace_back(t);
    } else {
        size_t start = 0;
        for (size_t p = t.find(sep, start); p != std::u16string_view::npos; p = t.find(sep, start)) {
            found.emplace_back(t.substr(start, p - start));
            start = p + sep.size();
        }
        // What follows the last separator is always added, even when empty: "a,,b" gives "a", ""
        // and "b", "a," gives "a" and "", and an empty text gives one empty part.
        found.emplace_back(t.substr(start));
    }
    *parts = std::move(found);
    return TRUE;
}

// The reverse of the split: separators stand only between parts, so an empty list gives an empty
// text. The previous contents of *text are replaced.
KRCBL_API BOOL KB_ConvStringArrayToSeparateStr(std::u16string* text, const KBStringArray* parts, LPCWSTR separator) {
    if (!text || !parts) return FALSE;
    std::u16string_view sep = separator ? std::u16string_view(separator) : std::u16string_view();
    std::u16string joined;
    for (size_t i = 0; i < parts->size(); ++i) {
        if (i) joined += sep;
        joined += (*parts)[i];
    }
    *text = std::move(joined);
    return TRUE;
}

// Digits must be ASCII, but letters of other scripts pass when the locale knows them. Null and
// empty texts give FALSE.
KRCBL_API BOOL KB_IsAlphaNumStr(LPCWSTR text) {
    if (!text || !*text) return FALSE;
    for (const char16_t* p = text; *p; ++p) {
        if (*p >= u'0' && *p <= u'9') continue;
        if (!iswalpha_l(static_cast<wint_t>(*p), Utf8Locale())) return FALSE;
    }
    return TRUE;
}

// Accepts neither sign, point nor space, so "-1" fails. The length is not limited, so a TRUE does
// not promise that the number fits an int.
KRCBL_API BOOL KB_IsDigitStr(LPCWSTR text) {
    if (!text || !*text) return FALSE;
    for (const char16_t* p = text; *p; ++p)
        if (*p < u'0' || *p > u'9') return FALSE;
    return TRUE;
}

// Moves each channel toward 255 in 75 steps; percent is expected to lie between 0 and 100. With
// 50, c is 50 * 75 / 100 = 37, and a channel of 0 becomes 3.4 * 37 = 125.8, cut to 125. Red is the
// lowest byte, and the top byte of the result is 0.
KRCBL_API COLORREF KB_GetFadedColor(unsigned percent, COLORREF color) {
    unsigned p = percent & 0xFF;
    unsigned c = p * 75 / 100;
    auto fade = [c](unsigned channel) -> unsigned {
        // Single precision on purpose: the skins' gradients were tuned with it.
        float step = static_cast<float>(255 - channel) / 75.0f;
        float value = static_cast<float>(channel) + step * static_cast<float>(c);
        return static_cast<unsigned>(static_cast<int>(value)) & 0xFF;
    };
    unsigned r = fade(color & 0xFF);
    unsigned g = fade((color >> 8) & 0xFF);
    unsigned b = fade((color >> 16) & 0xFF);
    return r | (g << 8) | (b << 16);
}

}  // extern "C"
