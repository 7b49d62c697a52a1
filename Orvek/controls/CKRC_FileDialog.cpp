/*
 * Lets the user walk through folders and pick a file to open or a name to save under. m_folder is
 * the folder on show, and m_folders and m_files hold the rows of the two lists in the same order,
 * so a row number from a notification is also an index. Fill reads the folder and rebuilds both;
 * opening a folder row changes m_folder and calls Fill again. OnOK joins m_folder and the name
 * into m_path and closes the dialog. SetFolder and SetFileName only store values, so they belong
 * before the dialog is opened.
 */
#include "controls/CKRC_FileDialog.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "controls/CKRC_ColorListCtrl.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;
namespace fs = std::filesystem;

namespace {
// Marks the row that leads to the parent. It cannot clash with an entry read from disk, as Fill
// skips names that start with a dot.
const char16_t* const kUp = u"..";

// Changes A to Z only; other letters stay as they are.
std::u16string Lower(std::u16string s) {
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
}

std::u16string NameOf(const fs::path& p) { return U(QString::fromStdString(p.filename().string())); }
}  // namespace

CKRC_FileDialog::CKRC_FileDialog(const std::u16string& title, Mode mode, std::vector<std::u16string> extensions,
                                 QWidget* parent)
    : CKRC_ColorDialog(IDD_KIT_FILE, parent), m_mode(mode), m_extensions(std::move(extensions)) {
    // Extensions are expected without the dot, which is added when they are compared. Lower case
    // here lets Fill match "TXT" with "txt".
    for (std::u16string& e : m_extensions) e = Lower(e);
    SetColorSettings(BlueScreenSettings(title));
    m_folder = QDir::homePath().toStdString();
}

void CKRC_FileDialog::SetFolder(const std::string& nativeFolder) {
    std::error_code ec;
    // A folder that is empty, missing or unreadable leaves the previous one in place. The path is
    // made absolute so that the parent row can climb up to the root.
    if (!nativeFolder.empty() && fs::is_directory(nativeFolder, ec)) m_folder = fs::absolute(nativeFolder, ec).string();
}

void CKRC_FileDialog::SetFileName(const std::u16string& name) { m_name = name; }

BOOL CKRC_FileDialog::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    // The controls start with empty rectangles; OnSize gives them their places.
    auto* folder = CreateControl<QLabel>(IDC_FILE_FOLDER, QRect());
    folder->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (UINT id : {IDC_FILE_FOLDERS, IDC_FILE_FILES}) {
        auto* list = CreateControl<CKRC_ColorListCtrl>(id, QRect());
        kit::SetUpBlueList(list, kListExFullRowSelect,
                           {kit::ListColumn{id == IDC_FILE_FOLDERS ? u"폴더" : u"파일", 0.98}});
    }
    if (m_mode == kSave) {
        CreateControl<QLabel>(IDC_FILE_NAME_LABEL, QRect(), QStringLiteral("파일 이름:"));
        auto* name = CreateControl<QLineEdit>(IDC_FILE_NAME, QRect());
        name->setText(Q(m_name));
    }
    auto* status = CreateControl<QLabel>(IDC_FILE_STATUS, QRect());
    status->setWordWrap(true);
    const QRect client = GetClientRect();
    OnSize(client.width(), client.height());
    InsertMenuBar(std::vector<MenuItem>{Item(u"취소", IDCANCEL), Item(m_mode == kSave ? u"저장" : u"확인", IDOK)});
    Fill();
    return TRUE;
}

