#include "app/ui/Skins.h"

#include <malloc.h>

#include <QByteArray>
#include <QPainter>
#include <array>
#include <map>

#include "KRCBL.h"
#include "base/Globals.h"
#include "platform/FileSystem.h"
#include "platform/ui/Ui.h"

namespace {

// Fixed storage: the handles in g_appGlobals point at these objects for the whole process.
std::array<QImage, SkinImageCount>& Pictures() {
    static std::array<QImage, SkinImageCount> pictures;
    return pictures;
}

// The encoded bytes of every picture (a few hundred kilobytes for all of them): a picture
// is decoded when a screen draws it and dropped again by ReleaseSkinImages, so that only
// what an open screen shows takes the room of its pixels.
std::array<QByteArray, SkinImageCount>& EncodedPictures() {
    static std::array<QByteArray, SkinImageCount> encoded;
    return encoded;
}

bool IsMask(int index) {
    return index == SkinBallMask || index == SkinRoundDigitsMask || index == SkinAmountDigitsMask;
}

// The format a picture is kept in. Masked pictures and backgrounds go through raster
// operations: opaque 32-bit; the plus sign keeps its transparency. A mask is kept at 1 bit
// when it is black and white only, at 8 bits when it is grey, else at 32 bits; converted
// back for drawing, it gives exactly its pixels.
QImage KeptForm(int index, const QImage& image) {
    if (image.hasAlphaChannel() && !IsMask(index)) return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (!IsMask(index)) return rgb;
    bool blackWhite = true, grey = true;
    for (int y = 0; y < rgb.height() && grey; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x] & 0xFFFFFF;
            if (c != 0 && c != 0xFFFFFF) blackWhite = false;
            if (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c)) {
                grey = false;
                break;
            }
        }
    }
    if (blackWhite) return rgb.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    if (grey) return rgb.convertToFormat(QImage::Format_Grayscale8);
    return rgb;
}

QImage Decode(int index, const QByteArray& bytes) {
    QImage image;
    if (!image.loadFromData(bytes)) return QImage();
    return KeptForm(index, image);
}

const QImage& NullImage() {
    static const QImage none;
    return none;
}

std::map<std::pair<int, int>, QImage>& CutOuts() {
    static std::map<std::pair<int, int>, QImage> cache;
    return cache;
}

// Drops a decoded picture that its bytes can give again.
void Release(int index) {
    if (!EncodedPictures()[index].isEmpty()) Pictures()[index] = QImage();
}

// Picture and mask folded into one image with alpha, for painters whose target cannot
// take raster operations (a widget). With our binary masks the result is the same. Once
// folded, the two are dropped: the folded one is the only decoded copy such screens need.
const QImage& CutOut(int image, int mask) {
    auto& cache = CutOuts();
    const auto key = std::make_pair(image, mask);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    const QImage& pic = SkinQImage(image);
    const QImage& msk = SkinQImage(mask);
    QImage out = pic.convertToFormat(QImage::Format_ARGB32);
    QImage m = msk.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height() && y < m.height(); ++y) {
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        const QRgb* s = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        for (int x = 0; x < out.width() && x < m.width(); ++x) o[x] = qGray(s[x]) < 128 ? (o[x] | 0xFF000000u) : 0u;
    }
    Release(image);
    Release(mask);
    return cache.emplace(key, std::move(out)).first->second;
}

bool TakesRasterOps(QPainter& painter) {
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image) return false;
    auto format = static_cast<QImage*>(device)->format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

const char16_t kExtractPattern[] = u"%sSkins\\%s.img";

// What BeginSkinImages read and FinishSkinImages still has to unpack.
std::vector<SkinArchiveEntryData>& PendingContents() {
    static std::vector<SkinArchiveEntryData> pending;
    return pending;
}

// The bytes of every picture in index order; false when one is missing. A name found
// twice gives the later entry's bytes, as the file unpacked last holds them.
bool PictureBytes(const std::vector<SkinArchiveEntryData>& contents, std::array<QByteArray, SkinImageCount>* out) {
    for (int i = 0; i < SkinImageCount; ++i) {
        const SkinArchiveEntryData* entry = nullptr;
        for (const SkinArchiveEntryData& e : contents)
            if (e.name == kSkinImageNames[i]) entry = &e;
        if (!entry) return false;
        (*out)[i] = QByteArray(entry->bytes.data(), static_cast<qsizetype>(entry->bytes.size()));
    }
    return true;
}

