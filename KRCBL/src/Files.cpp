// File and folder helpers over full device paths ("\dir\file"); the platform layer maps
// them to the operating system's form.
#include <cstdio>
#include <string>

#include "KRCBL.h"
#include "platform/FileSystem.h"

namespace {

// The count includes the terminator, so the longest path or name handed out is 255 units.
constexpr size_t kModulePathChars = 256;  // capacity of the callers' buffers

// Takes no capacity: the caller must make sure that out has room for text.size() + 1 units.
void CopyOut(const std::u16string& text, WCHAR* out) {
    text.copy(out, text.size());
    out[text.size()] = 0;
}

// Puts the backslash in unconditionally, so folder is expected without one at its end: "\Temp" and
// "*.log" give "\Temp\*.log".
std::u16string Join(LPCWSTR folder, std::u16string_view name) {
    std::u16string p(folder);
    p += u'\\';
    p += name;
    return p;
}

// Calls onEntry with the full path of each match and stops at the first FALSE. The result is that
// of the last call made, so TRUE means that at least one entry matched and that each of them
// succeeded. A search that finds nothing to start with gives FALSE.
template <typename OnEntry>
BOOL WalkMatches(LPCWSTR folder, LPCWSTR pattern, OnEntry onEntry) {
    if (!folder || !pattern) return FALSE;
    platform::FindData data;
    HANDLE h = platform::FindFirstFile(Join(folder, pattern).c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    BOOL result = FALSE;
    do {
        std::u16string full = Join(folder, data.name);
        result = onEntry(full, (data.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
        if (!result) break;
    } while (platform::FindNextFile(h, &data));
    // Reached from both loop exits, so the search handle is closed after a refused entry too.
    platform::FindClose(h);
    return result;
}

}  // namespace

extern "C" {

KRCBL_API BOOL KB_IsFileExist(LPCWSTR path) {
    return path && platform::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

// Deliberately the same test as KB_IsFileExist (a file passes too); callers rely on it.
KRCBL_API BOOL KB_IsDirExist(LPCWSTR path) { return KB_IsFileExist(path); }

// Makes sure the parent folder exists before the platform call, creating missing levels through
// KB_CreateDirectory. A path without a backslash has no folder part and is refused with
// INVALID_HANDLE_VALUE. The caller owns the returned handle and closes it with KB_CloseFile.
KRCBL_API HANDLE KB_CreateFile(LPCWSTR path, DWORD access, DWORD disposition, DWORD flags) {
    if (!path) return INVALID_HANDLE_VALUE;
    // The folder part is never longer than the path itself, so the path's length plus a terminator
    // is enough for the unchecked copy.
    std::u16string folder(std::u16string_view(path).size() + 1, u'\0');
    if (!KB_GetFilePathToDirPath(path, folder.data())) return INVALID_HANDLE_VALUE;
    if (!KB_IsDirExist(folder.c_str()) && !KB_CreateDirectory(folder.c_str())) return INVALID_HANDLE_VALUE;
    return platform::CreateFile(path, access, disposition, flags);
}

// Being the same call as KB_CreateFile, this also creates a missing parent folder, whatever the
// disposition.
KRCBL_API HANDLE KB_OpenFile(LPCWSTR path, DWORD access, DWORD disposition, DWORD flags) {
    return KB_CreateFile(path, access, disposition, flags);
}

KRCBL_API BOOL KB_ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read) {
    return platform::ReadFile(file, buffer, toRead, read);
}

KRCBL_API BOOL KB_WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written) {
    return platform::WriteFile(file, buffer, toWrite, written);
}

KRCBL_API BOOL KB_CloseFile(HANDLE file) { return platform::CloseHandle(file); }

// Tries the full path first, which settles the usual case where only the last level is missing. A
// folder that is already there counts as success, so callers need not test beforehand.
KRCBL_API BOOL KB_CreateDirectory(LPCWSTR path) {
    if (!path || !*path) return FALSE;
    if (platform::CreateDirectory(path)) return TRUE;
    if (platform::GetLastError() == static_cast<DWORD>(ERROR_ALREADY_EXISTS)) return TRUE;
    // Create the missing parents one level at a time, then the folder itself.
    std::u16string p(path);
    // Starts at 1 to pass over the leading backslash. For "\a\b\c" the prefixes are "\a" at i = 2
    // and "\a\b" at i = 4; "\a\b\c" itself is left to the call after the loop.
    for (size_t i = 1; i < p.size(); ++i) {
        if (p[i] != u'\\') continue;
        std::u16string prefix = p.substr(0, i);
        if (!KB_IsFileExist(prefix.c_str()) && !platform::CreateDirectory(prefix.c_str())) return FALSE;
    }
    if (platform::CreateDirectory(path)) return TRUE;
    // A path with a trailing backslash names the folder just made.
    return platform::GetLastError() == static_cast<DWORD>(ERROR_ALREADY_EXISTS);
}

// Success means that the file is gone, so a path that does not exist returns TRUE. A nonzero force
// first clears the read-only attribute and leaves the other attributes alone.
KRCBL_API BOOL KB_DeleteFile(LPCWSTR path, int force) {
    if (!path) return FALSE;
    DWORD attrs = platform::GetFileAttributes(path);
    if (attrs == INVALID_FILE_ATTRIBUTES) return TRUE;
    if (force && (attrs & FILE_ATTRIBUTE_READONLY)) {
        if (!platform::SetFileAttributes(path, attrs & ~FILE_ATTRIBUTE_READONLY)) return FALSE;
    }
    return platform::DeleteFile(path);
}

// The pattern selects folders as well as files: with "*.log" only subfolders whose own names match
// are entered. Files are deleted with force, while the folders themselves stay.
KRCBL_API BOOL KB_DeleteFilesInDirectory(LPCWSTR folder, LPCWSTR pattern) {
    return WalkMatches(folder, pattern, [pattern](const std::u16string& full, bool isFolder) -> BOOL {
        return isFolder ? KB_DeleteFilesInDirectory(full.c_str(), pattern) : KB_DeleteFile(full.c_str(), 1);
    });
}

// Works depth first: matching files and subfolders go before the folder that holds them. The first
// failure ends the whole recursion with FALSE, and what was deleted until then stays deleted.
KRCBL_API BOOL KB_DeleteDirectory(LPCWSTR folder, LPCWSTR pattern) {
    if (!folder || !pattern) return FALSE;
    platform::FindData data;
    HANDLE h = platform::FindFirstFile(Join(folder, pattern).c_str(), &data);
    // A search without a match is no failure here; an empty folder goes straight on to its
    // removal.
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::u16string full = Join(folder, data.name);
            BOOL ok = (data.attributes & FILE_ATTRIBUTE_DIRECTORY) ? KB_DeleteDirectory(full.c_str(), pattern)
                                                                   : KB_DeleteFile(full.c_str(), 1);
            if (!ok) {
                platform::FindClose(h);
                return FALSE;
            }
        } while (platform::FindNextFile(h, &data));
        platform::FindClose(h);
    }
    // The search handle is closed by now, so the folder is no longer being listed when it is
    // removed.
    return platform::RemoveDirectory(folder);
}

KRCBL_API BOOL KB_CopyFile(LPCWSTR source, LPCWSTR destination) {
    return platform::CopyFile(source, destination, FALSE);
}

// The source is deleted only after the copy succeeded, so a failed copy loses nothing. If the
// deletion fails, the result is FALSE although the destination has been written.
KRCBL_API BOOL KB_MoveFile(LPCWSTR source, LPCWSTR destination) {
    if (!KB_CopyFile(source, destination)) return FALSE;
    return KB_DeleteFile(source, 1);
}

// A missing path, a folder and a file that cannot be opened all give 0, the same as an empty file;
// callers that must tell them apart need another test.
KRCBL_API LONG KB_GetFileSize(LPCWSTR path) {
    if (!path) return 0;
    DWORD attrs = platform::GetFileAttributes(path);
    if (attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    std::FILE* f = std::fopen(platform::ToNativePath(path).c_str(), "rb");
    if (!f) return 0;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::fclose(f);
    // The size is a signed 32-bit number; a larger file reports -1 like a failed ftell.
    if (size < 0 || size > 0x7FFFFFFFL) return -1;
    return static_cast<LONG>(size);
}

// Result: 1 when the folder could be searched (also when no file matched), 0 when the
// folder does not exist or an argument is missing.
KRCBL_API BOOL KB_GetFileListInDirectory(KBStringArray* files, LPCWSTR folder, LPCWSTR pattern) {
    if (!files) return FALSE;
    // Cleared before the other arguments are checked, so a failed call leaves an empty list and
    // not the previous result.
    files->clear();
    if (!folder || !pattern) return FALSE;
    platform::FindData data;
    HANDLE h = platform::FindFirstFile(Join(folder, pattern).c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return platform::GetLastError() == static_cast<DWORD>(ERROR_FILE_NOT_FOUND);
    do {
        // Subfolders are skipped and not searched; the entries are full paths, ready for the other
        // calls here.
        if (!(data.attributes & FILE_ATTRIBUTE_DIRECTORY)) files->push_back(Join(folder, data.name));
    } while (platform::FindNextFile(h, &data));
    platform::FindClose(h);
    return TRUE;
}

// Cuts at the last backslash: "\a\b.txt" gives "\a". For "\b.txt" the cut would leave nothing, so
// the root "\" is returned instead. Without a backslash the result is FALSE and out is untouched.
KRCBL_API BOOL KB_GetFilePathToDirPath(LPCWSTR path, WCHAR* out) {
    if (!path || !out) return FALSE;
    std::u16string_view p(path);
    size_t pos = p.find_last_of(u'\\');
    if (pos == std::u16string_view::npos) return FALSE;
    CopyOut(pos == 0 ? std::u16string(u"\\") : std::u16string(p.substr(0, pos)), out);
    return TRUE;
}

// Gives what follows the last backslash. The bare root "\" is refused, but a longer path ending in
// a backslash, such as "\dir\", succeeds with an empty name.
KRCBL_API BOOL KB_GetFilePathToFileName(LPCWSTR path, WCHAR* out) {
    if (!path || !out) return FALSE;
    std::u16string_view p(path);
    size_t pos = p.find_last_of(u'\\');
    if (pos == std::u16string_view::npos || p.size() == 1) return FALSE;
    CopyOut(std::u16string(p.substr(pos + 1)), out);
    return TRUE;
}

KRCBL_API BOOL KB_GetModulePath(WCHAR* out, int folderOnly) {
    if (!out) return FALSE;
    std::u16string path = platform::GetModuleFileName();
    if (path.empty()) return FALSE;
    if (folderOnly) {
        size_t pos = path.find_last_of(u'\\');
        if (pos == std::u16string::npos) return FALSE;
        // Keeps the final backslash, unlike KB_GetFilePathToDirPath; KB_DebugLog relies on it when
        // it appends the file name directly.
        path.resize(pos + 1);
    }
    if (path.size() + 1 > kModulePathChars) return FALSE;  // would not fit the caller's buffer
    CopyOut(path, out);
    return TRUE;
}

KRCBL_API BOOL KB_GetModuleName(WCHAR* out, int withoutExtension) {
    if (!out) return FALSE;
    std::u16string path = platform::GetModuleFileName();
    if (path.empty()) return FALSE;
    size_t pos = path.find_last_of(u'\\');
    std::u16string name = pos == std::u16string::npos ? path : path.substr(pos + 1);
    if (withoutExtension) {
        // Cuts at the first dot, not the last: "a.b.exe" becomes "a".
        size_t dot = name.find(u'.');
        if (dot != std::u16string::npos) name.resize(dot);
    }
    if (name.size() + 1 > kModulePathChars) return FALSE;
    CopyOut(name, out);
    return TRUE;
}

}  // extern "C"
