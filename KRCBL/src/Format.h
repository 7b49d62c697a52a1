#pragma once
// printf-style formatting of UTF-16 format texts, for the log functions.
#include <cstdarg>
#include <string>

namespace krcbl {

// %s takes a const char16_t* (null prints "(null)"), %c a UTF-16 unit, %d %i %u %x %X
// %o 32-bit integers, %f %e %E %g %G doubles, %p a pointer, %% a percent sign. Flags
// "-+ #0", width and precision (also '*') work as in C. The length modifiers 'h', 'l'
// and 'L' change nothing, as on the handheld where long is 32 bits; 'll' and 'I64' take
// 64-bit integers. An unknown conversion is copied as it stands.
std::u16string FormatV(const char16_t* format, va_list args);

}  // namespace krcbl
