#include "platform/QrImage.h"

#include <dlfcn.h>

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "QrDecoder.h"
#include "platform/PrivateLibrary.h"

namespace platform {

namespace {

// Photos of a ticket are far larger than the code needs; the reader works on a copy whose
// longer side is at most this, which keeps a 40-megapixel photo cheap.
constexpr int kDecodeSide = 1400;

// The decoder library, opened at the first picture that gets this far; null when it
// cannot be loaded.
OrvekQrDecodeFn Decoder() {
    static const OrvekQrDecodeFn decode = []() -> OrvekQrDecodeFn {
        void* library = OpenPrivateLibrary(ORVEK_QR_LIBRARY);
        if (!library) return nullptr;
        return reinterpret_cast<OrvekQrDecodeFn>(dlsym(library, ORVEK_QR_DECODE_SYMBOL));
    }();
    return decode;
}

bool Decode(OrvekQrDecodeFn decode, const QImage& gray, bool thorough, std::string* text) {
    // A QR code holds at most 7,089 characters (digits only).
    char found[8192];
    const int length = decode(gray.constBits(), gray.width(), gray.height(), static_cast<int>(gray.bytesPerLine()),
                              thorough ? 1 : 0, found, static_cast<int>(sizeof found));
    if (length < 0 || length > static_cast<int>(sizeof found)) return false;
    text->assign(found, static_cast<std::size_t>(length));
    return true;
}

}  // namespace

QrReadResult ReadQrCodeFile(const std::string& nativePath, std::string* text) {
    text->clear();
    const QString path = QString::fromLocal8Bit(nativePath.c_str());
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) return QrReadResult::NoFile;
    if (static_cast<std::uint64_t>(info.size()) > kQrMaxFileBytes) return QrReadResult::TooLarge;

    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!reader.canRead()) return QrReadResult::NotPicture;
    if (size.isValid() &&
        static_cast<std::uint64_t>(size.width()) * static_cast<std::uint64_t>(size.height()) > kQrMaxPixels)
        return QrReadResult::TooLarge;
    // The header may lie about the size; the reader refuses to allocate past this (MB).
    reader.setAllocationLimit(static_cast<int>(kQrMaxPixels * 4 / (1024 * 1024)) + 1);
    reader.setAutoTransform(true);
    QImage image;
    if (!reader.read(&image) || image.isNull()) return QrReadResult::NotPicture;
    if (static_cast<std::uint64_t>(image.width()) * static_cast<std::uint64_t>(image.height()) > kQrMaxPixels)
        return QrReadResult::TooLarge;

    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    if (std::max(gray.width(), gray.height()) > kDecodeSide)
        gray = gray.scaled(kDecodeSide, kDecodeSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_Grayscale8);
    const OrvekQrDecodeFn decode = Decoder();
    if (!decode) return QrReadResult::NoDecoder;
    // The quick pass finds a clear code; the thorough one a small or noisy one.
    if (Decode(decode, gray, false, text) || Decode(decode, gray, true, text)) return QrReadResult::Ok;
    return QrReadResult::NoCode;
}

}  // namespace platform
