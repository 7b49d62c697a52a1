#pragma once
// Skin archives (".skn"): a 16-byte header, a directory of 50 entries and the entries'
// image files. At start-up the archive is unpacked into "<install>Skins\<name>.img",
// the images are loaded and the unpacked files are deleted again.
//
// This header has no dependency beyond the basic types so that the skin drawing tool can
// share the layout.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

#pragma pack(push, 1)
struct SkinArchiveHeader {
    BYTE reserved[12];        // not read by the program; our tool writes a tag there
    std::int32_t entryCount;  // used directory slots
};

struct SkinArchiveEntry {
    WCHAR name[32];        // UTF-16, zero-terminated, without extension ("01_main")
    std::int32_t size;     // data size in bytes
    BYTE reserved[16];     // not read by the program
    std::uint32_t offset;  // from the start of the archive
};
#pragma pack(pop)

static_assert(sizeof(SkinArchiveHeader) == 16, "archive header is 16 bytes");
static_assert(sizeof(SkinArchiveEntry) == 88, "directory entry is 88 bytes");

constexpr int kSkinArchiveSlots = 50;
constexpr std::size_t kSkinArchiveDirectoryBytes = kSkinArchiveSlots * sizeof(SkinArchiveEntry);
constexpr std::size_t kSkinArchiveMinBytes = sizeof(SkinArchiveHeader) + kSkinArchiveDirectoryBytes;

// Index of each skin image in AppGlobals.skinImages.
enum SkinImage : int {
    SkinMain = 0,
    SkinMenuUpdate = 1,
    SkinMenuView = 2,
    SkinMenuStatistics = 3,
    SkinMenuCombination = 4,
    SkinMenuManager = 5,
    SkinBall = 6,
    SkinBallMask = 7,
    SkinRoundDigits = 8,
    SkinRoundDigitsMask = 9,
    SkinAmountDigits = 10,
    SkinAmountDigitsMask = 11,
    SkinNumberBoard = 12,
    SkinPlus = 13,
    // The home screen turned: its landscape background and the five pressed images.
    SkinMainWide = 14,
    SkinMenuUpdateWide = 15,
    SkinMenuViewWide = 16,
    SkinMenuStatisticsWide = 17,
    SkinMenuCombinationWide = 18,
    SkinMenuManagerWide = 19,
    SkinImageCount = 20,
};

// Entry names of the images, in index order.
extern const char16_t* const kSkinImageNames[SkinImageCount];

// Unpacks every entry of the archive to the path made from the pattern ("%sSkins\%s.img":
// install folder, entry name). The whole directory is checked before anything is written:
// more than 50 entries, a name that could leave the Skins folder, data outside the archive
// or a negative size fail the load without writing a file. A missing archive fails
// without being created.
bool ExtractSkinArchive(const char16_t* pattern, const char16_t* archivePath);
// The same, also handing back every entry's name and bytes in archive order, so that the
// pictures can be decoded from memory instead of from the files just written.
struct SkinArchiveEntryData {
    std::u16string name;
    std::vector<char> bytes;
    std::uint32_t offset = 0;  // of the bytes in the archive
};
// A checked archive kept open, so that an entry's bytes can be read again when needed
// instead of being kept in memory. It stays the file that was checked even when another
// file takes its name meanwhile.
class SkinArchiveFile {
public:
    SkinArchiveFile() = default;
    SkinArchiveFile(SkinArchiveFile&& other) noexcept;
    SkinArchiveFile& operator=(SkinArchiveFile&& other) noexcept;
    SkinArchiveFile(const SkinArchiveFile&) = delete;
    SkinArchiveFile& operator=(const SkinArchiveFile&) = delete;
    ~SkinArchiveFile();

    bool IsOpen() const { return fd_ >= 0; }
    // `size` bytes from `offset`; false when they cannot all be read.
    bool Read(std::uint32_t offset, std::size_t size, std::vector<char>* bytes) const;

private:
    friend bool ReadSkinArchive(const char16_t*, std::vector<SkinArchiveEntryData>*, SkinArchiveFile*);
    int fd_ = -1;
};
bool ExtractSkinArchive(const char16_t* pattern, const char16_t* archivePath,
                        std::vector<SkinArchiveEntryData>* contents);
// The two halves of the unpacking: reading and checking the whole archive (nothing is
// written; on failure `contents` is empty), and writing the entries' files.
// With `keep`, a good archive also stays open there.
bool ReadSkinArchive(const char16_t* archivePath, std::vector<SkinArchiveEntryData>* contents,
                     SkinArchiveFile* keep = nullptr);
bool WriteSkinArchiveFiles(const char16_t* pattern, const std::vector<SkinArchiveEntryData>& contents);

// Deletes every "*.img" in "<install>Skins". The result is only informative.
BOOL DeleteExtractedSkinImages();

// "<install>Skins\default_vga.skn" when the resolution factor is 2, else the QVGA archive.
std::u16string SkinArchivePath();

// "<install>Skins\<name>.img".
std::u16string ExtractedSkinImagePath(const char16_t* entryName);

// True when a directory name is acceptable: terminated within its field, not empty, and
// without separators, drive or root prefix or "..".
bool IsSafeSkinEntryName(const WCHAR (&name)[32]);
