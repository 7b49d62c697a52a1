#include "app/ui/Skins.h"

#include <malloc.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstring>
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

// Where each picture's bytes are in the skin archive, which stays open for the run: a
// picture is read and decoded when a screen draws it and dropped again by
// ReleaseSkinImages, so that only what an open screen shows takes room, and none of the
// archive's bytes stay in memory.
struct PictureSource {
    bool known = false;
    std::uint32_t offset = 0;
    std::size_t size = 0;
};
struct SkinSources {
    SkinArchiveFile archive;
    std::array<PictureSource, SkinImageCount> pictures;
};
SkinSources& Sources() {
    static SkinSources sources;
    return sources;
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

// The format named by a picture's first bytes, for the formats the image reader knows by
// name; null for anything else.
const char* FormatOf(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG\r\n\x1a\n")) return "png";
    if (bytes.startsWith("BM")) return "bmp";
    if (bytes.startsWith("\xff\xd8\xff")) return "jpeg";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return "gif";
    return nullptr;
}

// A picture from its bytes. Its format named and guessing off, the reader goes straight
// to that format's decoder: guessing asks every format plugin installed, and so loads each
// of them, with their libraries, for the rest of the run. Bytes of another format, or that
// do not decode as the format they start like, are then read as the reader recognises them.
QImage ReadPicture(const QByteArray& bytes) {
    QImage image;
    if (const char* format = FormatOf(bytes)) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        reader.setAutoDetectImageFormat(false);
        if (reader.read(&image)) return image;
    }
    image.loadFromData(bytes);
    return image;
}

QImage Decode(int index, const QByteArray& bytes) {
    const QImage image = ReadPicture(bytes);
    if (image.isNull()) return QImage();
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

// Drops a decoded picture that the archive can give again.
void Release(int index) {
    if (Sources().pictures[index].known) Pictures()[index] = QImage();
}

// A picture read again from the archive; null (and one log line) when it cannot be read.
QImage Reread(int index) {
    const SkinSources& sources = Sources();
    const PictureSource& source = sources.pictures[index];
    std::vector<char> bytes;
    QImage image;
    if (sources.archive.Read(source.offset, source.size, &bytes))
        image = Decode(index, QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (image.isNull())
        ORVEK_LOG(LOG_ERROR, u"스킨 그림을 다시 읽지 못했습니다.[그림:%s]\n", kSkinImageNames[index]);
    return image;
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

// The allocator keeps freed memory for later unless told: hand it back now.
void TrimHeap() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

const char16_t kExtractPattern[] = u"%sSkins\\%s.img";

// What BeginSkinImages read and FinishSkinImages still has to unpack.
std::vector<SkinArchiveEntryData>& PendingContents() {
    static std::vector<SkinArchiveEntryData> pending;
    return pending;
}

// The entry of every picture in index order; false when one is missing. A name found
// twice gives the later entry, as the file unpacked last holds it.
using PictureEntries = std::array<const SkinArchiveEntryData*, SkinImageCount>;
bool FindPictures(const std::vector<SkinArchiveEntryData>& contents, PictureEntries* out) {
    for (int i = 0; i < SkinImageCount; ++i) {
        (*out)[i] = nullptr;
        for (const SkinArchiveEntryData& e : contents)
            if (e.name == kSkinImageNames[i]) (*out)[i] = &e;
        if (!(*out)[i]) return false;
    }
    return true;
}

// Decodes every picture not decoded yet, so that each is checked whole; only the pictures
// already decoded stay so.
bool CheckRest(const PictureEntries& entries) {
    for (int i = 0; i < SkinImageCount; ++i) {
        if (!Pictures()[i].isNull()) continue;
        const std::vector<char>& bytes = entries[i]->bytes;
        if (Decode(i, QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))).isNull())
            return false;
    }
    return true;
}

// The archive's pictures become the skin: none decoded yet, each read from the archive
// when drawn.
void Install(SkinArchiveFile&& archive, const PictureEntries& entries) {
    SkinSources& sources = Sources();
    sources.archive = std::move(archive);
    for (int i = 0; i < SkinImageCount; ++i) {
        sources.pictures[i] = {true, entries[i]->offset, entries[i]->bytes.size()};
        Pictures()[i] = QImage();
        g_appGlobals.skinImages[i] = reinterpret_cast<HBITMAP>(&Pictures()[i]);
    }
    CutOuts().clear();
}

}  // namespace

