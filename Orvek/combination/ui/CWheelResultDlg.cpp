/*
 * Lists the sets of a finished wheel with their past wins, shows the notes below them, and saves
 * or exports the sets. The outcome is only pointed to and must be set before OnInitDialog, which
 * fills the list and also prepares the rows that Save needs. The CSV is built from the outcome
 * itself at the time of export.
 */
#include "combination/ui/CWheelResultDlg.h"

#include <QFontInfo>
#include <QLabel>
#include <algorithm>
#include <fstream>

#include "app/ui/MessageBox.h"
#include "base/DialogResults.h"
#include "base/Globals.h"
#include "combination/VerifiedSetSaver.h"
#include "combination/ui/CViewVerifyResultDlg.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"
#include "saved/ui/CDetailViewUserNumberDlg.h"
#include "saved/ui/FileChooser.h"

using namespace platform::ui;

namespace {

const bool kWheelResultMenu = RegisterMenuResource(
    IDR_WHEEL_RESULT_MENU,
    {Item(u"닫기", ID_WHEEL_RESULT_CLOSE), Item(u"CSV", ID_WHEEL_RESULT_CSV), Item(u"번호저장", ID_WHEEL_RESULT_SAVE)});

constexpr int kNoteLines = 5;

}  // namespace

std::vector<std::u16string> WheelResultNoteLines(const WheelOutcome& o) {
    std::vector<std::u16string> lines;
    lines.push_back(GuaranteeText(o.spec.guarantee));
    lines.push_back(std::u16string(kWheelProofLabel) + u": " + ProofText(o.proof));
    lines.push_back(std::u16string(kWheelPriceLabel) + u": " + WheelPriceText(o.build.sets.size()));
    lines.push_back(std::u16string(kWheelValueLabel) + u": " + WheelValueSummary(o.value));
    return lines;
}

CWheelResultDlg::CWheelResultDlg(QWidget* parent) : CKRC_ColorDialog(IDD_WHEEL_RESULT, parent) {
    SetColorSettings(BlueScreenSettings(u"휠 결과"));
}

// Defined here, where VerifiedSetSaver is a complete type, as the unique_ptr member needs; the
// header only declares it.
CWheelResultDlg::~CWheelResultDlg() = default;

void CWheelResultDlg::OnSize(int cx, int cy) {
    const int f = Factor();
    const int top = m_nTitleHeight + 3 * f;
    // The note's lines wrap on a narrow screen: room for twice as many.
    const int line = QFontInfo(font()).pixelSize() + 3 * f;
    // With a factor of 1 and a 12 pixel font a line is 15: a client 240 wide reserves 7 lines,
    // 105, and one 320 wide 5 lines, 75. At a height of 200 the first is cut to 100, so the note
    // never takes more than half the height.
    const int noteHeight = std::min(cy / 2, line * (cx < 300 * f ? kNoteLines + 2 : kNoteLines));
    MoveDlgItem(IDC_WHEEL_RESULT_LIST, QRect(3 * f, top, cx - 6 * f, cy - top - noteHeight - 4 * f));
    MoveDlgItem(IDC_WHEEL_RESULT_NOTE, QRect(4 * f, cy - noteHeight - 2 * f, cx - 8 * f, noteHeight));
}

BOOL CWheelResultDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    m_list = CreateControl<CKRC_ColorListCtrl>(IDC_WHEEL_RESULT_LIST, QRect());
    m_note = CreateControl<QLabel>(IDC_WHEEL_RESULT_NOTE, QRect());
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QRect client = GetClientRect();
    OnSize(client.width(), client.height());
    kit::SetUpBlueList(m_list, kListExFullRowSelect | kListExGridLines, {{u"번호", 0.55}, {u"과거당첨", 0.45}});
    if (m_outcome) {
        for (std::size_t i = 0; i < m_outcome->build.sets.size(); ++i) {
            // Row i shows set i, and the same i picks its past value.
            const int row = m_list->InsertItem(static_cast<int>(i), NumberMaskText(m_outcome->build.sets[i]));
            m_list->SetItemText(row, 1, WheelSetValueText(m_outcome->value, i));
        }
        std::u16string note;
        for (const std::u16string& line : WheelResultNoteLines(*m_outcome)) note += (note.empty() ? u"" : u"\n") + line;
        SetDlgItemText(IDC_WHEEL_RESULT_NOTE, note);
        // Without an outcome this is skipped and m_sets stays empty, which makes Save do nothing.
        WheelSaveRows(*m_outcome, &m_sets, &m_results);
    }
    if (!CreateMenuBar(IDR_WHEEL_RESULT_MENU))
        ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_WHEEL_RESULT_MENU);
    return TRUE;
}

void CWheelResultDlg::OnCommand(UINT id, Notify code) {
    switch (id) {
    case ID_WHEEL_RESULT_CLOSE: EndDialog(IDOK); return;
    case ID_WHEEL_RESULT_SAVE: Save(); return;
    case ID_WHEEL_RESULT_CSV: Export(); return;
    default: CKRC_ColorDialog::OnCommand(id, code);
    }
}

void CWheelResultDlg::Save() {
    if (m_sets.empty()) return;
    // Made at the first save and then reused, so a retry goes on with the same saver. It is given
    // the addresses of the two vectors, which this class fills only in OnInitDialog.
    if (!m_saver) m_saver = std::make_unique<VerifiedSetSaver>(&m_sets, &m_results, m_day);
    // A nonzero code closes the screen with that code, and 0 leaves it open for another try.
    if (const int end = SaveVerifiedSets(*m_saver, m_day)) EndDialog(end);
}

bool CWheelResultDlg::ExportTo(const std::string& path) {
    if (!m_outcome) return false;
    const std::string csv = WheelCsv(m_outcome->spec, m_outcome->build.sets);
    // Binary mode keeps the CSV's bytes as built, with no line-end translation; an existing file
    // is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(csv.data(), static_cast<std::streamsize>(csv.size()));
    out.close();
    // Tested after close(), since the last buffered bytes may only be written then. A failed open
    // or write also leaves the stream in a failed state, so one test covers all three.
    if (!out) {
        ShowMessageBox(kMessageCsvWriteFailed, MessageBoxNotice);
        return false;
    }
    ShowMessageBox(kMessageWheelExported, MessageBoxNotice);
    return true;
}

void CWheelResultDlg::Export() {
    const std::string path = ChooseFile(this, FileChooserKind::CsvSave);
    if (!path.empty()) ExportTo(path);
}
