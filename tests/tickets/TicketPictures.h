#pragma once
// Ticket QR pictures made with qrencode, and the photo-like variants the reader must cope
// with (turned, shrunk, noisy, inside a larger picture).
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

// A PNG of the address, 6 pixels per module with the quiet zone.
inline QImage MakeQrImage(const std::string& folder, const std::string& address) {
    const std::string path = folder + "/qrencode.png";
    const std::string command = std::string("'") + ORVEK_QRENCODE + "' -s 6 -m 4 -o '" + path + "' '" + address + "'";
    if (std::system(command.c_str()) != 0) return QImage();
    QImage image(QString::fromStdString(path));
    std::filesystem::remove(path);
    return image.convertToFormat(QImage::Format_RGB32);
}

inline QImage WithNoise(const QImage& in, int amplitude, unsigned seed) {
    QImage out = in.convertToFormat(QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int d = static_cast<int>(rng.bounded(2 * amplitude + 1)) - amplitude;
            const int g = std::clamp(qGray(line[x]) + d, 0, 255);
            line[x] = qRgb(g, g, g);
        }
    }
    return out;
}

// The code on a grey "paper" of the size of a phone photo, turned a little.
inline QImage InPhoto(const QImage& code, int width, int height) {
    QImage photo(width, height, QImage::Format_RGB32);
    photo.fill(QColor(200, 196, 188));
    QPainter p(&photo);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(QRect(width / 8, height / 10, width * 3 / 4, height * 4 / 5), QColor(245, 243, 238));
    p.translate(width / 2.0, height * 0.6);
    p.rotate(4);
    p.drawImage(QPointF(-code.width() / 2.0, -code.height() / 2.0), code);
    return photo;
}
