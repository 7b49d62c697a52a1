// Failure injection: this test program's rename() wins over the C library's, so the
// encryption functions can be shown what happens when the final rename is refused.
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "CryptTestUtil.h"

std::string& crypt_test::FailRenameTarget() {
    static std::string target;
    return target;
}

extern "C" int rename(const char* from, const char* to) noexcept {
    using RenameFn = int (*)(const char*, const char*);
    static RenameFn real = reinterpret_cast<RenameFn>(dlsym(RTLD_NEXT, "rename"));
    const std::string& target = crypt_test::FailRenameTarget();
    if (!target.empty() && to && target == to) {
        errno = EACCES;
        return -1;
    }
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    return real(from, to);
}
