#pragma once
// Build settings with a run-time override from the environment.
#include <cstdlib>
#include <string>

namespace platform {

inline std::string BuildSetting(const char* envName, const char* buildDefault) {
    const char* v = std::getenv(envName);
    return (v && *v) ? std::string(v) : std::string(buildDefault);
}

}  // namespace platform
