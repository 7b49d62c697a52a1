#pragma once
// File-system stand-in. Program paths keep the handheld's backslash form
// ("\home\me\Orvek\Data\System\stcs.lif"); they are mapped to the operating system's
// form only here, at the boundary.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include "platform/WinTypes.h"

namespace platform {

// "\a\b\c.txt" -> "/a/b/c.txt" (UTF-8). Every backslash becomes a slash.
std::string ToNativePath(std::u16string_view devicePath);
// "/a/b/c.txt" -> "\a\b\c.txt".
std::u16string FromNativePath(std::string_view nativePath);

// Full device path of the running executable ("\...\Orvek\orvek-cli").
// Tests move the "executable" into a temporary install folder with the override.
std::u16string GetModuleFileName();
void SetModuleFileNameOverride(const std::u16string& devicePath);  // empty = real one

// Attributes of a path (INVALID_FILE_ATTRIBUTES when it does not exist).
DWORD GetFileAttributes(const char16_t* path);
BOOL SetFileAttributes(const char16_t* path, DWORD attributes);

HANDLE CreateFile(const char16_t* path, DWORD access, DWORD disposition, DWORD flags);
BOOL ReadFile(HANDLE h, void* buffer, DWORD toRead, DWORD* read);
BOOL WriteFile(HANDLE h, const void* buffer, DWORD toWrite, DWORD* written);
// The file ends at the handle's position: longer data behind it is cut away.
BOOL SetEndOfFile(HANDLE h);
BOOL CloseHandle(HANDLE h);
BOOL CreateDirectory(const char16_t* path);  // one level; fails if parent missing
BOOL RemoveDirectory(const char16_t* path);
BOOL DeleteFile(const char16_t* path);
BOOL CopyFile(const char16_t* from, const char16_t* to, BOOL failIfExists);
BOOL MoveFile(const char16_t* from, const char16_t* to);  // rename, replaces the target
// Last error of the calling thread (ERROR_ALREADY_EXISTS and friends).
DWORD GetLastError();

struct FindData {
    DWORD attributes = 0;
    std::u16string name;  // file name only
};
// Pattern search with '*' and '?' in the last path element ("\dir\*.udf").
HANDLE FindFirstFile(const char16_t* pattern, FindData* out);
BOOL FindNextFile(HANDLE h, FindData* out);
BOOL FindClose(HANDLE h);

BOOL GetDiskFreeSpaceEx(const char16_t* folder, std::uint64_t* freeToCaller, std::uint64_t* total);

// The one way to replace a file (or create it): the pieces, one after the other, go to a
// new file beside it ("<nativePath><newSuffix>"), which is flushed to disk, renamed over
// the file, and the folder is flushed so the rename survives a power loss. The result has
// the permissions of the file it replaces (a new file gets 0644 less the umask). On any
// failure -- also a read-only target, or `beforeRename` returning false -- the new file is
// deleted, the old one is as it was, and the result is false (GetLastError says why).
struct ReplaceOptions {
    const char* newSuffix = ".new";
    // Runs once the new file is complete and flushed, just before the rename.
    std::function<bool(const std::string& newPath)> beforeRename;
    // For a commit of several files under a journal: the flushed new file is left beside
    // the old one and the caller renames it itself once its journal is in place.
    bool stageOnly = false;
    // False: neither the new file nor the folder is flushed. Only for content whose every
    // state after a power loss (no file, an empty one, the whole new one) reads the same.
    bool durable = true;
};
// What a replacement came to; true when the file was replaced (or, staged, is ready).
struct ReplaceResult {
    bool replaced = false;
    bool newFileOpened = false;  // false: the failure was that the new file could not be created
    operator bool() const { return replaced; }
};
using FilePieces = std::initializer_list<std::pair<const void*, std::size_t>>;
ReplaceResult ReplaceFileDurably(const std::string& nativePath, FilePieces pieces, const ReplaceOptions& options = {});

// Flushes the folder that holds a native path, so a rename into it survives a power loss.
void SyncFolderOf(const std::string& nativePath);

}  // namespace platform
