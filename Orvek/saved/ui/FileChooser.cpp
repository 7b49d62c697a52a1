/*
 * Turns a request for a ticket picture or a CSV path into one string, taken from an installed
 * handler if there is one and otherwise from a modal dialog.
 */
#include "saved/ui/FileChooser.h"

#include <memory>
#include <vector>

#include "controls/CKRC_FileDialog.h"

namespace {
FileChooserHandler g_handler;
}

FileChooserHandler SetFileChooserHandler(FileChooserHandler handler) {
    // The old handler is moved out first so the caller can put it back later; an empty one means
    // real dialogs.
    FileChooserHandler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

std::string ChooseFile(QWidget* parent, FileChooserKind kind) {
    // The handler's answer is returned as it is, and parent goes unused.
    if (g_handler) return g_handler(kind);
    // The kit's chooser: Korean, in the program's colours and fitted to the screen.
    std::unique_ptr<CKRC_FileDialog> dlg;
    switch (kind) {
    case FileChooserKind::TicketPicture:
        dlg = std::make_unique<CKRC_FileDialog>(u"사진 선택", CKRC_FileDialog::kOpen,
                                                std::vector<std::u16string>{u"png", u"jpg", u"jpeg", u"bmp", u"gif"},
                                                parent);
        break;
    case FileChooserKind::CsvOpen:
        dlg = std::make_unique<CKRC_FileDialog>(u"CSV 가져오기", CKRC_FileDialog::kOpen,
                                                std::vector<std::u16string>{u"csv"}, parent);
        break;
    case FileChooserKind::CsvSave:
        dlg = std::make_unique<CKRC_FileDialog>(u"CSV 내보내기", CKRC_FileDialog::kSave,
                                                std::vector<std::u16string>{u"csv"}, parent);
        dlg->SetFileName(u"orvek-numbers.csv");
        break;
    }
    // A kind outside the three cases leaves dlg null and ends like a cancel, with an empty path.
    if (!dlg || dlg->DoModal() != platform::ui::IDOK) return std::string();
    return dlg->GetPathName();
}
