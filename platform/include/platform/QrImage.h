#pragma once
// Reads the QR code of a picture file (PNG, JPEG or any format the image reader knows).
// Outside pictures are refused before they are decoded when they are too large to be a
// photo (more than 30 MB on disk or 40 megapixels), so a hostile file costs nothing.
#include <cstdint>
#include <string>

namespace platform {

enum class QrReadResult {
    Ok,
    NoFile,      // missing or unreadable
    TooLarge,    // over kQrMaxFileBytes or kQrMaxPixels
    NotPicture,  // the image reader cannot decode it
    NoCode,      // a picture without a readable QR code
    NoDecoder,   // the decoder library (opened at the first picture) cannot be loaded
};

constexpr std::uint64_t kQrMaxFileBytes = 30ull * 1024 * 1024;
constexpr std::uint64_t kQrMaxPixels = 40ull * 1000 * 1000;

// The text of the first QR code found (UTF-8), rotated or mirrored pictures included.
QrReadResult ReadQrCodeFile(const std::string& nativePath, std::string* text);

}  // namespace platform
