#include "store/FixedRecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "KRCBL.h"
#include "platform/FileSystem.h"

CFixedRecordFile::CFixedRecordFile(const std::u16string& path, LONG knownSize) : path_(path), size_(knownSize) {
    Open();
}

CFixedRecordFile::~CFixedRecordFile() { Close(); }

bool CFixedRecordFile::OpenWithMode(const char* mode) {
    if (stream_) return true;
    if (path_.empty()) return false;
    if (!KB_IsFileExist(path_.c_str())) {
        HANDLE h = KB_CreateFile(path_.c_str(), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
        if (h == INVALID_HANDLE_VALUE) return false;
        KB_CloseFile(h);
        size_ = 0;
    }
    stream_ = std::fopen(platform::ToNativePath(path_).c_str(), mode);
    return stream_ != nullptr;
}

bool CFixedRecordFile::OpenForReading(bool* missing) {
    *missing = false;
    if (stream_) return true;
    if (path_.empty()) return false;
    stream_ = std::fopen(platform::ToNativePath(path_).c_str(), "rb");
    if (!stream_) {
        *missing = errno == ENOENT || errno == ENOTDIR;
        return false;
    }
    // Whole-file reads go straight into the caller's buffer.
    std::setvbuf(stream_, nullptr, _IONBF, 0);
    return true;
}

bool CFixedRecordFile::ReadToEnd(std::vector<std::uint8_t>* bytes) {
    bytes->clear();
    if (!stream_) return false;
    // The size is only a hint for the buffer (the file may change meanwhile); the read goes
    // on to the end whatever it says.
    struct stat st {};
    std::size_t want = 4096;
    if (::fstat(::fileno(stream_), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        want = static_cast<std::size_t>(st.st_size) + 1;
    std::size_t used = 0;
    for (;;) {
        if (used > static_cast<std::size_t>(INT32_MAX)) {
            bytes->clear();
            return false;
        }
        bytes->resize(used + want);
        const std::size_t got = std::fread(bytes->data() + used, 1, want, stream_);
        used += got;
        if (got < want) break;
        want = used;  // grown since the size was taken: double
    }
    bytes->resize(used);
    if (std::ferror(stream_)) {
        bytes->clear();
        return false;
    }
    size_ = static_cast<LONG>(used);
    return true;
}

bool CFixedRecordFile::Seek(std::int64_t position) {
    if (!stream_ || position < 0) return false;
    std::clearerr(stream_);
    return ::fseeko(stream_, static_cast<off_t>(position), SEEK_SET) == 0;
}

bool CFixedRecordFile::ReadRecord(void* buffer, LONG index, LONG recordSize) {
    if (recordSize < 0) return false;
    if (!Seek(static_cast<std::int64_t>(index) * recordSize)) return false;
    std::size_t want = static_cast<std::size_t>(recordSize);
    std::size_t got = std::fread(buffer, 1, want, stream_);
    return !std::ferror(stream_) && got == want;
}

bool CFixedRecordFile::ReadAt(void* buffer, LONG offset, LONG length) {
    if (length < 0) return false;
    if (!Seek(static_cast<std::int64_t>(offset))) return false;
    std::size_t want = static_cast<std::size_t>(length);
    std::size_t got = std::fread(buffer, 1, want, stream_);
    return !std::ferror(stream_) && got == want;
}

bool CFixedRecordFile::WriteRecord(const void* data, LONG index, LONG recordSize) {
    if (recordSize < 0) return false;
    if (!Seek(static_cast<std::int64_t>(index) * recordSize)) return false;
    std::size_t want = static_cast<std::size_t>(recordSize);
    std::size_t put = std::fwrite(data, 1, want, stream_);
    // Flush so that a write error (full disk) shows up here and not at Close.
    if (std::fflush(stream_) != 0) return false;
    return !std::ferror(stream_) && put == want;
}

bool CFixedRecordFile::AppendData(const void* data, LONG length) {
    if (!stream_ || length < 0) return false;
    std::clearerr(stream_);
    // Written at the file's end straight from the caller's bytes: seeking the stream to the
    // end would read the last block back first. The stream's own position stays untouched.
    if (std::fflush(stream_) != 0) return false;
    const int fd = ::fileno(stream_);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return false;
    const auto* bytes = static_cast<const char*>(data);
    std::size_t want = static_cast<std::size_t>(length);
    off_t at = st.st_size;
    while (want > 0) {
        const ssize_t n = ::pwrite(fd, bytes, want, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        at += n;
        want -= static_cast<std::size_t>(n);
    }
    size_ += length;
    return true;
}

bool CFixedRecordFile::DeleteRecord(LONG index, LONG recordSize) {
    // Only a record that lies wholly inside the known size can be removed.
    if (recordSize <= 0 || index < 0 || size_ < recordSize) return false;
    const std::int64_t count = size_ / recordSize;
    if (index >= count) return false;

    std::vector<std::uint8_t> old(static_cast<std::size_t>(size_));
    if (!ReadRecord(old.data(), 0, size_)) return false;

    std::vector<std::uint8_t> next;
    next.reserve(old.size() - static_cast<std::size_t>(recordSize));
    const std::size_t cut = static_cast<std::size_t>(index) * static_cast<std::size_t>(recordSize);
    next.insert(next.end(), old.begin(), old.begin() + static_cast<std::ptrdiff_t>(cut));
    // The bytes behind the removed record move up, except behind the last whole record:
    // there a trailing partial record is not carried over and its place stays zero.
    if (index + 1 < count)
        next.insert(next.end(), old.begin() + static_cast<std::ptrdiff_t>(cut + recordSize), old.end());
    next.resize(old.size() - static_cast<std::size_t>(recordSize), 0);
    return RewriteFile(next.data(), next.size());
}

bool CFixedRecordFile::RewriteFile(const void* data, std::size_t length, bool durable) {
    if (path_.empty() || length > static_cast<std::size_t>(INT32_MAX)) return false;
    const std::string target = platform::ToNativePath(path_);
    // The stream on the new content is opened before the rename, so that once the new
    // content is in place nothing can fail any more (a reported failure means "unchanged").
    std::FILE* fresh = nullptr;
    platform::ReplaceOptions options;
    options.durable = durable;
    options.beforeRename = [&fresh](const std::string& newPath) {
        fresh = std::fopen(newPath.c_str(), "r+b");
        return fresh != nullptr;
    };
    if (!platform::ReplaceFileDurably(target, {{data, length}}, options)) {
        if (fresh) std::fclose(fresh);
        return false;
    }
    // The old stream still points at the replaced file; go on with the new one.
    Close();
    size_ = static_cast<LONG>(length);
    stream_ = fresh;
    return true;
}

void CFixedRecordFile::Close() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
}
