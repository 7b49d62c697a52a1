#pragma once
// The device's system code page (949, Korean) through iconv.
#include <string>
#include <string_view>

namespace platform {

// Unconvertible characters become '?'; never throws.
std::string WideToAnsi(std::u16string_view text);
std::u16string AnsiToWide(std::string_view bytes);

// UTF-8 helpers for our own files, logs and the CLI.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace platform
