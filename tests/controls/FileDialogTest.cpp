// The kit's file chooser lists the folders and the files of the kinds asked for, opens
// folders, and gives back the path chosen or the name typed; all of it inside the screen.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "controls/CKRC_FileDialog.h"
#include "platform/ui/Controls.h"
#include "controls/KitLayout.h"
#include "support/KitSupport.h"

namespace {

// Creates a file of one byte. Its folder must exist already, since opening a file for writing does
// not create folders. A failed check returns from this helper only, not from the test that called
// it.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

}  // namespace

TEST(FileDialog, ListsTheKindsAskedForOpensFoldersAndGivesThePath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(dir.filePath(QStringLiteral("사진")));
    // A folder whose name starts with a dot must not appear in the list.
    QDir().mkpath(dir.filePath(QStringLiteral(".숨김")));
    // The upper-case ending must match the kind "csv" too, and b is made before a, so the expected
    // order comes from sorting, not from creation.
    Touch(dir.filePath(QStringLiteral("b.CSV")));
    Touch(dir.filePath(QStringLiteral("a.csv")));
    Touch(dir.filePath(QStringLiteral("티켓.png")));
    Touch(dir.filePath(QStringLiteral("사진/안쪽.csv")));

    // Each screen shape, tall, wide and square, gets a new dialog; the trace names the size in a
    // failure.
    for (const auto& [w, h] : {std::pair{240, 320}, std::pair{640, 480}, std::pair{240, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ScreenScope screen(w, h);
        CKRC_FileDialog dlg(u"CSV 가져오기", CKRC_FileDialog::kOpen, {u"csv"});
        dlg.SetFolder(dir.path().toStdString());
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.FolderNames(), (std::vector<std::u16string>{u"..", u"사진"}));
        EXPECT_EQ(dlg.FileNames(), (std::vector<std::u16string>{u"a.csv", u"b.CSV"}));
        for (const QString& p : kit::LayoutProblems(dlg, platform::ui::ScreenRect())) ADD_FAILURE() << p.toStdString();

        // nothing chosen: the screen says so and stays
        dlg.OnOK();
        EXPECT_EQ(dlg.GetDlgItemText(IDC_FILE_STATUS), u"파일을 선택하십시오.");
        EXPECT_TRUE(dlg.GetPathName().empty());

        // Row 0 is "..", so row 1 is the visible folder.
        dlg.OpenFolderRow(1);
        EXPECT_EQ(dlg.FileNames(), (std::vector<std::u16string>{u"안쪽.csv"}));
        dlg.GetDlgItemAs<platform::ui::ListCtrl>(IDC_FILE_FILES)->SelectItem(0);
        dlg.OnOK();
        EXPECT_EQ(dlg.GetPathName(), dir.filePath(QStringLiteral("사진/안쪽.csv")).toStdString());
        dlg.OpenFolderRow(0);  // ".." goes back up
        // Going up must give back the starting path exactly as it was first set.
        EXPECT_EQ(dlg.GetFolder(), dir.path().toStdString());
        dlg.DestroyWindow();
    }
}

TEST(FileDialog, SavingTakesTheTypedNameAndAddsTheKind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScreenScope screen(240, 320);
    CKRC_FileDialog dlg(u"CSV 내보내기", CKRC_FileDialog::kSave, {u"csv"});
    dlg.SetFolder(dir.path().toStdString());
    dlg.SetFileName(u"orvek-numbers.csv");
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_FILE_NAME), u"orvek-numbers.csv");
    // An empty name is refused with a message, and the dialog stays usable for the next try.
    dlg.SetDlgItemText(IDC_FILE_NAME, u"");
    dlg.OnOK();
    EXPECT_EQ(dlg.GetDlgItemText(IDC_FILE_STATUS), u"파일 이름을 입력하십시오.");
    // The name is typed without an ending, so ".csv" is added; its space and Hangul are kept.
    dlg.SetDlgItemText(IDC_FILE_NAME, u"10월 번호");
    dlg.OnOK();
    EXPECT_EQ(dlg.GetPathName(), dir.filePath(QStringLiteral("10월 번호.csv")).toStdString());
    dlg.DestroyWindow();
}
