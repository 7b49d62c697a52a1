#include "platform/PrivateLibrary.h"

#include <dlfcn.h>

namespace platform {

void* OpenPrivateLibrary(const char* fileName, std::string* why) {
    Dl_info self{};
    std::string path;
    if (dladdr(reinterpret_cast<void*>(&OpenPrivateLibrary), &self) && self.dli_fname) {
        path = self.dli_fname;
        const std::size_t slash = path.rfind('/');
        path = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }
    // Without a folder the loader's own search (the programs' run paths) is the fallback.
    path += fileName;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library && why) {
        const char* reason = dlerror();
        *why = reason ? reason : path;
    }
    return library;
}

}  // namespace platform
