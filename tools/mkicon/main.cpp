// orvek-mkicon --out DIR: the program icon as PNG files in the sizes desktops ask for,
// laid out as an icon theme (DIR/NxN/apps/orvek.png).
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

#include "app/ui/ProgramIcon.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
        std::fprintf(stderr, "usage: orvek-mkicon --out DIR\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        if (!QDir().mkpath(dir) || !PaintProgramIcon(size).save(dir + "/orvek.png", "PNG")) {
            std::fprintf(stderr, "orvek-mkicon: cannot write %s/orvek.png\n", dir.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