bool LoadSkinImages() {
    const std::u16string archive = SkinArchivePath();
    DeleteExtractedSkinImages();
    // The files are unpacked as before; the pictures are decoded from the bytes the
    // unpacking read, not read back from the files.
    std::vector<SkinArchiveEntryData> contents;
    SkinArchiveFile file;
    PictureEntries entries{};
    bool ok = ReadSkinArchive(archive.c_str(), &contents, &file) && WriteSkinArchiveFiles(kExtractPattern, contents) &&
              FindPictures(contents, &entries);
    // Checked before anything is installed, so that a failure keeps the pictures there were.
    if (ok) {
        std::array<QImage, SkinImageCount> kept;
        kept.swap(Pictures());
        ok = CheckRest(entries);
        kept.swap(Pictures());
    }
    // The unpacked files are never left behind, also not after a failure: the next start
    // would delete them anyway, and a failed start should leave the install as it was.
    DeleteExtractedSkinImages();
    if (!ok) return false;
    PendingContents().clear();
    Install(std::move(file), entries);
    return true;
}

bool BeginSkinImages() {
    std::vector<SkinArchiveEntryData> contents;
    SkinArchiveFile file;
    PictureEntries entries{};
    if (!ReadSkinArchive(SkinArchivePath().c_str(), &contents, &file) || !FindPictures(contents, &entries))
        return false;
    Install(std::move(file), entries);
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
    PictureEntries entries{};
    ok = ok && FindPictures(contents, &entries) && CheckRest(entries);
    // Everything read for the start goes back to the system now.
    contents.clear();
    contents.shrink_to_fit();
    TrimHeap();
    return ok;
}

const QImage& SkinImageFromHandle(HBITMAP handle) {
    auto& pictures = Pictures();
    for (int i = 0; i < SkinImageCount; ++i) {
        QImage& image = pictures[i];
        if (reinterpret_cast<HBITMAP>(&image) != handle) continue;
        if (image.isNull() && Sources().pictures[i].known) image = Reread(i);
        return image;
    }
    return NullImage();
}

void ReleaseSkinImages() {
    for (int i = 0; i < SkinImageCount; ++i) Release(i);
    CutOuts().clear();
    TrimHeap();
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

namespace {

// Rows of `picture` from `y` as a picture of their own, without copying them.
QImage Band(const QImage& picture, int y, int rows) {
    return QImage(picture.constScanLine(y), picture.width(), rows, picture.bytesPerLine(), picture.format());
}

// Rows per band: below 32,768 pixels a piece is converted on the calling thread.
int BandRows(const QImage& picture) { return std::max(1, 32767 / std::max(1, picture.width())); }

}  // namespace

QImage ConvertedInBands(const QImage& picture, QImage::Format format) {
    if (picture.isNull() || picture.format() == format) return picture;
    QImage out(picture.size(), format);
    const int rows = BandRows(picture);
    for (int y = 0; y < picture.height(); y += rows) {
        const int n = std::min(rows, picture.height() - y);
        const QImage part = Band(picture, y, n).convertToFormat(format);
        const auto bytes = static_cast<std::size_t>(std::min(part.bytesPerLine(), out.bytesPerLine()));
        for (int r = 0; r < n; ++r) std::memcpy(out.scanLine(y + r), part.constScanLine(r), bytes);
    }
    return out;
}

void DrawInBands(QPainter& painter, const QPoint& target, const QImage& picture) {
    const int rows = BandRows(picture);
    for (int y = 0; y < picture.height(); y += rows)
        painter.drawImage(target + QPoint(0, y),
                          Band(picture, y, std::min(rows, picture.height() - y)).convertToFormat(QImage::Format_RGB32));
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
    QFile file(QString::fromStdString(platform::ToNativePath(path)));
    QImage image;
    if (file.open(QIODevice::ReadOnly)) image = ReadPicture(file.readAll());
    if (image.isNull()) {
        ORVEK_LOG(LOG_ERROR, u"버튼 그림파일 읽기에 실패했습니다.[파일경로:%s]\n", path.c_str());
        return QPixmap();
    }
    return QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void RegisterSkinButtonPicture(UINT id, const char16_t* fileName) {
    platform::ui::RegisterIconResource(id, [fileName] { return LoadSkinButtonPicture(fileName); });
}
