/*
 * Turns a judged set into printable lines, and typed number texts into a NumberArray.
 */
#include "combination/VerifyReport.h"

#include <algorithm>

#include "base/NumberText.h"

std::vector<std::u16string> FormatVerifyReport(const NumberArray& set, const NumberArray& results) {
    std::vector<std::u16string> lines;
    std::u16string first;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (i) first += u' ';
        const unsigned v = set[i];
        if (v < 10) first += u'0';
        for (char c : std::to_string(v)) first += static_cast<char16_t>(c);
    }
    lines.push_back(first);
    for (int i = 0; i < kVerifyFilterCount; ++i) {
        // When results holds fewer codes than there are filters, the remaining filters are
        // reported as not verified instead of reading past its end.
        const unsigned code =
            i < static_cast<int>(results.size()) ? results[i] : static_cast<unsigned>(VerifyNotVerified);
        lines.push_back(std::u16string(kVerifyFilterNames[i]) + u'\t' + VerifyResultText(code));
    }
    return lines;
}

bool ParseLottoNumbers(const std::vector<std::string>& texts, NumberArray* out, std::string* error) {
    // Accepted numbers keep the typed order, and how many there are is not checked here. One bad
    // or repeated entry empties the list: 5, 7, 5 leaves nothing and the error names 5.
    out->clear();
    for (const std::string& text : texts) {
        int value = 0;
        if (!ParseDecimalInt(text, 1, 45, &value)) {
            *error = "'" + text + "' is not a number from 1 to 45";
            out->clear();
            return false;
        }
        if (std::find(out->begin(), out->end(), value) != out->end()) {
            *error = "the number " + std::to_string(value) + " is given twice";
            out->clear();
            return false;
        }
        out->push_back(static_cast<std::uint16_t>(value));
    }
    return true;
}
