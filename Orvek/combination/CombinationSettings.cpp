/*
 * Moves the combination screens' options between the registry and their in-memory forms: an array
 * of filter ticks and a bit mask of excluded numbers. The text parsers serve typed lists, and the
 * exclude list uses the same parser for its stored value, so both obey one set of rules.
 */
#include "combination/CombinationSettings.h"

#include "base/Settings.h"
#include "base/TextKit.h"

FilterSwitches ReadFilterTicks() {
    FilterSwitches ticks{};
    for (int i = 0; i < kVerifyFilterCount; ++i) {
        ticks[i] = ReadRegDword(setting::kFilterKey, setting::FilterSwitchName(i).data(), 0) == 1 ? 1 : 0;
    }
    return ticks;
}

bool StoreFilterTicks(const FilterSwitches& ticks) {
    for (int i = 0; i < kVerifyFilterCount; ++i) {
        if (!WriteRegDword(setting::kFilterKey, setting::FilterSwitchName(i).data(), ticks[i] ? 1 : 0)) return false;
    }
    return true;
}

DWORD ReadNoPrtCng() { return ReadRegDword(setting::kNoPrtCng, 0); }

// Without logFailure the write goes straight to KB_SetRegDW, past the wrapper that logs the
// failure line.
bool WriteNoPrtCng(DWORD value, bool logFailure) {
    if (logFailure) return WriteRegDword(setting::kNoPrtCng, value);
    return KB_SetRegDW(HKEY_LOCAL_MACHINE, setting::kNoPrtCng.key, setting::kNoPrtCng.name, value) != 0;
}

// Clears *ticks first, so after a false return it may hold the filters read before the bad part.
// "2,5" sets entries 2 and 5; empty text, a trailing comma or a space gives a part that is not one
// digit and fails. Repeats are harmless.
bool ParseFilterList(const std::string& text, FilterSwitches* ticks) {
    ticks->fill(0);
    if (text == "none") return true;
    if (text == "all") {
        ticks->fill(1);
        return true;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (part.size() != 1 || part[0] < '0' || part[0] > '8') return false;
        (*ticks)[part[0] - '0'] = 1;
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Builds the mask in m and stores it only on success, so a rejected list leaves *mask as it was.
// "3,17" gives bits 3 and 17; "3,03" fails because bit 3 is already set. Empty text is a valid
// empty list.
bool ParseExcludeList(std::u16string_view text, std::uint64_t* mask) {
    std::uint64_t m = 0;
    if (!text.empty()) {
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = text.find(u',', start);
            const std::u16string_view part =
                text.substr(start, comma == std::u16string_view::npos ? text.npos : comma - start);
            std::uint64_t v = 0;
            if (!ParseDigitField(part, 1, 2, &v)) return false;
            if (v < 1 || v > 45 || ((m >> v) & 1)) return false;
            m |= std::uint64_t(1) << v;
            if (comma == std::u16string_view::npos) break;
            start = comma + 1;
        }
    }
    if (__builtin_popcountll(m) > kMaxExcludedNumbers) return false;
    *mask = m;
    return true;
}

std::u16string FormatExcludeList(std::uint64_t mask) {
    std::u16string text;
    for (int v = 1; v <= 45; ++v) {
        if (!((mask >> v) & 1)) continue;
        if (!text.empty()) text += u',';
        // Ten places are the most PutTwoDigits can write for a 32-bit value; 3 becomes "03".
        char16_t digits[10];
        text.append(digits, PutTwoDigits(static_cast<unsigned>(v), digits));
    }
    return text;
}

std::uint64_t ReadExcludeNumbers() {
    std::u16string text;
    std::uint64_t mask = 0;
    if (!TryReadRegText(setting::kExcludeNumbers, &text) || !ParseExcludeList(text, &mask)) return 0;
    return mask;
}

bool StoreExcludeNumbers(std::uint64_t mask) { return WriteRegText(setting::kExcludeNumbers, FormatExcludeList(mask)); }
