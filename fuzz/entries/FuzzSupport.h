#pragma once
// Small helpers shared by the fuzz entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Device path below the install folder ("Temp\tmp.ltf" -> "<install>Temp\tmp.ltf").
std::u16string FuzzDevicePath(std::u16string_view relative);
// Writes bytes to a device path, creating its folders.
void FuzzWriteFile(const std::u16string& devicePath, std::string_view bytes);
// Removes a device path (file or folder tree); quiet when missing.
void FuzzRemove(const std::u16string& devicePath);

inline std::string_view FuzzBytes(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// A promise the program makes was broken: stop with a message the fuzzer records.
[[noreturn]] void FuzzViolation(const char* what);
