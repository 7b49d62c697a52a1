/*
 * Turns wheel specifications, sets and files to and from text, passing number sets around as bit
 * masks in which bit n is number n. The parsers build their result locally and write the caller's
 * output only on success. WheelCsv and ParseWheelFile are a pair: rows written by one must stay
 * readable by the other, and both rely on GuaranteeText for the guarantee row. WheelSpecError is
 * the gate BuildWheel applies before it does any work.
 */
#include "combination/Wheel.h"

#include <bit>
#include <cstdio>

#include "base/NumberText.h"
#include "base/TextKit.h"
#include "platform/CodePage.h"
#include "saved/Ledger.h"

namespace {

// Strips '\r' too, so files with CRLF line ends parse like those with LF. The result is a view
// into the caller's text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == ';'; }

}  // namespace

void WheelPicks::Tap(int number) {
    if (number < 1 || number > 45) return;
    const NumberMask bit = NumberMask(1) << number;
    pool ^= bit;
    // Keeps the keys within the pool: tapping out a key also drops its key mark, so tapping it in
    // again brings it back as a plain number.
    keys &= pool;
}

void WheelPicks::Hold(int number) {
    if (number < 1 || number > 45) return;
    const NumberMask bit = NumberMask(1) << number;
    keys ^= bit;
    // Holding a number outside the pool adds it as a key in one step; holding it again clears only
    // the key, and the number stays in the pool.
    pool |= keys;
}

bool ParseNumberList(std::string_view text, NumberMask* mask) {
    NumberMask m = 0;
    if (text.empty()) return false;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing comma still yields one last, empty item for the
    // parser to judge instead of being dropped.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        const std::size_t dash = item.find('-');
        int first = 0, last = 0;
        if (dash == std::string_view::npos) {
            if (!ParseDecimalInt(item, 1, 45, &first)) return false;
            last = first;
        } else if (!ParseDecimalInt(item.substr(0, dash), 1, 45, &first) ||
                   !ParseDecimalInt(item.substr(dash + 1), 1, 45, &last) || last < first) {
            return false;
        }
        for (int n = first; n <= last; ++n) {
            const NumberMask bit = NumberMask(1) << n;
            // Overlaps count as repeats: "1-5,5" fails at the second 5.
            if (m & bit) return false;
            m |= bit;
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    *mask = m;
    return true;
}

bool ParseGuarantee(std::string_view text, WheelGuarantee* guarantee) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return false;
    int t = 0, m = 0;
    if (!ParseDecimalInt(text.substr(0, slash), 1, 6, &t) || !ParseDecimalInt(text.substr(slash + 1), 1, 6, &m) ||
        t > m)
        return false;
    *guarantee = WheelGuarantee{t, m};
    return true;
}

// The arguments go in as m, then t. ParseGuaranteeText searches for this exact wording, so
// changing it also changes which exported files can be read back.
std::u16string GuaranteeText(const WheelGuarantee& g) {
    return FormatText("6개 중 %d개 맞으면 최소 %d개 맞는 게임 보장", g.m, g.t);
}

std::vector<WheelGuarantee> WheelGuaranteeChoices() {
    std::vector<WheelGuarantee> choices;
    // Gives 3/3, 2/3, 4/4, 3/4, 2/4 and so on, as t/m.
    for (int m = 3; m <= 6; ++m)
        for (int t = m; t >= 2; --t) choices.push_back(WheelGuarantee{t, m});
    return choices;
}

bool ParseGuaranteeText(std::u16string_view text, WheelGuarantee* guarantee) {
    // Tries every valid pair, including those the choices leave out, and accepts the sentence
    // anywhere in the line.
    for (int m = 1; m <= 6; ++m)
        for (int t = 1; t <= m; ++t)
            if (text.find(GuaranteeText(WheelGuarantee{t, m})) != std::u16string_view::npos) {
                *guarantee = WheelGuarantee{t, m};
                return true;
            }
    return false;
}

int NumberCount(NumberMask mask) { return std::popcount(mask); }

std::vector<int> MaskNumbers(NumberMask mask) {
    std::vector<int> numbers;
    // Clearing the lowest bit each round gives ascending order; BuildWheel uses the index in this
    // list as the pool position.
    for (; mask; mask &= mask - 1) numbers.push_back(std::countr_zero(mask));
    return numbers;
}

std::u16string NumberMaskText(NumberMask mask) {
    std::u16string text;
    for (int n : MaskNumbers(mask)) {
        if (!text.empty()) text += u' ';
        text += TwoDigitText(n);
    }
    return text;
}

