#pragma once
// The program's own libraries that a start does not need are opened when first used,
// from the folder that holds the platform library itself: the build's install folder, or
// the package's private library folder.
#include <string>

namespace platform {

// dlopen of "<that folder>/<fileName>"; null when it cannot be loaded, with the loader's
// reason in `why` (when given). The library stays loaded for the rest of the process.
void* OpenPrivateLibrary(const char* fileName, std::string* why = nullptr);

}  // namespace platform
