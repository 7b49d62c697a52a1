/*
 * Implements Win32-style file calls on top of POSIX. Device paths arrive as UTF-16 with
 * backslashes, become UTF-8 paths with slashes, and are usually checked with stat before the
 * system call, because some of the device's rules, read-only files above all, are stricter than
 * POSIX. Failures of the BOOL and HANDLE functions show in the return value, with the reason in a
 * per-thread code read through GetLastError. Open files and directory searches are heap objects
 * whose addresses serve as handles; a shared, locked set records which are live until CloseHandle
 * or FindClose frees them. ReplaceFileDurably takes native paths and swaps in a finished file by
 * rename.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/CodePage.h"

namespace platform {
namespace {

// One slot per thread, so a failure on one thread cannot overwrite the code another is about to
// read. Apart from CreateFile, the calls here do not clear it on success, so it means something
// only straight after a failure.
thread_local DWORD t_lastError = 0;

// Guards g_moduleOverride, which one thread may set while another copies it.
std::mutex g_moduleMutex;
std::u16string g_moduleOverride;

void SetError(DWORD e) { t_lastError = e; }

// ENOENT maps to a missing file here. Callers for which it means a missing folder (CreateFile,
// CreateDirectory, FindFirstFile) pick ERROR_PATH_NOT_FOUND themselves before falling back on this
// table.
DWORD ErrorFromErrno(int e) {
    switch (e) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF: return ERROR_INVALID_HANDLE;
    default: return ERROR_ACCESS_DENIED;
    }
}

// Call this directly after the failed system call: a close or unlink in between may change errno
// and so the reported reason.
void SetErrorFromErrno() { SetError(ErrorFromErrno(errno)); }

// The handheld's file system knows a read-only attribute; here it is a file without
// any write permission bit. It is enforced by these functions themselves, so it holds
// even for a process that the operating system would let write anyway.
bool IsReadOnlyMode(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// FILE_ATTRIBUTE_NORMAL is returned only on its own, when no other bit applies: a file with mode
// 0644 gives NORMAL, one with 0444 gives READONLY, and a folder with 0555 gives DIRECTORY and
// READONLY together.
DWORD AttributesFromStat(const struct stat& st) {
    DWORD a = 0;
    if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
    if (IsReadOnlyMode(st.st_mode)) a |= FILE_ATTRIBUTE_READONLY;
    return a == 0 ? FILE_ATTRIBUTE_NORMAL : a;
}

// Uses stat, not lstat, so a link is judged by its target and a dangling link counts as missing.
// The error code is left alone; callers that need it set it from errno.
bool StatPath(const std::string& native, struct stat* st) { return ::stat(native.c_str(), st) == 0; }

// For the calls that need an existing file or folder: an empty path is an invalid
// parameter, a failed stat sets the error from errno.
bool StatDevicePath(const char16_t* path, std::string* native, struct stat* st) {
    if (!path || !*path) {
        SetError(ERROR_INVALID_PARAMETER);
        return false;
    }
    *native = ToNativePath(path);
    if (!StatPath(*native, st)) {
        SetErrorFromErrno();
        return false;
    }
    return true;
}

// A missing path and a folder both give false, so callers go on and let the following open or
// rename decide about those.
bool IsReadOnlyFile(const std::string& native) {
    struct stat st {};
    return StatPath(native, &st) && !S_ISDIR(st.st_mode) && IsReadOnlyMode(st.st_mode);
}

struct FileObject {
    // Tells a file handle from a search handle, as both kinds live in the same set. The magic has
    // to stay the first member of both structs, because AsFile and AsFind read it before they know
    // which kind they hold.
    static constexpr std::uint32_t kMagic = 0x4F46494Cu;
    std::uint32_t magic = kMagic;
    int fd = -1;
};

struct FindObject {
    static constexpr std::uint32_t kMagic = 0x4F46494Eu;
    std::uint32_t magic = kMagic;
    // The whole listing is collected by FindFirstFile, so files deleted or created during the
    // search do not disturb the walk.
    std::vector<FindData> entries;
    // Index of the entry the next FindNextFile call hands out; equal to entries.size() once the
    // search is used up.
    size_t next = 0;
};

// Live handles, so that a stale or foreign handle is refused instead of dereferenced.
std::mutex g_handleMutex;
std::unordered_set<void*> g_handles;

void AddHandle(void* h) {
    std::lock_guard<std::mutex> lock(g_handleMutex);
    g_handles.insert(h);
}
bool HasHandle(void* h) {
    std::lock_guard<std::mutex> lock(g_handleMutex);
    return g_handles.count(h) != 0;
}
// Removes the handle from the live set and tells whether it was there. It does not free the
// object; that stays with the caller.
bool TakeHandle(void* h) {
    std::lock_guard<std::mutex> lock(g_handleMutex);
    return g_handles.erase(h) != 0;
}

// The set is consulted before the cast pointer is read, so a closed handle or an arbitrary pointer
// is turned away without touching its memory. A live search handle passes the set but fails on the
// magic.
FileObject* AsFile(HANDLE h) {
    if (!h || h == INVALID_HANDLE_VALUE || !HasHandle(h)) return nullptr;
    auto* f = static_cast<FileObject*>(h);
    return f->magic == FileObject::kMagic ? f : nullptr;
}
FindObject* AsFind(HANDLE h) {
    if (!h || h == INVALID_HANDLE_VALUE || !HasHandle(h)) return nullptr;
    auto* f = static_cast<FindObject*>(h);
    return f->magic == FindObject::kMagic ? f : nullptr;
}

// Folds only A to Z; accented and non-Latin letters have to match exactly.
char16_t FoldCase(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// '*' any run of characters, '?' exactly one; letters compare without case, as on the
// handheld.
bool Match(std::u16string_view pattern, std::u16string_view name) {
    size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::u16string_view::npos) {
            // Mismatch after a star: let the star swallow one more character of the name and retry
            // the pattern from just behind it.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    // The name is used up, so it matches only if nothing but stars was left in the pattern. An
    // empty pattern therefore matches only an empty name.
    return p == pattern.size();
}

// write may accept only part of the data, so this continues from where it stopped, and it retries
// when a signal interrupts. On false, part of the data may already be in the file.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t w = ::write(fd, data, size);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data += w;
        size -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

std::string ToNativePath(std::u16string_view devicePath) {
    std::string out = ToUtf8(devicePath);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::u16string FromNativePath(std::string_view nativePath) {
    std::u16string out = FromUtf8(nativePath);
    std::replace(out.begin(), out.end(), u'/', u'\\');
    return out;
}

std::u16string GetModuleFileName() {
    {
        std::lock_guard<std::mutex> lock(g_moduleMutex);
        // An empty override means none is set, so passing an empty string to
        // SetModuleFileNameOverride brings back the real executable path.
        if (!g_moduleOverride.empty()) return g_moduleOverride;
    }
    char buf[PATH_MAX + 1];
    ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0) return {};
    // readlink does not terminate its result, so the length has to come from n.
    return FromNativePath(std::string_view(buf, static_cast<size_t>(n)));
}

void SetModuleFileNameOverride(const std::u16string& devicePath) {
    std::lock_guard<std::mutex> lock(g_moduleMutex);
    g_moduleOverride = devicePath;
}

DWORD GetLastError() { return t_lastError; }

DWORD GetFileAttributes(const char16_t* path) {
    std::string native;
    struct stat st {};
    if (!StatDevicePath(path, &native, &st)) return INVALID_FILE_ATTRIBUTES;
    return AttributesFromStat(st);
}

BOOL SetFileAttributes(const char16_t* path, DWORD attributes) {
    std::string native;
    struct stat st {};
    if (!StatDevicePath(path, &native, &st)) return FALSE;
    // Keeps the permission bits and drops the file type, which chmod does not take.
    mode_t mode = st.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    } else if (IsReadOnlyMode(mode)) {
        mode |= S_IWUSR;
    }
    if (::chmod(native.c_str(), mode) != 0) {
        SetErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

HANDLE CreateFile(const char16_t* path, DWORD access, DWORD disposition, DWORD flags) {
    if (!path || !*path) {
        SetError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string native = ToNativePath(path);
    int oflags = O_CLOEXEC;
    bool wantWrite = (access & GENERIC_WRITE) != 0;
    switch (disposition) {
    case CREATE_NEW: oflags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS:
        oflags |= O_CREAT | O_TRUNC;
        // Truncation needs a descriptor opened for writing, so write access is added even if the
        // caller asked only to read; GENERIC_READ with CREATE_ALWAYS ends up as O_RDWR.
        wantWrite = true;
        break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: oflags |= O_CREAT; break;
    case TRUNCATE_EXISTING:
        oflags |= O_TRUNC;
        wantWrite = true;
        break;
    default: SetError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    // Without any requested access the file is opened for reading, since POSIX has no open mode
    // with neither. A truncating disposition has already set wantWrite, so there it becomes
    // write-only.
    bool wantRead = (access & GENERIC_READ) != 0 || !wantWrite;
    oflags |= wantWrite ? (wantRead ? O_RDWR : O_WRONLY) : O_RDONLY;

    struct stat st {};
    bool exists = StatPath(native, &st);
    // POSIX would open a folder read-only without complaint, so folders are refused here.
    if (exists && S_ISDIR(st.st_mode)) {
        SetError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (exists && disposition == CREATE_NEW) {
        SetError(ERROR_FILE_EXISTS);
        return INVALID_HANDLE_VALUE;
    }
    if (exists && wantWrite && IsReadOnlyMode(st.st_mode)) {
        SetError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // The mode matters only when open creates the file. A new 0444 file can still be written
    // through this handle, because permissions are checked at open; later opens for writing are
    // refused.
    mode_t mode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    int fd = ::open(native.c_str(), oflags, mode);
    if (fd < 0) {
        if (errno == ENOENT) {
            // A missing folder on the way is a path error, a missing file a file error.
            std::string parent = native.substr(0, native.find_last_of('/'));
            struct stat pst {};
            SetError(parent.empty() || StatPath(parent, &pst) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        } else {
            SetErrorFromErrno();
        }
        return INVALID_HANDLE_VALUE;
    }
    auto* f = new FileObject;
    f->fd = fd;
    AddHandle(f);
    // Like the handheld: opening an existing file for "always" reports that it existed.
    SetError(exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS : 0);
    return f;
}

// Keeps reading until the request is filled or the file ends. Asking for 100 bytes with 60 left
// returns TRUE with 60, and the next call returns TRUE with 0, which is how callers see the end.
BOOL ReadFile(HANDLE h, void* buffer, DWORD toRead, DWORD* read) {
    if (read) *read = 0;
    FileObject* f = AsFile(h);
    if (!f || (!buffer && toRead > 0)) {
        SetError(f ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD total = 0;
    char* p = static_cast<char*>(buffer);
    while (total < toRead) {
        ssize_t r = ::read(f->fd, p + total, toRead - total);
        if (r < 0) {
            if (errno == EINTR) continue;
            SetError(ERROR_READ_FAULT);
            // Bytes read before the fault are already in the buffer, so their count is reported
            // along with the failure.
            if (read) *read = total;
            return FALSE;
        }
        if (r == 0) break;  // end of file: success with fewer bytes
        total += static_cast<DWORD>(r);
    }
    if (read) *read = total;
    return TRUE;
}

BOOL WriteFile(HANDLE h, const void* buffer, DWORD toWrite, DWORD* written) {
    if (written) *written = 0;
    FileObject* f = AsFile(h);
    if (!f || (!buffer && toWrite > 0)) {
        SetError(f ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD total = 0;
    const char* p = static_cast<const char*>(buffer);
    while (total < toWrite) {
        ssize_t w = ::write(f->fd, p + total, toWrite - total);
        if (w < 0) {
            if (errno == EINTR) continue;
            SetErrorFromErrno();
            // A disk that fills up midway gives FALSE with the number of bytes that did get
            // written.
            if (written) *written = total;
            return FALSE;
        }
        total += static_cast<DWORD>(w);
    }
    if (written) *written = total;
    return TRUE;
}

BOOL SetEndOfFile(HANDLE h) {
    FileObject* f = AsFile(h);
    if (!f) {
        SetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Seeking by 0 from the current position only reads it. After writing 10 bytes at the start of
    // an existing 50-byte file, this cuts the file to 10 bytes.
    const off_t at = ::lseek(f->fd, 0, SEEK_CUR);
    if (at < 0 || ::ftruncate(f->fd, at) != 0) {
        SetErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

BOOL CloseHandle(HANDLE h) {
    if (FileObject* f = AsFile(h)) {
        // The handle leaves the live set before the object is freed, so later uses are refused. It
        // is gone even if close then reports an error, so the caller must not close it again.
        TakeHandle(h);
        int rc = ::close(f->fd);
        f->magic = 0;
        delete f;
        if (rc != 0) {
            SetErrorFromErrno();
            return FALSE;
        }
        return TRUE;
    }
    if (AsFind(h)) return FindClose(h);
    SetError(ERROR_INVALID_HANDLE);
    return FALSE;
}

BOOL CreateDirectory(const char16_t* path) {
    if (!path || !*path) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string native = ToNativePath(path);
    if (::mkdir(native.c_str(), 0777) != 0) {
        // For mkdir, ENOENT means that a parent folder is missing, since only the last level is
        // created.
        SetError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectory(const char16_t* path) {
    if (!path || !*path) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (::rmdir(ToNativePath(path).c_str()) != 0) {
        SetErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFile(const char16_t* path) {
    std::string native;
    struct stat st {};
    if (!StatDevicePath(path, &native, &st)) return FALSE;
    // unlink goes by the folder's permissions, not the file's, so a read-only file would vanish
    // without this check.
    if (S_ISDIR(st.st_mode) || IsReadOnlyMode(st.st_mode)) {
        SetError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::unlink(native.c_str()) != 0) {
        SetErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

BOOL CopyFile(const char16_t* from, const char16_t* to, BOOL failIfExists) {
    if (!from || !to || !*from || !*to) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string src = ToNativePath(from);
    std::string dst = ToNativePath(to);
    struct stat sst {};
    if (!StatPath(src, &sst)) {
        SetErrorFromErrno();
        return FALSE;
    }
    if (S_ISDIR(sst.st_mode)) {
        SetError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    struct stat dst_st {};
    if (StatPath(dst, &dst_st)) {
        if (failIfExists) {
            SetError(ERROR_FILE_EXISTS);
            return FALSE;
        }
        if (S_ISDIR(dst_st.st_mode) || IsReadOnlyMode(dst_st.st_mode)) {
            SetError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // Has to come before the destination is opened: O_TRUNC would empty the source when both
        // names lead to the same file.
        if (dst_st.st_dev == sst.st_dev && dst_st.st_ino == sst.st_ino) return TRUE;  // onto itself
    }
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        SetErrorFromErrno();
        return FALSE;
    }
    int out = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        SetErrorFromErrno();
        ::close(in);
        return FALSE;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t r = ::read(in, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            SetError(ERROR_READ_FAULT);
            ok = false;
            break;
        }
        if (r == 0) break;
        if (!WriteAll(out, buf, static_cast<size_t>(r))) {
            SetErrorFromErrno();
            ok = false;
            break;
        }
    }
    ::close(in);
    // Closing can bring up a delayed write error, so the copy counts as good only after it. An
    // earlier failure keeps its own error code.
    if (::close(out) != 0 && ok) {
        SetErrorFromErrno();
        ok = false;
    }
    if (!ok) {
        ::unlink(dst.c_str());
        return FALSE;
    }
    // The copy keeps the source's attributes (a read-only file gives a read-only copy).
    ::chmod(dst.c_str(), sst.st_mode & 07777);
    return TRUE;
}

BOOL MoveFile(const char16_t* from, const char16_t* to) {
    if (!from || !to || !*from || !*to) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string src = ToNativePath(from);
    std::string dst = ToNativePath(to);
    // rename replaces an existing file silently and ignores its write bits, so a read-only target
    // has to be refused first.
    if (IsReadOnlyFile(dst)) {
        SetError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::rename(src.c_str(), dst.c_str()) == 0) return TRUE;
    if (errno != EXDEV) {
        SetErrorFromErrno();
        return FALSE;
    }
    // Another volume: copy, then remove the original.
    if (!CopyFile(from, to, FALSE)) return FALSE;
    // If the original cannot be removed, the move reports failure although the complete copy stays
    // at the destination.
    if (::unlink(src.c_str()) != 0) {
        SetErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

HANDLE FindFirstFile(const char16_t* pattern, FindData* out) {
    if (!pattern || !*pattern || !out) {
        SetError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string_view full(pattern);
    // Splits at the last backslash: "\docs\*.txt" searches "\docs" for "*.txt". With "\*", or a
    // mask without any backslash, the folder is empty and the root is searched.
    size_t slash = full.find_last_of(u'\\');
    std::u16string folder =
        slash == std::u16string_view::npos ? std::u16string() : std::u16string(full.substr(0, slash));
    std::u16string mask(slash == std::u16string_view::npos ? full : full.substr(slash + 1));
    if (mask == u"*.*") mask.resize(1);  // "*": the platform's "everything", also names without a dot
    std::string nativeFolder = folder.empty() ? std::string("/") : ToNativePath(folder);
    DIR* dir = ::opendir(nativeFolder.c_str());
    if (!dir) {
        SetError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    auto* f = new FindObject;
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        std::u16string name = FromUtf8(e->d_name);
        if (!Match(mask, name)) continue;
        struct stat st {};
        std::string child = nativeFolder;
        if (child.empty() || child.back() != '/') child += '/';
        child += e->d_name;
        if (!StatPath(child, &st)) continue;  // vanished or a dangling link
        f->entries.push_back(FindData{AttributesFromStat(st), std::move(name)});
    }
    ::closedir(dir);
    // A stable order, so listings and deletions are repeatable.
    std::sort(f->entries.begin(), f->entries.end(),
              [](const FindData& a, const FindData& b) { return a.name < b.name; });
    // No matches is an error, not an empty search, so the caller gets no handle to close.
    if (f->entries.empty()) {
        delete f;
        SetError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *out = f->entries[0];
    // Entry 0 has just been handed out, so FindNextFile goes on with entry 1.
    f->next = 1;
    AddHandle(f);
    return f;
}

BOOL FindNextFile(HANDLE h, FindData* out) {
    FindObject* f = AsFind(h);
    if (!f || !out) {
        SetError(f ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Running out does not release anything; the handle still has to be closed.
    if (f->next >= f->entries.size()) {
        SetError(ERROR_NO_MORE_ITEMS);
        return FALSE;
    }
    *out = f->entries[f->next++];
    return TRUE;
}

BOOL FindClose(HANDLE h) {
    FindObject* f = AsFind(h);
    if (!f) {
        SetError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    TakeHandle(h);
    f->magic = 0;
    delete f;
    return TRUE;
}

BOOL GetDiskFreeSpaceEx(const char16_t* folder, std::uint64_t* freeToCaller, std::uint64_t* total) {
    if (!folder || !*folder) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct statvfs vs {};
    if (::statvfs(ToNativePath(folder).c_str(), &vs) != 0) {
        SetErrorFromErrno();
        return FALSE;
    }
    // f_bavail leaves out blocks reserved for privileged users, so it is what the caller can
    // really use. Widening before the multiplication avoids overflow where the fields are 32 bits:
    // 2,000,000 blocks of 4096 bytes are already 8,192,000,000.
    if (freeToCaller) *freeToCaller = static_cast<std::uint64_t>(vs.f_bavail) * vs.f_frsize;
    if (total) *total = static_cast<std::uint64_t>(vs.f_blocks) * vs.f_frsize;
    return TRUE;
}

// Writes the pieces in order to a sibling file and renames it over the target, so readers see
// either the old content or the new, not a half-written mix. The sibling sits in the same folder
// because rename cannot cross file systems. On failure after it was opened the sibling is removed
// and the target keeps its old content.
ReplaceResult ReplaceFileDurably(const std::string& nativePath, FilePieces pieces, const ReplaceOptions& options) {
    ReplaceResult result;
    if (nativePath.empty()) {
        SetError(ERROR_INVALID_PARAMETER);
        return result;
    }
    if (IsReadOnlyFile(nativePath)) {
        SetError(ERROR_ACCESS_DENIED);
        return result;
    }
    const std::string fresh = nativePath + (options.newSuffix ? options.newSuffix : ".new");
    struct stat old {};
    const bool replacing = StatPath(nativePath, &old);
    // Until it holds everything the new file is readable by its owner only: it may be the
    // plaintext of an encrypted file.
    int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, replacing ? 0600 : 0644);
    if (fd < 0) {
        SetErrorFromErrno();
        return result;
    }
    result.newFileOpened = true;
    bool ok = true;
    for (const auto& [data, length] : pieces)
        if (ok && length > 0) ok = data && WriteAll(fd, static_cast<const char*>(data), length);
    // Gives the new file the permissions of the one it replaces. Doing so before fsync lets a
    // durable write flush them together with the data.
    if (ok && replacing) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    // The data must reach the disk before the rename; otherwise a power loss could leave the final
    // name on an incomplete file.
    if (ok && options.durable) ok = ::fsync(fd) == 0;
    if (!ok) SetErrorFromErrno();
    if (::close(fd) != 0 && ok) {
        SetErrorFromErrno();
        ok = false;
    }
    // The hook runs once the file is completely written and closed, while the target is still
    // untouched. Returning false drops the new file; no error code is set here for that case.
    if (ok && options.beforeRename && !options.beforeRename(fresh)) ok = false;
    if (ok && options.stageOnly) {
        // When only staging, this means the new file is ready under its suffixed name. The target
        // has not changed, and the caller has to do the rename and any SyncFolderOf.
        result.replaced = true;
        return result;
    }
    if (ok && ::rename(fresh.c_str(), nativePath.c_str()) != 0) {
        SetErrorFromErrno();
        ok = false;
    }
    if (!ok) {
        ::unlink(fresh.c_str());
        return result;
    }
    if (options.durable) SyncFolderOf(nativePath);
    result.replaced = true;
    return result;
}

// Flushes the folder entry, so that a finished rename survives a power loss. It is best effort:
// failures are not reported, as the file itself is already in place.
void SyncFolderOf(const std::string& nativePath) {
    const std::size_t slash = nativePath.rfind('/');
    // Keeps the trailing slash so that a file in the root works: "/a.txt" gives "/", "dir/a.txt"
    // gives "dir/", and a bare name gives the current folder.
    const std::string folder = slash == std::string::npos ? "." : nativePath.substr(0, slash + 1);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace platform
