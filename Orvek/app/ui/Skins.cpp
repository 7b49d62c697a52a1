#include "app/ui/Skins.h"

#include <QPainter>
#include <array>
#include <map>

#include "KRCBL.h"
#include "app/Globals.h"
#include "platform/FileSystem.h"

namespace {

// Fixed storage: the handles in g_appGlobals point at these objects for the whole process.
std::array<QImage, SkinImageCount>& Pictures() {
    static std::array<QImage, SkinImageCount> pictures;
    return pictures;
}

const QImage& NullImage() {
    static const QImage none;
    return none;
}

// Picture and mask folded into one image with alpha, for painters whose target cannot
// take raster operations (a widget). With our binary masks the result is the same.
const QImage& CutOut(int image, int mask) {
    static std::map<std::pair<const QImage*, qint64>, QImage> cache;
    const QImage& pic = SkinQImage(image);
    const QImage& msk = SkinQImage(mask);
    auto key = std::make_pair(&pic, pic.cacheKey() ^ (msk.cacheKey() << 1));
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    QImage out = pic.convertToFormat(QImage::Format_ARGB32);
    QImage m = msk.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height() && y < m.height(); ++y) {
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        const QRgb* s = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        for (int x = 0; x < out.width() && x < m.width(); ++x)
            o[x] = qGray(s[x]) < 128 ? (o[x] | 0xFF000000u) : 0u;
    }
    return cache.emplace(key, std::move(out)).first->second;
}

bool TakesRasterOps(QPainter& painter) {
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image) return false;
    auto format = static_cast<QImage*>(device)->format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

bool LoadSkinImages() {
    const std::u16string archive = SkinArchivePath();
    DeleteExtractedSkinImages();
    bool ok = ExtractSkinArchive(u"%sSkins\\%s.img", archive.c_str());
    std::array<QImage, SkinImageCount> loaded;
    for (int i = 0; ok && i < SkinImageCount; ++i) {
        const std::string path = platform::ToNativePath(ExtractedSkinImagePath(kSkinImageNames[i]));
        QImage image;
        if (!image.load(QString::fromStdString(path))) {
            ok = false;
            break;
        }
        // Masked pictures and backgrounds go through raster operations: keep them opaque
        // 32-bit; the plus sign keeps its transparency.
        loaded[i] = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                            : image.convertToFormat(QImage::Format_RGB32);
    }
    // The unpacked files are never left behind, also not after a failure: the next start
    // would delete them anyway, and a failed start should leave the install as it was.
    DeleteExtractedSkinImages();
    if (!ok) return false;
    for (int i = 0; i < SkinImageCount; ++i) {
        Pictures()[i] = std::move(loaded[i]);
        g_appGlobals.skinImages[i] = reinterpret_cast<HBITMAP>(&Pictures()[i]);
    }
    return true;
}

const QImage& SkinImageFromHandle(HBITMAP handle) {
    for (const QImage& image : Pictures())
        if (reinterpret_cast<HBITMAP>(const_cast<QImage*>(&image)) == handle) return image;
    return NullImage();
}

const QImage& SkinQImage(int index) {
    if (index < 0 || index >= SkinImageCount) return NullImage();
    return SkinImageFromHandle(g_appGlobals.skinImages[index]);
}

void DrawSkinCopy(QPainter& painter, int image, const QRect& source, const QPoint& target) {
    const QImage& pic = SkinQImage(image);
    if (pic.isNull()) return;
    painter.drawImage(target, pic, source);
}

void DrawSkinMasked(QPainter& painter, int image, int mask, const QRect& source, const QPoint& target) {
    const QImage& pic = SkinQImage(image);
    const QImage& msk = SkinQImage(mask);
    if (pic.isNull() || msk.isNull()) return;
    if (TakesRasterOps(painter)) {
        auto mode = painter.compositionMode();
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawImage(target, msk, source);
        painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        painter.drawImage(target, pic, source);
        painter.setCompositionMode(mode);
    } else {
        painter.drawImage(target, CutOut(image, mask), source);
    }
}

void DrawSkinBall(QPainter& painter, int number, const QPoint& target) {
    if (number < 1 || number > 45) return;
    const int f = KB_GetCurResolution() == 2 ? 2 : 1;
    const int cell = 30 * f;
    QRect source(((number - 1) % 10) * cell, ((number - 1) / 10) * cell, cell, cell);
    DrawSkinMasked(painter, SkinBall, SkinBallMask, source, target);
}

void DrawSkinBlits(QPainter& painter, const std::vector<SkinBlit>& blits) {
    for (const SkinBlit& b : blits) {
        QRect source(b.srcX, b.srcY, b.width, b.height);
        if (b.mask < 0)
            DrawSkinCopy(painter, b.image, source, QPoint(b.dstX, b.dstY));
        else
            DrawSkinMasked(painter, b.image, b.mask, source, QPoint(b.dstX, b.dstY));
    }
}
