#pragma once
// The program's small text kit: numbers, dates and amounts as the screens, files and logs
// write them. Numbers typed by a user are parsed with NumberText.h.
#include <string>

#include "base/NumberText.h"

// printf-style formatting straight into a UTF-16 text; the format and any %s arguments are
// UTF-8 (the program's Korean literals are).
std::u16string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
