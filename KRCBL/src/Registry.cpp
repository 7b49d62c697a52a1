// Self-contained registry calls: each opens (or creates) its key, does one thing and
// closes the key again.
#include <cstring>

#include "KRCBL.h"
#include "platform/Registry.h"

namespace {

constexpr DWORD kBufferBytes = 1024;  // callers' buffers hold this many bytes
constexpr DWORD kEnumNameChars = 1024;

// Common reader for text, ANSI and binary values. The stored type is fetched but not compared, and
// the number of bytes read is not passed on. A caller that needs to find the end of the data
// should therefore zero its buffer first.
BOOL GetRaw(HKEY root, LPCWSTR subKey, LPCWSTR valueName, void* buffer) {
    if (!buffer) return FALSE;
    HKEY key = nullptr;
    if (platform::RegOpenKeyEx(root, subKey, false, &key) != ERROR_SUCCESS) return FALSE;
    DWORD type = 0;
    // The size goes in as the capacity, so buffer must really hold 1024 bytes however short the
    // value is expected to be.
    DWORD size = kBufferBytes;
    LONG rc = platform::RegQueryValueEx(key, valueName, &type, static_cast<BYTE*>(buffer), &size);
    platform::RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

// Goes through KB_CreateRegKey, so writing a value also creates a missing key. That key stays when
// the write itself fails.
BOOL SetRaw(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    if (!KB_CreateRegKey(root, subKey, &key)) return FALSE;
    LONG rc = platform::RegSetValueEx(key, valueName, type, static_cast<const BYTE*>(data), size);
    KB_FreeRegkey(&key);
    return rc == ERROR_SUCCESS;
}

// Appends to names without clearing it, so a list that is used again grows unless the caller
// empties it. The flag values chooses between value names and subkey names.
BOOL EnumNames(HKEY root, LPCWSTR subKey, KBStringArray* names, bool values) {
    if (!names) return FALSE;
    HKEY key = nullptr;
    if (platform::RegOpenKeyEx(root, subKey, false, &key) != ERROR_SUCCESS) return FALSE;
    // The index rises until a call reports something other than success, which is how the end of
    // the list shows. The result is TRUE even when no name was found; FALSE means a null list or a
    // key that could not be opened.
    for (DWORD index = 0;; ++index) {
        // Name and length are set up anew in each round: the call replaces the capacity in len by
        // the length of the name, which would be too small a capacity for a longer name next.
        WCHAR name[kEnumNameChars + 1] = {};
        DWORD len = kEnumNameChars + 1;  // capacity with the terminator: names of 1024 fit
        LONG rc = values ? platform::RegEnumValue(key, index, name, &len, nullptr)
                         : platform::RegEnumKeyEx(key, index, name, &len);
        if (rc != ERROR_SUCCESS) break;
        names->push_back(std::u16string(name, len));
    }
    platform::RegCloseKey(key);
    return TRUE;
}

}  // namespace

extern "C" {

// With a key pointer the caller receives the open handle and must release it with KB_FreeRegkey.
// With null the key is only created and closed at once. On failure *key is not written.
KRCBL_API BOOL KB_CreateRegKey(HKEY root, LPCWSTR subKey, HKEY* key) {
    HKEY made = nullptr;
    if (platform::RegCreateKeyEx(root, subKey, &made) != ERROR_SUCCESS) return FALSE;
    if (key) *key = made;
    else platform::RegCloseKey(made);
    return TRUE;
}

KRCBL_API BOOL KB_DeleteRegKey(HKEY root, LPCWSTR subKey) {
    return platform::RegDeleteKey(root, subKey) == ERROR_SUCCESS;
}

// Opens the key and does not create it, so a missing key gives FALSE and is not left behind as a
// side effect.
KRCBL_API BOOL KB_DeleteRegValue(HKEY root, LPCWSTR subKey, LPCWSTR valueName) {
    HKEY key = nullptr;
    if (platform::RegOpenKeyEx(root, subKey, true, &key) != ERROR_SUCCESS) return FALSE;
    LONG rc = platform::RegDeleteValue(key, valueName);
    platform::RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

// Nulls the caller's handle after closing it, so a second call on the same variable does nothing.
KRCBL_API void KB_FreeRegkey(HKEY* key) {
    if (key && *key) {
        platform::RegCloseKey(*key);
        *key = nullptr;
    }
}

// Tests by opening, so a key that cannot be opened counts as absent.
KRCBL_API BOOL KB_IsRegKeyExist(HKEY root, LPCWSTR subKey) {
    HKEY key = nullptr;
    if (platform::RegOpenKeyEx(root, subKey, false, &key) != ERROR_SUCCESS) return FALSE;
    platform::RegCloseKey(key);
    return TRUE;
}

// The buffer holds 512 units. A stored text may fill it without a terminator, which is why
// KB_IsInternalMemory passes a zeroed buffer of 513.
KRCBL_API BOOL KB_GetRegSZ(HKEY root, LPCWSTR subKey, LPCWSTR valueName, WCHAR* buffer) {
    return GetRaw(root, subKey, valueName, buffer);
}

KRCBL_API BOOL KB_GetRegAnsiSZ(HKEY root, LPCWSTR subKey, LPCWSTR valueName, char* buffer) {
    return GetRaw(root, subKey, valueName, buffer);
}

KRCBL_API BOOL KB_GetRegBIN(HKEY root, LPCWSTR subKey, LPCWSTR valueName, BYTE* buffer) {
    return GetRaw(root, subKey, valueName, buffer);
}

KRCBL_API BOOL KB_GetRegDW(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD* value) {
    if (!value) return FALSE;
    HKEY key = nullptr;
    if (platform::RegOpenKeyEx(root, subKey, false, &key) != ERROR_SUCCESS) return FALSE;
    // Read into a copy, so a refused read leaves the caller's default in place.
    DWORD copy = *value;
    DWORD type = 0;
    // Limits the read to the 4 bytes of the local copy.
    DWORD size = sizeof copy;
    LONG rc = platform::RegQueryValueEx(key, valueName, &type, reinterpret_cast<BYTE*>(&copy), &size);
    platform::RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return FALSE;
    *value = copy;
    return TRUE;
}

// Null is stored as an empty text. The size counts bytes with the terminator: "AB" takes (2 + 1) *
// 2 = 6.
KRCBL_API BOOL KB_SetRegSZ(HKEY root, LPCWSTR subKey, LPCWSTR valueName, LPCWSTR text) {
    std::u16string_view t = text ? std::u16string_view(text) : std::u16string_view();
    std::u16string data(t);  // with its terminating zero
    return SetRaw(root, subKey, valueName, REG_SZ, data.c_str(),
                  static_cast<DWORD>((data.size() + 1) * sizeof(char16_t)));
}

// Stores the narrow bytes as they are, without their terminator: "abc" takes 3 bytes. A reader
// using KB_GetRegAnsiSZ finds the end only in a buffer zeroed beforehand.
KRCBL_API BOOL KB_SetRegAnsiSZ(HKEY root, LPCWSTR subKey, LPCWSTR valueName, const char* text) {
    DWORD size = text ? static_cast<DWORD>(std::strlen(text)) : 0;
    return SetRaw(root, subKey, valueName, REG_SZ, text, size);
}

// Stores the UTF-16 units themselves and does not parse them as hexadecimal; without a terminator
// "AB" takes 4 bytes.
KRCBL_API BOOL KB_SetRegBIN(HKEY root, LPCWSTR subKey, LPCWSTR valueName, LPCWSTR text) {
    std::u16string_view t = text ? std::u16string_view(text) : std::u16string_view();
    return SetRaw(root, subKey, valueName, REG_BINARY, t.data(), static_cast<DWORD>(t.size() * sizeof(char16_t)));
}

KRCBL_API BOOL KB_SetRegDW(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD value) {
    return SetRaw(root, subKey, valueName, REG_DWORD, &value, sizeof value);
}

KRCBL_API BOOL KB_RegEnumKey(HKEY root, LPCWSTR subKey, KBStringArray* names) {
    return EnumNames(root, subKey, names, false);
}

KRCBL_API BOOL KB_RegEnumValue(HKEY root, LPCWSTR subKey, KBStringArray* names) {
    return EnumNames(root, subKey, names, true);
}

}  // extern "C"
