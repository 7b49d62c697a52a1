/*
 * Gives the fuzz entries their path, file and abort helpers, keeping paths in the program's device
 * form until a file system call needs the native one.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/Globals.h"
#include "platform/FileSystem.h"

namespace fs = std::filesystem;

std::u16string FuzzDevicePath(std::u16string_view relative) {
    return std::u16string(g_appGlobals.installPath) + std::u16string(relative);
}

void FuzzWriteFile(const std::u16string& devicePath, std::string_view bytes) {
    const fs::path native = platform::ToNativePath(devicePath);
    std::error_code ec;
    fs::create_directories(native.parent_path(), ec);
    // Closed and flushed when the function returns, so the parser called next reads the bytes from
    // disk.
    std::ofstream out(native, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void FuzzRemove(const std::u16string& devicePath) {
    std::error_code ec;
    fs::remove_all(platform::ToNativePath(devicePath), ec);
}

void FuzzViolation(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}
