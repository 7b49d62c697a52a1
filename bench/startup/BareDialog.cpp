// The bare Qt program the start-up figures are compared with: one 480x640 dialog, with
// --korean a label of Korean text on it.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.resize(480, 640);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--korean") == 0) {
            auto* label = new QLabel(QStringLiteral("금주의 행운번호"), &dialog);
            label->move(20, 20);
        }
    dialog.show();
    return app.exec();
}
