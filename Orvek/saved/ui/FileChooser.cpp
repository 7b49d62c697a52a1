/*
 * Asks the user for a path with the Qt dialog that fits the kind, or lets an installed handler
 * answer instead. The handler is one global for the whole process, so whoever replaces it should
 * put back the one returned.
 */
#include "saved/ui/FileChooser.h"

#include <QFileDialog>

namespace {
FileChooserHandler g_handler;
}

FileChooserHandler SetFileChooserHandler(FileChooserHandler handler) {
    FileChooserHandler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

std::string ChooseFile(QWidget* parent, FileChooserKind kind) {
    if (g_handler) return g_handler(kind);
    QString path;
    switch (kind) {
    case FileChooserKind::TicketPicture:
        path = QFileDialog::getOpenFileName(parent, QStringLiteral("티켓 사진 선택"), QString(),
                                            QStringLiteral("그림 (*.png *.jpg *.jpeg);;모든 파일 (*)"));
        break;
    case FileChooserKind::CsvOpen:
        path = QFileDialog::getOpenFileName(parent, QStringLiteral("가져올 CSV 파일"), QString(),
                                            QStringLiteral("CSV (*.csv);;모든 파일 (*)"));
        break;
    case FileChooserKind::CsvSave:
        path = QFileDialog::getSaveFileName(parent, QStringLiteral("내보낼 CSV 파일"),
                                            QStringLiteral("orvek-numbers.csv"), QStringLiteral("CSV (*.csv)"));
        break;
    }
    // Cancelling leaves an empty QString, which becomes the empty string callers test for.
    return path.toLocal8Bit().toStdString();
}
