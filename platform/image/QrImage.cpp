#include "platform/QrImage.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace platform {

namespace {

// Photos of a ticket are far larger than the code needs; the reader works on a copy whose
// longer side is at most this, which keeps a 40-megapixel photo cheap.
constexpr int kDecodeSide = 1400;

bool Decode(const QImage& gray, bool tryHarder, std::string* text) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryRotate(true);
    hints.setTryHarder(tryHarder);
    hints.setTryDownscale(true);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return false;
    *text = result.text();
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
    // The quick pass finds a clear code; the thorough one a small or noisy one.
    if (Decode(gray, false, text) || Decode(gray, true, text)) return QrReadResult::Ok;
    return QrReadResult::NoCode;
}

}  // namespace platform
