#pragma once
// What the files of data/ share: a header line, one record a line, and a fault named by the
// line it stands on.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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
