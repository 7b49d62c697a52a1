#pragma once
// What the files of data/ share: a header line, one record a line, and a fault named by the
// line it stands on.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Walks the text line by line: LF or CRLF ends a line, a UTF-8 byte order mark before the
// header is allowed, the first line must be `header`, empty lines after it are skipped. Every
// other line goes to onLine, which returns an empty text for a good line or its fault. On a
// fault *error is "line N: <fault>" (or says the header is wrong, or the text is empty) and
// the result is false.
bool ForEachCsvLine(std::string_view text, std::string_view header,
                    const std::function<std::string(std::string_view line)>& onLine, std::string* error);

// Reads a whole file given by its native path; *error says "cannot open/read <path>".
bool ReadCsvFileText(const std::string& nativePath, std::string* text, std::string* error);

// A whole field as a decimal number (an optional '-', digits, nothing else).
bool ParseCsvInt(std::string_view text, std::int64_t* value);

// How a line treats the quote character.
enum class CsvQuotes {
    Plain,   // a quote is text like any other (files of numbers and dates only)
    Fields,  // a field that starts with a quote runs to its closing quote and may hold commas;
             // "" inside stands for one quote
};

// Splits one line into its fields at the commas (an empty line is one empty field). With
// quoted fields, a quote that is not closed, text after a closing quote or a quote inside
// an unquoted field makes the result false and *fault says which.
bool SplitCsvLine(std::string_view line, CsvQuotes quotes, std::vector<std::string>* fields, std::string* fault);
