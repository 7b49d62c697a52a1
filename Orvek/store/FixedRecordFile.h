#pragma once
// A file of fixed-size records: the one class through which the program reads and writes
// its own data files. The file is a plain byte sequence that the caller cuts into records;
// the class knows no layouts and logs nothing (callers log with their own messages).
//
// Callers keep an object on the stack, open it, do one or two operations and close it.
// The size is bookkeeping, not a file-system query: the caller passes what KB_GetFileSize
// returned, Open sets it to 0 when it creates the file, AppendData grows it, DeleteRecord
// and RewriteFile set it to the new length.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

class CFixedRecordFile {
public:
    CFixedRecordFile() = default;
    // Stores path and size and opens at once; the outcome is not reported (call Open again,
    // which returns true at once when the stream is open).
    CFixedRecordFile(const std::u16string& path, LONG knownSize);
    ~CFixedRecordFile();
    CFixedRecordFile(const CFixedRecordFile&) = delete;
    CFixedRecordFile& operator=(const CFixedRecordFile&) = delete;

    void SetFilePath(const std::u16string& path) { path_ = path; }
    void SetFileSize(LONG size) { size_ = size; }
    const std::u16string& GetFilePath() const { return path_; }
    LONG GetFileSize() const { return size_; }
    bool IsOpen() const { return stream_ != nullptr; }

    // Opens for reading and writing ("r+b"); a missing file is created empty first, with
    // its folders, and the size becomes 0.
    bool Open() { return OpenWithMode("r+b"); }
    // As Open, with a stdio mode ("wb" truncates).
    bool OpenWithMode(const char* mode);
    // Opens an existing file for reading only; a missing file is not created: *missing is
    // set and the result is false. Read it with ReadToEnd.
    bool OpenForReading(bool* missing);
    // Reads from the current position to the end (the whole file after OpenForReading) and
    // sets the size to what was read; false on a read error or beyond 2 GB.
    bool ReadToEnd(std::vector<std::uint8_t>* bytes);

    // Reads record `index` of `recordSize` bytes. A read past the end fails.
    bool ReadRecord(void* buffer, LONG index, LONG recordSize);
    // Reads `length` bytes at an absolute byte offset.
    bool ReadAt(void* buffer, LONG offset, LONG length);
    // Overwrites record `index`; beyond the end this extends the file (size unchanged).
    bool WriteRecord(const void* data, LONG index, LONG recordSize);
    // Writes at the end of the file and grows the size.
    bool AppendData(const void* data, LONG length);

    // Removes record `index`. The new content goes to a sibling file that is renamed over
    // the old one, so a failure at any point leaves the old file whole. Afterwards the
    // stream is open on the new file and the size is one record less.
    bool DeleteRecord(LONG index, LONG recordSize);
    // Replaces the whole content the same safe way (new sibling file, flushed to disk,
    // renamed over the old one). The stream is open on the new file afterwards.
    bool RewriteFile(const void* data, std::size_t length, bool durable = true);

    void Close();

private:
    bool Seek(std::int64_t position);

    std::FILE* stream_ = nullptr;
    std::u16string path_;
    LONG size_ = 0;
};