// Decodes every picture not decoded yet, so that each is checked whole, and keeps only
// its bytes.
bool CheckRest(const std::array<QImage, SkinImageCount>& pictures, const std::array<QByteArray, SkinImageCount>& encoded) {
    for (int i = 0; i < SkinImageCount; ++i)
        if (pictures[i].isNull() && Decode(i, encoded[i]).isNull()) return false;
    return true;
}

void Install(std::array<QImage, SkinImageCount>&& pictures, std::array<QByteArray, SkinImageCount>&& encoded) {
    for (int i = 0; i < SkinImageCount; ++i) {
        Pictures()[i] = std::move(pictures[i]);
        EncodedPictures()[i] = std::move(encoded[i]);
        g_appGlobals.skinImages[i] = reinterpret_cast<HBITMAP>(&Pictures()[i]);
    }
}

}  // namespace

bool LoadSkinImages() {
    const std::u16string archive = SkinArchivePath();
    DeleteExtractedSkinImages();
    // The files are unpacked as before; the pictures are decoded from the bytes the
    // unpacking read, not read back from the files.
    std::vector<SkinArchiveEntryData> contents;
    std::array<QImage, SkinImageCount> loaded;
    std::array<QByteArray, SkinImageCount> encoded;
    bool ok = ExtractSkinArchive(kExtractPattern, archive.c_str(), &contents) && PictureBytes(contents, &encoded) &&
              CheckRest(loaded, encoded);
    // The unpacked files are never left behind, also not after a failure: the next start
    // would delete them anyway, and a failed start should leave the install as it was.
    DeleteExtractedSkinImages();
    if (!ok) return false;
    PendingContents().clear();
    Install(std::move(loaded), std::move(encoded));
    return true;
}

bool BeginSkinImages() {
    std::vector<SkinArchiveEntryData> contents;
    std::array<QByteArray, SkinImageCount> encoded;
    if (!ReadSkinArchive(SkinArchivePath().c_str(), &contents) || !PictureBytes(contents, &encoded)) return false;
    Install({}, std::move(encoded));
    PendingContents() = std::move(contents);
    return true;
}

bool FinishSkinImages() {
    std::vector<SkinArchiveEntryData> contents = std::move(PendingContents());
    PendingContents().clear();
    DeleteExtractedSkinImages();
    bool ok = WriteSkinArchiveFiles(kExtractPattern, contents);
    DeleteExtractedSkinImages();
    // The pictures a screen has drawn meanwhile stay as they are.
    return ok && CheckRest(Pictures(), EncodedPictures());
}

const QImage& SkinImageFromHandle(HBITMAP handle) {
    auto& pictures = Pictures();
    for (int i = 0; i < SkinImageCount; ++i) {
        QImage& image = pictures[i];
        if (reinterpret_cast<HBITMAP>(&image) != handle) continue;
        if (image.isNull() && !EncodedPictures()[i].isEmpty()) image = Decode(i, EncodedPictures()[i]);
        return image;
    }
    return NullImage();
}

void ReleaseSkinImages() {
    for (int i = 0; i < SkinImageCount; ++i) Release(i);
    CutOuts().clear();
#ifdef __GLIBC__
    // The allocator keeps freed pixels for later unless told: hand them back now.
    malloc_trim(0);
#endif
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
        // A mask kept at 1 or 8 bits is widened for the AND, the drawn part only.
        if (msk.format() == QImage::Format_RGB32) painter.drawImage(target, msk, source);
        else painter.drawImage(target, msk.copy(source).convertToFormat(QImage::Format_RGB32));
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
        if (b.mask < 0) DrawSkinCopy(painter, b.image, source, QPoint(b.dstX, b.dstY));
        else DrawSkinMasked(painter, b.image, b.mask, source, QPoint(b.dstX, b.dstY));
    }
}

QPixmap LoadSkinButtonPicture(const char16_t* fileName) {
    const std::u16string path = std::u16string(g_appGlobals.installPath) + u"Skins\\" + fileName;
    QImage image;
    if (!image.load(QString::fromStdString(platform::ToNativePath(path)), "PNG")) {
        ORVEK_LOG(LOG_ERROR, u"버튼 그림파일 읽기에 실패했습니다.[파일경로:%s]\n", path.c_str());
        return QPixmap();
    }
    return QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void RegisterSkinButtonPicture(UINT id, const char16_t* fileName) {
    platform::ui::RegisterIconResource(id, [fileName] { return LoadSkinButtonPicture(fileName); });
}
