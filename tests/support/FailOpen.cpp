// Failure injection: this test program's fopen() wins over the C library's, so a day file
// can be made unreadable even for a test that runs as root: every open of the target
// fails, while the file still exists for the size and existence queries.
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "support/FailOpen.h"

std::string& FailOpenTarget() {
    static std::string target;
    return target;
}

extern "C" FILE* fopen(const char* path, const char* mode) {
    using OpenFn = FILE* (*)(const char*, const char*);
    static OpenFn real = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "fopen"));
    const std::string& target = FailOpenTarget();
    if (!target.empty() && path && target == path) {
        errno = EACCES;
        return nullptr;
    }
    if (!real) {
        errno = ENOSYS;
        return nullptr;
    }
    return real(path, mode);
}
