#pragma once
// Text form of a verification outcome and the checks on numbers typed by a user, shared by
// the command-line front end and its tests.
#include <string>
#include <vector>

#include "LottoTypes.h"

// "05 11 23 30 41 44", then one "NAME\tRESULT" line per filter in filter order
// ("모든수합산\t합격", ...).
std::vector<std::u16string> FormatVerifyReport(const NumberArray& set, const NumberArray& results);

// Parses lottery numbers (decimal, 1 to 45, no repeats) into *out. On a bad entry *error
// says which and why, and the result is false.
bool ParseLottoNumbers(const std::vector<std::string>& texts, NumberArray* out, std::string* error);