std::u16string WheelSpecError(const WheelSpec& spec) {
    const int v = NumberCount(spec.pool);
    if ((spec.pool & ~kAllNumbersMask) != 0) return u"번호는 1부터 45까지입니다.";
    if ((v < kWheelMinPool || v > kWheelMaxPool) && v != kWheelWholeGame)
        return u"번호풀은 7개에서 30개까지, 또는 45개 전부로 고르십시오.";
    const WheelGuarantee g = spec.guarantee;
    if (g.t < 1 || g.m > 6 || g.t > g.m) return u"보장 조건이 올바르지 않습니다.";
    if ((spec.keys & ~spec.pool) != 0) return u"고정수는 번호풀 안의 번호여야 합니다.";
    // A case without any key must be met by t other numbers of a set, so the keys may fill at most
    // 6 - t places: with t = 4, two keys.
    if (NumberCount(spec.keys) > 6 - g.t) return FormatText("이 보장에는 고정수를 %d개까지 둘 수 있습니다.", 6 - g.t);
    return {};
}

std::u16string GroupedText(std::uint64_t value) {
    std::u16string text = AmountText(static_cast<std::int64_t>(value));
    // The won sign is a single UTF-16 unit, so one pop_back removes it whole.
    if (!text.empty() && text.back() == u'원') text.pop_back();
    return text;
}

std::int64_t WheelPrice(std::size_t sets) { return static_cast<std::int64_t>(sets) * kSetPrice; }

std::u16string WheelPriceText(std::size_t sets) {
    return AmountText(WheelPrice(sets)) + u" (" + DecimalText(static_cast<long long>(sets)) + u"게임)";
}

WheelFile ParseWheelFile(std::string_view text) {
    WheelFile file;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        // Blank lines are counted as well, so badLines matches the numbering of the file.
        ++lineNumber;
        if (line.empty()) continue;
        const std::u16string wide = platform::FromUtf8(line);
        WheelGuarantee g;
        if (ParseGuaranteeText(wide, &g)) {
            file.hasGuarantee = true;
            file.guarantee = g;
            continue;
        }
        const bool pool = wide.rfind(kWheelPoolLabel, 0) == 0, keys = wide.rfind(kWheelKeysLabel, 0) == 0;
        std::string_view numbers = line;
        if (pool || keys) {
            // The label, then the numbers (as the CSV and orvek-cli write them).
            std::size_t i = 0;
            while (i < numbers.size() && !(numbers[i] >= '0' && numbers[i] <= '9')) ++i;
            // Bytes of the Korean label are all above 0x7F in UTF-8, so the first ASCII digit
            // found starts the numbers.
            numbers.remove_prefix(i);
        }
        NumberMask mask = 0;
        int count = 0;
        bool onlyNumbers = true, inRange = true;
        for (std::size_t i = 0; i < numbers.size();) {
            if (IsSeparator(numbers[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < numbers.size() && !IsSeparator(numbers[j])) ++j;
            int n = 0;
            // Accepting 0 to 99 rather than 1 to 45 lets a mistyped 46 be reported as a bad line,
            // while words such as the CSV header "n1" mark the line as text to skip.
            if (!ParseDecimalInt(numbers.substr(i, j - i), 0, 99, &n)) {
                onlyNumbers = false;
                break;
            }
            // The range test comes first so the shift stays valid. A repeat clears the same flag,
            // yet still counts towards the six.
            if (n < 1 || n > 45 || (mask >> n & 1)) inRange = false;
            else mask |= NumberMask(1) << n;
            ++count;
            i = j;
        }
        if (!onlyNumbers) continue;
        if (pool || keys) {
            if (!inRange) {
                file.badLines.push_back(lineNumber);
            } else if (pool) {
                file.hasPool = true;
                file.pool = mask;
            } else {
                file.keys = mask;
            }
            continue;
        }
        // A line of separators alone, such as ",,", is neither a set nor an error.
        if (count == 0) continue;
        if (count != 6 || !inRange) {
            file.badLines.push_back(lineNumber);
            continue;
        }
        file.sets.push_back(mask);
        file.numbers |= mask;
    }
    return file;
}

std::string WheelCsv(const WheelSpec& spec, const std::vector<NumberMask>& sets) {
    std::string csv = "n1,n2,n3,n4,n5,n6\n";
    for (NumberMask set : sets) {
        std::string row;
        for (int n : MaskNumbers(set)) {
            char two[8];
            std::snprintf(two, sizeof two, "%s%02d", row.empty() ? "" : ",", n);
            row += two;
        }
        csv += row + "\n";
    }
    csv += platform::ToUtf8(GuaranteeText(spec.guarantee)) + "\n";
    csv += platform::ToUtf8(kWheelPoolLabel) + "," + platform::ToUtf8(NumberMaskText(spec.pool)) + "\n";
    // Without keys the row is left out, and reading the file back leaves keys at 0.
    if (spec.keys) csv += platform::ToUtf8(kWheelKeysLabel) + "," + platform::ToUtf8(NumberMaskText(spec.keys)) + "\n";
    return csv;
}
