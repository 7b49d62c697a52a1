// Log lines: each call opens the file for appending, writes one whole line and closes it
// again, so lines of different threads never interleave inside a line.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "Format.h"
#include "KRCBL.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"

namespace {

std::u16string Stamp() {
    SYSTEMTIME t{};
    platform::GetSystemTime(&t);
    char buf[64];  // room for any WORD values, not just real dates
    std::snprintf(buf, sizeof buf, "[%04d/%02d/%02d %02d:%02d:%02d] ", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    std::u16string out;
    for (const char* p = buf; *p; ++p) out.push_back(static_cast<unsigned char>(*p));
    return out;
}

// Appends the line in UTF-8; never creates folders. 0 when the file cannot be opened.
int AppendLine(const char16_t* filePath, const std::u16string& line) {
    if (!filePath || !*filePath) return 0;
    std::string native = platform::ToNativePath(filePath);
    int fd = ::open(native.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return 0;
    std::string bytes = platform::ToUtf8(line);
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            break;  // the line is lost (full storage); the file was opened, as the caller asked
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    ::close(fd);
    return 1;
}

int WriteStamped(const char16_t* filePath, const char16_t* format, va_list args) {
    std::u16string line = Stamp();
    line += krcbl::FormatV(format, args);
    line += u'\n';
    return AppendLine(filePath, line);
}

}  // namespace

extern "C" {

KRCBL_API int KB_PrintLogEx(unsigned messageLevel, unsigned currentLevel, LPCWSTR filePath, LPCWSTR format, ...) {
    if ((messageLevel & currentLevel) == 0) return 1;
    va_list args;
    va_start(args, format);
    int rc = WriteStamped(filePath, format, args);
    va_end(args);
    return rc;
}

KRCBL_API int KB_PrintLog(LPCWSTR filePath, LPCWSTR format, ...) {
    va_list args;
    va_start(args, format);
    int rc = WriteStamped(filePath, format, args);
    va_end(args);
    return rc;
}

KRCBL_API int KB_DebugLog(LPCWSTR format, ...) {
    WCHAR folder[256] = {};
    WCHAR name[256] = {};
    if (!KB_GetModulePath(folder, 1) || !KB_GetModuleName(name, 1)) return 0;
    SYSTEMTIME t{};
    platform::GetSystemTime(&t);
    char date[64];
    std::snprintf(date, sizeof date, ".%04d%02d%02d.txt", t.wYear, t.wMonth, t.wDay);
    std::u16string path = std::u16string(folder) + name;
    for (const char* p = date; *p; ++p) path.push_back(static_cast<unsigned char>(*p));
    va_list args;
    va_start(args, format);
    std::u16string line = krcbl::FormatV(format, args);
    va_end(args);
    line += u'\n';
    return AppendLine(path.c_str(), line);
}

}  // extern "C"