void CKRC_FileDialog::OnSize(int cx, int cy) {
    const int f = Factor();
    const QRect area = QRect(0, 0, cx, cy).adjusted(5 * f, m_nTitleHeight + 3 * f, -5 * f, -3 * f);
    int y = area.top();
    const int line = 18 * f;
    MoveDlgItem(IDC_FILE_FOLDER, QRect(area.left(), y, area.width(), line));
    y += line + 2 * f;
    // Height kept free below the lists: the status line and, when saving, the name row with its
    // gap. At factor 1 that is 18 or 40 pixels.
    const int bottomRows = (m_mode == kSave ? line + 4 * f : 0) + line;
    // QRect's bottom() is the last pixel inside, hence the + 1. At factor 1, with a client height
    // of 320 and a title of 24, saving gives 317 - 47 - 40 - 2 = 228. On a small window the lists
    // keep at least four lines.
    const int lists = std::max(area.bottom() + 1 - y - bottomRows - 2 * f, 4 * line);
    // Folders above the files, a third of the room; side by side on a turned screen.
    if (ScreenSize().width() > ScreenSize().height()) {
        const int half = (area.width() - 4 * f) / 2;
        MoveDlgItem(IDC_FILE_FOLDERS, QRect(area.left(), y, half, lists));
        MoveDlgItem(IDC_FILE_FILES, QRect(area.left() + half + 4 * f, y, area.width() - half - 4 * f, lists));
    } else {
        // Of 228 pixels the folders get 76 and the files 150, with a gap of 2 between them.
        const int folders = lists / 3;
        MoveDlgItem(IDC_FILE_FOLDERS, QRect(area.left(), y, area.width(), folders));
        MoveDlgItem(IDC_FILE_FILES, QRect(area.left(), y + folders + 2 * f, area.width(), lists - folders - 2 * f));
    }
    y += lists + 2 * f;
    if (m_mode == kSave) {
        const int label = QFontMetrics(font()).horizontalAdvance(QStringLiteral("파일 이름:")) + 4 * f;
        MoveDlgItem(IDC_FILE_NAME_LABEL, QRect(area.left(), y, label, line));
        MoveDlgItem(IDC_FILE_NAME, QRect(area.left() + label, y, area.width() - label, line));
        y += line + 4 * f;
    }
    MoveDlgItem(IDC_FILE_STATUS, QRect(area.left(), y, area.width(), std::max(line, area.bottom() + 1 - y)));
    if (auto* label = GetDlgItemAs<QLabel>(IDC_FILE_FOLDER)) {
        // A long folder keeps its end in view: that is the part a user looks for.
        label->setText(label->fontMetrics().elidedText(QString::fromStdString(m_folder), Qt::ElideLeft,
                                                       std::max(0, label->width() - 2)));
    }
}

