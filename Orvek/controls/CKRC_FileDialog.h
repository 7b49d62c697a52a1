#pragma once
// The kit's file chooser, in place of the desktop's dialog: a full screen with the folder
// on show under the title, the folders in it (the one above first) and the files of the
// kinds asked for, a name field when saving, and "취소" / "확인" on the menu bar.
//
//     CKRC_FileDialog dlg(u"티켓 사진 선택", CKRC_FileDialog::kOpen, {u"png", u"jpg", u"jpeg"});
//     if (dlg.DoModal() == IDOK) use(dlg.GetPathName());
//
// A tap on a folder opens it; a tap on a file chooses it (a second tap on it confirms).
#include <string>
#include <vector>

#include "controls/CKRC_ColorDialog.h"

constexpr UINT IDD_KIT_FILE = 190;
constexpr UINT IDC_FILE_FOLDER = 1901;
constexpr UINT IDC_FILE_FOLDERS = 1902;
constexpr UINT IDC_FILE_FILES = 1903;
constexpr UINT IDC_FILE_NAME_LABEL = 1904;
constexpr UINT IDC_FILE_NAME = 1905;
constexpr UINT IDC_FILE_STATUS = 1906;

class CKRC_FileDialog : public CKRC_ColorDialog {
    Q_OBJECT
public:
    enum Mode { kOpen, kSave };
    // Extensions without the dot, matched without regard to case; empty: every file.
    CKRC_FileDialog(const std::u16string& title, Mode mode, std::vector<std::u16string> extensions,
                    QWidget* parent = nullptr);

    // Before DoModal: the folder to start in (the home folder when it does not exist) and,
    // when saving, the name the field starts with.
    void SetFolder(const std::string& nativeFolder);
    void SetFileName(const std::u16string& name);
    std::string GetFolder() const { return m_folder; }
    // After IDOK: the native path chosen.
    std::string GetPathName() const { return m_path; }

    // What the lists show now (folders first with ".." for the one above; files).
    std::vector<std::u16string> FolderNames() const { return m_folders; }
    std::vector<std::u16string> FileNames() const { return m_files; }
    // Opens a folder of the list by its row, as a tap does.
    void OpenFolderRow(int row);

    BOOL OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    void OnOK() override;
    void OnListNotify(UINT id, platform::ui::Notify code, int item, int subItem) override;

private:
    void Fill();
    void ShowStatus(const std::u16string& text);
    Mode m_mode;
    std::vector<std::u16string> m_extensions;
    std::string m_folder;
    std::u16string m_name;
    std::string m_path;
    std::vector<std::u16string> m_folders, m_files;
};
