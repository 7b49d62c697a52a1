#pragma once
// Registry stand-in: a hive of keys and typed values kept in one SQLite database.
// Every call is atomic; worker threads may read while the UI thread writes.
// The hive lives in the install folder ("registry.db" beside the executable) unless
// ORVEK_REGISTRY names another file or SetHivePath was called.
#include <string>
#include "platform/WinTypes.h"

namespace platform {

void SetHivePath(const std::string& nativePath);  // empty = default
std::string HivePath();

// Why the calling thread's last hive call failed, so that a refusal can name its cause.
// A call that succeeds leaves the previous cause in place; ClearHiveFault starts afresh.
enum class HiveFault {
    None,
    DiskFull,     // no room for the hive or its journal
    ReadOnly,     // the hive or its folder cannot be written (read-only folder or mount)
    Locked,       // another process held the hive for longer than the wait
    Damaged,      // the file is not a hive (or its pages are broken)
    CannotOpen,   // any other reason the file cannot be opened (a folder, no access, ...)
};
HiveFault LastHiveFault();
void ClearHiveFault();
// A hive that cannot be written (read-only folder or mount) is opened for reading only:
// the settings can be read, every write fails with HiveFault::ReadOnly.
bool HiveIsReadOnly();
// How long a write waits for another process's write before it fails with
// HiveFault::Locked. Default 5000 ms; tests shorten it.
void SetHiveBusyTimeout(int milliseconds);

LONG RegCreateKeyEx(HKEY root, const char16_t* subKey, HKEY* result);
LONG RegOpenKeyEx(HKEY root, const char16_t* subKey, bool write, HKEY* result);
LONG RegCloseKey(HKEY key);
// data may be null to ask for the size; *size is in bytes.
LONG RegQueryValueEx(HKEY key, const char16_t* valueName, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueEx(HKEY key, const char16_t* valueName, DWORD type, const BYTE* data, DWORD size);
// Several values of one key in one transaction: either all are written or none. On a
// failure *failedIndex (may be null) gets the index of the value that could not be
// written, or `count` when the transaction itself could not be committed.
struct RegValueWrite {
    const char16_t* name;
    DWORD type;
    const BYTE* data;
    DWORD size;
};
LONG RegSetValuesEx(HKEY key, const RegValueWrite* values, size_t count, size_t* failedIndex);
LONG RegDeleteValue(HKEY key, const char16_t* valueName);
LONG RegDeleteKey(HKEY root, const char16_t* subKey);  // with everything below it
// name gets the index-th sub-key / value name; *nameLen in characters (in: capacity).
LONG RegEnumKeyEx(HKEY key, DWORD index, char16_t* name, DWORD* nameLen);
LONG RegEnumValue(HKEY key, DWORD index, char16_t* name, DWORD* nameLen, DWORD* type);

}  // namespace platform