void CKRC_FileDialog::Fill() {
    m_folders.clear();
    m_files.clear();
    std::error_code ec;
    const fs::path here(m_folder);
    // The parent of the root is the root itself, so no parent row is offered there.
    if (here.has_parent_path() && here.parent_path() != here) m_folders.push_back(kUp);
    std::vector<std::u16string> folders, files;
    // Errors go into ec instead of being thrown. A failure ends the loop, but the entries read so
    // far are still listed and the status line reports it.
    for (fs::directory_iterator it(here, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::u16string name = NameOf(it->path());
        if (name.empty() || name[0] == u'.') continue;  // hidden entries, as a file manager hides them
        // A separate error code keeps one unreadable entry from ending the whole loop; that entry
        // is just left out.
        std::error_code kindError;
        if (it->is_directory(kindError)) {
            folders.push_back(name);
        } else if (it->is_regular_file(kindError)) {
            // Only the last extension counts: "a.tar.gz" gives ".gz", so "gz" matches it and
            // "tar.gz" does not.
            const std::u16string ext = Lower(U(QString::fromStdString(it->path().extension().string())));
            const bool wanted = m_extensions.empty() ||
                                std::any_of(m_extensions.begin(), m_extensions.end(),
                                            [&](const std::u16string& e) { return ext == u"." + e; });
            if (wanted) files.push_back(name);
        }
    }
    auto byName = [](const std::u16string& a, const std::u16string& b) {
        return QString::compare(Q(a), Q(b), Qt::CaseInsensitive) < 0;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    // The parent row was added before sorting, so it stays on top.
    m_folders.insert(m_folders.end(), folders.begin(), folders.end());
    m_files = files;
    auto show = [this](UINT id, const std::vector<std::u16string>& rows) {
        auto* list = GetDlgItemAs<CKRC_ColorListCtrl>(id);
        if (!list) return;
        list->DeleteAllItems();
        // Only the displayed text differs for the parent row; m_folders keeps the marker that
        // OpenFolderRow compares with.
        for (size_t i = 0; i < rows.size(); ++i)
            list->InsertItem(static_cast<int>(i), rows[i] == kUp ? std::u16string(u".. (상위 폴더)") : rows[i]);
    };
    show(IDC_FILE_FOLDERS, m_folders);
    show(IDC_FILE_FILES, m_files);
    ShowStatus(ec ? u"폴더를 읽을 수 없습니다." : (m_files.empty() ? u"선택할 수 있는 파일이 없습니다." : u""));
    const QRect client = GetClientRect();
    // OnSize also writes the folder label, so this call is what shows the new path after a change
    // of folder.
    OnSize(client.width(), client.height());
}

void CKRC_FileDialog::ShowStatus(const std::u16string& text) { SetDlgItemText(IDC_FILE_STATUS, text); }

void CKRC_FileDialog::OpenFolderRow(int row) {
    if (row < 0 || row >= static_cast<int>(m_folders.size())) return;
    const fs::path here(m_folder);
    const fs::path next =
        m_folders[static_cast<size_t>(row)] == kUp ? here.parent_path()
                                                   : here / QString::fromStdU16String(m_folders[static_cast<size_t>(row)]).toStdString();
    std::error_code ec;
    // Checked before m_folder changes: if the folder has gone since it was listed, the current one
    // and its rows stay.
    if (!fs::is_directory(next, ec)) {
        ShowStatus(u"폴더를 열 수 없습니다.");
        return;
    }
    m_folder = next.string();
    Fill();
}

void CKRC_FileDialog::OnListNotify(UINT id, Notify code, int item, int) {
    // One click opens a folder, whereas a file is only selected by a click and accepted by a
    // double click.
    if (id == IDC_FILE_FOLDERS && code == Notify::ItemClick) {
        OpenFolderRow(item);
    } else if (id == IDC_FILE_FILES && item >= 0 && item < static_cast<int>(m_files.size())) {
        if (code == Notify::ItemClick || code == Notify::ItemChanged) {
            if (m_mode == kSave) SetDlgItemText(IDC_FILE_NAME, m_files[static_cast<size_t>(item)]);
            ShowStatus(u"");
        } else if (code == Notify::ItemDblClick) {
            // OnOK reads the name field or the list's selection, not the item of this
            // notification.
            OnOK();
        }
    }
}

void CKRC_FileDialog::OnOK() {
    std::u16string name;
    if (m_mode == kSave) {
        name = GetDlgItemText(IDC_FILE_NAME);
        if (name.empty()) {
            ShowStatus(u"파일 이름을 입력하십시오.");
            return;
        }
        // A name starting with "/" would replace m_folder altogether when the two are joined
        // below.
        if (name.find(u'/') != std::u16string::npos) {
            ShowStatus(u"파일 이름에 '/'는 쓸 수 없습니다.");
            return;
        }
        // The kind asked for is added when the name has none.
        if (!m_extensions.empty() && Lower(name).find(u"." + m_extensions.front()) == std::u16string::npos)
            name += u"." + m_extensions.front();
    } else {
        auto* list = GetDlgItemAs<CKRC_ColorListCtrl>(IDC_FILE_FILES);
        // A missing list counts as no selection.
        const int row = list ? list->GetSelectedIndex() : -1;
        if (row < 0 || row >= static_cast<int>(m_files.size())) {
            ShowStatus(u"파일을 선택하십시오.");
            return;
        }
        name = m_files[static_cast<size_t>(row)];
    }
    // Reached only with a name in hand; the early returns above leave m_path unchanged and the
    // dialog open.
    m_path = (fs::path(m_folder) / Q(name).toStdString()).string();
    EndDialog(IDOK);
}
