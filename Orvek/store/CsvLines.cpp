/*
 * Takes a data file apart in steps that share no state: ReadCsvFileText loads it, ForEachCsvLine
 * hands out its lines, and a line callback can use SplitCsvLine and ParseCsvInt on the fields.
 * Faults travel back as texts, and the first one ends the walk.
 */
#include "store/CsvLines.h"

#include <charconv>
#include <fstream>
#include <sstream>

bool ForEachCsvLine(std::string_view text, std::string_view header,
                    const std::function<std::string(std::string_view line)>& onLine, std::string* error) {
    std::size_t pos = 0;
    int lineNo = 0;
    bool headerSeen = false;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // A final newline puts pos at the end of the text, so it does not produce one more empty
        // line.
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!headerSeen) {
            if (line.size() >= 3 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
            if (line != header) {
                *error = "line 1: the header must be '" + std::string(header) + "'";
                return false;
            }
            headerSeen = true;
            continue;
        }
        // The line was already counted, so the numbers in fault texts match the file even after
        // blank lines.
        if (line.empty()) continue;
        std::string fault = onLine(line);
        if (!fault.empty()) {
            *error = "line " + std::to_string(lineNo) + ": " + fault;
            return false;
        }
    }
    // Reached only when the text has no bytes at all; a lone newline already fails the header
    // comparison.
    if (!headerSeen) {
        *error = "the file is empty";
        return false;
    }
    return true;
}

bool ReadCsvFileText(const std::string& nativePath, std::string* text, std::string* error) {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) {
        *error = "cannot open " + nativePath;
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        *error = "cannot read " + nativePath;
        return false;
    }
    *text = std::move(buffer).str();
    return true;
}

bool ParseCsvInt(std::string_view text, std::int64_t* value) {
    if (text.empty()) return false;
    // "12x" stops before the end and fails, though *value already holds 12; a number too large for
    // 64 bits fails and leaves *value alone. Use the value only when the result is true.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool SplitCsvLine(std::string_view line, CsvQuotes quotes, std::vector<std::string>* fields, std::string* fault) {
    fields->clear();
    std::size_t i = 0;
    for (;;) {
        std::string field;
        if (quotes == CsvQuotes::Fields && i < line.size() && line[i] == '"') {
            ++i;
            for (;;) {
                if (i >= line.size()) {
                    *fault = "a quoted field is not closed";
                    return false;
                }
                if (line[i] == '"') {
                    // Two quotes in a row are one quote of text, so "a""b" yields a"b; a single
                    // one closes the field.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.push_back(line[i++]);
            }
            if (i < line.size() && line[i] != ',') {
                *fault = "text after a quoted field";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ',') {
                if (quotes == CsvQuotes::Fields && line[i] == '"') {
                    *fault = "a quote inside an unquoted field";
                    return false;
                }
                field.push_back(line[i++]);
            }
        }
        fields->push_back(std::move(field));
        // Tested after the field is stored, so a line ending in a comma goes round once more: "a,"
        // gives "a" and an empty field.
        if (i >= line.size()) return true;
        ++i;  // the comma
    }
}
