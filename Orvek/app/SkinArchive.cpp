/*
 * Turns a packed skin file into image files below the install folder and later deletes them.
 * Reading checks the whole directory against the file size before it loads entry data, and
 * ExtractSkinArchive chains that step with the writing one. A caller may also keep a duplicated
 * descriptor and reread an entry by the offset recorded with it. Paths come from
 * g_appGlobals.installPath, which must be filled beforehand and end in a separator, because folder
 * names are appended to it directly.
 */
#include "app/SkinArchive.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "KRCBL.h"
#include "base/Globals.h"
#include "platform/FileSystem.h"

// Position is the link to SkinImage: "07_ball" sits at index 6, which is SkinBall. The array is
// sized by SkinImageCount, so a forgotten name would still compile and leave a null pointer at the
// end.
const char16_t* const kSkinImageNames[SkinImageCount] = {
    u"01_main",   u"02_menu_lu",   u"03_menu_lv",   u"04_menu_ls",   u"05_menu_lc",   u"06_menu_lm",   u"07_ball",
    u"08_mkball", u"09_rn",        u"10_mkrn",      u"11_an",        u"12_mkan",      u"13_ns",        u"14_plus",
    u"15_main_w", u"16_menu_lu_w", u"17_menu_lv_w", u"18_menu_ls_w", u"19_menu_lc_w", u"20_menu_lm_w",
};

