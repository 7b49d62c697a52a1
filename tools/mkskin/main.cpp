// orvek-mkskin: draws the skin pictures and packs them into the two skin archives.
//
//   orvek-mkskin --out DIR [--png DIR]
//
// DIR receives default_qvga.skn (240x320) and default_vga.skn (480x640 and 480x800), and
// beside them the pictures of the screens' picture buttons as PNG files of their own
// (app/ButtonPictures.h). With --png every skin picture, and a sample main screen, is also
// written as PNG to look at.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <vector>

#include "SkinPainter.h"
#include "app/SkinArchive.h"

namespace {

// Encodes the picture in memory, because Pack needs the byte count of each PNG for its directory.
// The buffer writes straight into bytes, so the array holds the finished file once save returns.
QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Joins header, directory and PNG data into one byte array. The directory has kSkinArchiveSlots
// entries however many pictures come in, and unused ones stay zero. There must not be more
// pictures than slots, since directory[i] is not range-checked.
QByteArray Pack(const std::vector<SkinPicture>& pictures) {
    SkinArchiveHeader header{};
    // Copies exactly the twelve characters, without the terminating zero.
    std::memcpy(header.reserved, "ORVEK-SKIN01", 12);
    header.entryCount = static_cast<std::int32_t>(pictures.size());
    std::vector<SkinArchiveEntry> directory(kSkinArchiveSlots);
    QByteArray data;
    // The running offset starts behind header and directory. Pictures of 100 and 250 bytes would
    // get this value and this value + 100, and a third one would start at + 350.
    std::uint32_t offset = kSkinArchiveMinBytes;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        QByteArray png = Png(pictures[i].image);
        SkinArchiveEntry& e = directory[i];
        std::u16string name = pictures[i].name.toStdU16String();
        // copy adds no terminator; a shorter name ends because the rest of its slot is still zero.
        name.copy(e.name, 31);
        e.size = png.size();
        e.offset = offset;
        offset += png.size();
        data += png;
    }
    QByteArray out(reinterpret_cast<const char*>(&header), sizeof header);
    out += QByteArray(reinterpret_cast<const char*>(directory.data()), kSkinArchiveDirectoryBytes);
    out += data;
    return out;
}

// The bytes go to a ".part" neighbour first, so a failed open or a short write leaves an existing
// file at path as it was.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path + QStringLiteral(".part"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
    file.close();
    // QFile::rename refuses to replace an existing file, so the old one has to go first.
    QFile::remove(path);
    return QFile::rename(path + QStringLiteral(".part"), path);
}

}  // namespace

// Returns 2 for a wrong command line, 1 at the first file that cannot be written, and 0 otherwise.
int main(int argc, char** argv) {
    // Must come before QGuiApplication, which picks its platform plugin when constructed.
    // "offscreen" works without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString outDir, pngDir;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--out") && i + 1 < args.size()) outDir = args[++i];
        else if (args[i] == QLatin1String("--png") && i + 1 < args.size()) pngDir = args[++i];
        else {
            std::fprintf(stderr, "usage: orvek-mkskin --out DIR [--png DIR]\n");
            return 2;
        }
    }
    if (outDir.isEmpty()) {
        std::fprintf(stderr, "usage: orvek-mkskin --out DIR [--png DIR]\n");
        return 2;
    }
    QDir().mkpath(outDir);
    if (!pngDir.isEmpty()) QDir().mkpath(pngDir);
    for (int factor : {1, 2}) {
        std::vector<SkinPicture> pictures = DrawSkinPictures(factor);
        const QString archive = factor == 1 ? QStringLiteral("default_qvga.skn") : QStringLiteral("default_vga.skn");
        if (!WriteFile(QDir(outDir).filePath(archive), Pack(pictures))) {
            std::fprintf(stderr, "orvek-mkskin: cannot write %s\n", qPrintable(archive));
            return 1;
        }
        if (!pngDir.isEmpty()) {
            const QString suffix = factor == 1 ? QStringLiteral("_qvga.png") : QStringLiteral("_vga.png");
            for (const SkinPicture& pic : pictures) pic.image.save(QDir(pngDir).filePath(pic.name + suffix));
            ComposeMainPreview(pictures, factor).save(QDir(pngDir).filePath(QStringLiteral("preview") + suffix));
        }
    }
    for (const SkinPicture& pic : DrawButtonPictures()) {
        if (!WriteFile(QDir(outDir).filePath(pic.name), Png(pic.image))) {
            std::fprintf(stderr, "orvek-mkskin: cannot write %s\n", qPrintable(pic.name));
            return 1;
        }
    }
    return 0;
}
