/*
 * Paints a rounded blue tile with three shaded balls, scaling one 32-unit drawing to the pixel
 * size asked for.
 */
#include "app/ui/ProgramIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

QImage PaintProgramIcon(int pixels) {
    QImage img(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn in 32 x 32 units.
    p.scale(pixels / 32.0, pixels / 32.0);
    // The gradient is given in the scaled units too, so it spans the whole tile at any size.
    QLinearGradient face(0, 0, 0, 32);
    face.setColorAt(0, QColor(30, 136, 235));
    face.setColorAt(1, QColor(0, 92, 190));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 7, 7);
    const struct {
        double x, y;
        QColor c;
    } balls[3] = {{11, 12, QColor(251, 196, 0)}, {21, 12, QColor(255, 114, 114)}, {16, 21, QColor(105, 200, 242)}};
    for (const auto& b : balls) {
        // A white disc under a smaller ball leaves a ring one unit wide (5.6 - 4.6).
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(b.x, b.y), 5.6, 5.6);
        // Centred up and left of the ball, so the lighter colour looks like a highlight.
        QRadialGradient g(QPointF(b.x - 1.5, b.y - 1.8), 6.5);
        g.setColorAt(0, b.c.lighter(140));
        g.setColorAt(1, b.c);
        p.setBrush(g);
        p.drawEllipse(QPointF(b.x, b.y), 4.6, 4.6);
    }
    return img;
}