namespace {

// Fills the "%s" slots of a path pattern in order; other text is copied as it is.
std::u16string FormatPath(const char16_t* pattern, const std::u16string& a, const std::u16string& b) {
    // Inserted text is not scanned again, so a "%s" inside a folder or entry name stays literal.
    // "%sSkins\%s.img" with "X\" and "01_main" gives "X\Skins\01_main.img"; a third slot would add
    // nothing.
    std::u16string out;
    int slot = 0;
    for (const char16_t* p = pattern; *p; ++p) {
        if (p[0] == u'%' && p[1] == u's') {
            out += slot == 0 ? a : (slot == 1 ? b : std::u16string());
            ++slot;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool ReadExactly(std::FILE* f, std::uint64_t offset, void* buffer, std::size_t length) {
    if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    // An empty entry needs no read, and its vector may have a null data pointer that must not
    // reach fread.
    if (length == 0) return true;
    return std::fread(buffer, 1, length, f) == length && !std::ferror(f);
}

bool WriteWholeFile(const std::u16string& path, const std::vector<char>& data) {
    // An old file that cannot be removed fails the write before a new one is created.
    if (KB_IsFileExist(path.c_str()) && !KB_DeleteFile(path.c_str(), 1)) return false;
    HANDLE h = KB_CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
    if (h == INVALID_HANDLE_VALUE || h == nullptr) return false;
    DWORD written = 0;
    // Empty data skips the write call and still leaves a file of zero bytes.
    bool ok = data.empty() ||
              (KB_WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written) && written == data.size());
    if (!KB_CloseFile(h)) ok = false;
    return ok;
}

}  // namespace

bool IsSafeSkinEntryName(const WCHAR (&name)[32]) {
    std::size_t length = 0;
    while (length < 32 && name[length] != 0) ++length;
    if (length == 0 || length == 32) return false;  // empty, or no terminator in the field
    // "a..b" is refused as well as "..", while "a.b" and a single dot at the end pass.
    for (std::size_t i = 0; i < length; ++i) {
        char16_t c = name[i];
        if (c == u'\\' || c == u'/' || c == u':' || c < 0x20) return false;
        if (c == u'.' && i + 1 < length && name[i + 1] == u'.') return false;
    }
    return true;
}

bool ExtractSkinArchive(const char16_t* pattern, const char16_t* archivePath) {
    return ExtractSkinArchive(pattern, archivePath, nullptr);
}

SkinArchiveFile::SkinArchiveFile(SkinArchiveFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SkinArchiveFile& SkinArchiveFile::operator=(SkinArchiveFile&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SkinArchiveFile::~SkinArchiveFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool SkinArchiveFile::Read(std::uint32_t offset, std::size_t size, std::vector<char>* bytes) const {
    // The buffer has its full size even when the read fails, so go by the result and not by the
    // vector's length.
    bytes->assign(size, 0);
    if (fd_ < 0) return false;
    std::size_t done = 0;
    while (done < size) {
        // pread takes its position as an argument, so the descriptor's own file position is
        // neither used nor moved. A short read continues where it stopped: 60 of 100 bytes leaves
        // 40 to fetch at offset + 60.
        const ssize_t n = ::pread(fd_, bytes->data() + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before `size` bytes were delivered, which counts as failure.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadSkinArchive(const char16_t* archivePath, std::vector<SkinArchiveEntryData>* contents,
                     SkinArchiveFile* keep) {
    contents->clear();
    if (!archivePath) return false;
    // Read-only: a missing archive must not be left behind as an empty file, and a
    // write-protected one is still a good archive.
    FilePtr file(std::fopen(platform::ToNativePath(archivePath).c_str(), "rb"));
    if (!file) return false;
    if (fseeko(file.get(), 0, SEEK_END) != 0) return false;
    off_t end = ftello(file.get());
    if (end < 0) return false;
    const std::uint64_t archiveSize = static_cast<std::uint64_t>(end);

    SkinArchiveHeader header{};
    if (!ReadExactly(file.get(), 0, &header, sizeof header)) return false;
    std::vector<SkinArchiveEntry> directory(kSkinArchiveSlots);
    // All 50 slots must be present even if few are used, so a file below 16 + 50 * 88 = 4416 bytes
    // fails.
    if (!ReadExactly(file.get(), sizeof header, directory.data(), kSkinArchiveDirectoryBytes)) return false;

    if (header.entryCount > kSkinArchiveSlots) return false;  // the directory has 50 slots
    // A zero or negative count is treated as an archive without entries, and reading it succeeds.
    const int count = header.entryCount > 0 ? header.entryCount : 0;

    // Check every used slot before reading any data.
    for (int i = 0; i < count; ++i) {
        const SkinArchiveEntry& e = directory[i];
        if (!IsSafeSkinEntryName(e.name)) return false;
        // This must precede the sum below: a size of -5 with offset 10 would wrap to 5 and pass.
        if (e.size < 0) return false;
        // In 32 bits, offset 4294967295 plus size 2 would wrap to 1, hence the 64-bit sum.
        if (static_cast<std::uint64_t>(e.offset) + static_cast<std::uint64_t>(e.size) > archiveSize) return false;
    }
    std::vector<SkinArchiveEntryData> read;
    for (int i = 0; i < count; ++i) {
        const SkinArchiveEntry& e = directory[i];
        // The size was checked against the archive's length above, which bounds this allocation.
        std::vector<char> data(static_cast<std::size_t>(e.size));
        if (!ReadExactly(file.get(), e.offset, data.data(), data.size())) return false;
        read.push_back({std::u16string(e.name), std::move(data), e.offset});
    }
    if (keep) {
        // Its own descriptor, so that it outlives the stream it was read through.
        const int fd = ::fcntl(fileno(file.get()), F_DUPFD_CLOEXEC, 0);
        // `contents` is still empty here, so a failed duplication loses the entries already read
        // as well.
        if (fd < 0) return false;
        // Moving this into `keep` closes an archive that was held there before.
        SkinArchiveFile kept;
        kept.fd_ = fd;
        *keep = std::move(kept);
    }
    *contents = std::move(read);
    return true;
}

bool WriteSkinArchiveFiles(const char16_t* pattern, const std::vector<SkinArchiveEntryData>& contents) {
    if (!pattern) return false;
    const std::u16string install(g_appGlobals.installPath);
    // Files are written in archive order, so of two entries with the same name the later one
    // replaces the earlier.
    for (const SkinArchiveEntryData& e : contents)
        if (!WriteWholeFile(FormatPath(pattern, install, e.name), e.bytes)) return false;
    return true;
}

bool ExtractSkinArchive(const char16_t* pattern, const char16_t* archivePath,
                        std::vector<SkinArchiveEntryData>* contents) {
    std::vector<SkinArchiveEntryData> read;
    // Cleared before the checks so that a failure in either half leaves the caller no stale
    // entries.
    if (contents) contents->clear();
    if (!pattern || !ReadSkinArchive(archivePath, &read)) return false;
    if (!WriteSkinArchiveFiles(pattern, read)) return false;
    if (contents) *contents = std::move(read);
    return true;
}

BOOL DeleteExtractedSkinImages() {
    // Goes by the extension and not by a list of what was unpacked, so images left from an earlier
    // run are deleted too, while the ".skn" archives stay.
    const std::u16string folder = std::u16string(g_appGlobals.installPath) + u"Skins";
    return KB_DeleteFilesInDirectory(folder.c_str(), u"*.img");
}

std::u16string SkinArchivePath() {
    const std::u16string install(g_appGlobals.installPath);
    return install + (KB_GetCurResolution() == 2 ? u"Skins\\default_vga.skn" : u"Skins\\default_qvga.skn");
}

std::u16string ExtractedSkinImagePath(const char16_t* entryName) {
    // Finds an unpacked file only if the extraction was given this same pattern.
    return FormatPath(u"%sSkins\\%s.img", std::u16string(g_appGlobals.installPath), entryName);
}
