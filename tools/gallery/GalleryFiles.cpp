// The kit's file chooser as the ticket picture and the CSV import / export open it, on a
// folder of a few pictures, CSV files and others.
#include <QDir>
#include <QFile>

#include "Gallery.h"
#include "controls/CKRC_FileDialog.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"

namespace {

// mkpath succeeds on a folder that exists and WriteOnly truncates, so calling this before each
// chooser leaves the same one-byte files. A file that cannot be opened is skipped without a word.
std::string FixtureFolder(GalleryContext& ctx) {
    const QString root = QDir::cleanPath(QString::fromStdString(platform::ToNativePath(ctx.installPath())) +
                                         QStringLiteral("/내 파일"));
    QDir().mkpath(root + QStringLiteral("/사진"));
    QDir().mkpath(root + QStringLiteral("/내보낸 번호"));
    for (const char* name : {"티켓 2009-10-17.png", "티켓 2009-10-10.jpg", "번호 2009년 10월.csv", "orvek-numbers.csv",
                             "메모.txt"}) {
        QFile file(root + QLatin1Char('/') + QString::fromUtf8(name));
        if (file.open(QIODevice::WriteOnly)) file.write("x");
    }
    return root.toStdString();
}

void ShootChooser(GalleryContext& ctx, const std::string& name, const std::u16string& title, CKRC_FileDialog::Mode mode,
                  std::vector<std::u16string> kinds) {
    // The folder is filled before the chooser opens on it. The lambda may capture by reference
    // because ShootModal calls it and returns only after the dialog has closed.
    const std::string folder = FixtureFolder(ctx);
    ctx.ShootModal(name, [&] {
        CKRC_FileDialog dlg(title, mode, kinds);
        dlg.SetFolder(folder);
        // Only the saving chooser gets a proposed name, and it is that of a file already in the
        // fixture folder.
        if (mode == CKRC_FileDialog::kSave) dlg.SetFileName(u"orvek-numbers.csv");
        dlg.DoModal();
    });
}

}  // namespace

ORVEK_GALLERY_SCREEN(file_chooser) {
    ShootChooser(ctx, "file_picture", u"사진 선택", CKRC_FileDialog::kOpen, {u"png", u"jpg", u"jpeg"});
    ShootChooser(ctx, "file_csv_import", u"CSV 가져오기", CKRC_FileDialog::kOpen, {u"csv"});
    ShootChooser(ctx, "file_csv_export", u"CSV 내보내기", CKRC_FileDialog::kSave, {u"csv"});
}
