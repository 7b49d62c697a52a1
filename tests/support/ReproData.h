#pragma once
// Inputs that once broke the program, kept in tests/data/repro/ and replayed by the tests
// of the layer each one reaches.
#include <string>

#include "support/TempInstall.h"

inline std::string ReproInput(const std::string& name) {
    const std::string bytes = TempInstall::readFile(std::string(ORVEK_SOURCE_DIR) + "/tests/data/repro/" + name);
    EXPECT_FALSE(bytes.empty()) << "missing repro input " << name;
    return bytes;
}
