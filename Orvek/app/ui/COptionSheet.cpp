/*
 * Runs a modal settings sheet of two pages, one for the verify explanation and one for the log
 * level. Each page creates its controls in OnInitDialog, places them through its own OnSize and
 * then shows the stored setting. A user's change reaches the page's OnCommand, which writes it
 * straight away; if the write fails, a message appears and the control returns to the stored
 * value. Closing the sheet therefore has nothing left to save.
 */
#include "app/ui/COptionSheet.h"

#include <algorithm>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "app/OptionSettings.h"
#include "app/ui/MessageBox.h"
#include "combination/CombinationSettings.h"
#include "combination/FilterRangeTable.h"
#include "controls/WordWrapCheckBox.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

namespace {

// Edit colours change only when withEdits is true; the verify page has just a group and a check
// box, so it passes false and keeps the defaults.
ColorPageSettings BluePageSettings(const std::u16string& title, bool withEdits) {
    ColorPageSettings s = DefaultColorPageSettings();
    SetSettingsTitle(s.title, title);
    s.decoration = kDecorationTitle;
    kit::SetBlueTitleBand(s);
    s.staticColors = kit::BlueTextOn(1, kit::kBackground);
    s.buttonColors = s.staticColors;
    if (withEdits) s.editColors = kit::BlueTextOn(2, kit::kLightBackground);
    return s;
}

}  // namespace

// ---- verify options ---------------------------------------------------------------------

COptionPageVerifyOption::COptionPageVerifyOption() : CKRC_ColorPropertyPage(IDD_OPTION_VERIFY_PAGE, u"검증옵션") {
    SetColorSettings(BluePageSettings(u"검증 옵션 설정", false));
}

// The top 26 units stay free of controls, and the group takes the rest of the client area.
void COptionPageVerifyOption::OnSize(int cx, int cy) {
    const int f = Factor();
    MoveDlgItem(IDC_OPTION_VERIFY_GROUP, QRect(0, 26 * f, cx, cy - 26 * f));
    MoveDlgItem(IDC_OPTION_VERIFY_CHECK, QRect(5 * f, 46 * f, cx - 10 * f, 70 * f));
}

BOOL COptionPageVerifyOption::OnInitDialog() {
    CKRC_ColorPropertyPage::OnInitDialog();
    const int f = Factor();
    const QRect client = GetClientRect();
    auto* group = CreateControl<QGroupBox>(
        IDC_OPTION_VERIFY_GROUP, QRect(0, 26 * f, client.width(), client.height() - 26 * f));
    group->setTitle(QStringLiteral("번호검증 옵션"));
    m_check =
        CreateControl<WordWrapCheckBox>(IDC_OPTION_VERIFY_CHECK, QRect(5 * f, 46 * f, client.width() - 10 * f, 70 * f));
    // The check box lies inside the group's rectangle, so it is raised to stay in front of it.
    m_check->setText(Q(kVerifyOptionCheckText));
    m_check->raise();
    OnSize(client.width(), client.height());
    ShowStored();
    return TRUE;
}

// The stored flag is inverted: 0 means the explanation is shown, so 0 ticks the box. Signals are
// blocked because this only mirrors the setting and must not count as a user's change.
void COptionPageVerifyOption::ShowStored() {
    QSignalBlocker block(m_check);
    m_check->setChecked(ReadNoPrtCng() == 0);
}

void COptionPageVerifyOption::OnCommand(UINT id, Notify code) {
    if (id == IDC_OPTION_VERIFY_CHECK) {
        // A ticked box writes 0, a cleared one 1, matching ShowStored. On failure the box is
        // reread, so it never keeps a state that was not stored.
        if (!WriteNoPrtCng(m_check->isChecked() ? 0 : 1, false)) {
            ShowMessageBox(kMessageSettingFailed, MessageBoxNotice);
            ShowStored();
        }
        return;
    }
    CKRC_ColorPropertyPage::OnCommand(id, code);
}

// ---- log --------------------------------------------------------------------------------

COptionPageLog::COptionPageLog() : CKRC_ColorPropertyPage(IDD_OPTION_LOG_PAGE, u"로그") {
    SetColorSettings(BluePageSettings(u"로그 출력 설정", true));
}

// The row is split at the middle of the inset width. With f = 1 and cx = 240, insetWidth is 230
// and middle 120: the label covers 5 to 120, and the list starts at 121 with width 114, ending at
// 235, 5 units from the right edge.
void COptionPageLog::OnSize(int cx, int cy) {
    const int f = Factor();
    const int insetWidth = cx - 10 * f;
    const int middle = 5 * f + insetWidth / 2;
    MoveDlgItem(IDC_OPTION_LOG_LABEL, QRect(5 * f, 29 * f, middle - 5 * f, 20 * f));
    MoveDlgItem(IDC_OPTION_LOG_LEVEL, QRect(middle + 1, 29 * f, 5 * f + insetWidth - middle - 1, 20 * f));
    // the warning group keeps its 130 units while they fit, else it ends 5 above the bottom
    const int groupHeight = std::max(40 * f, std::min(130 * f, cy - 5 * f - 69 * f));
    // For f = 1, cy = 180 gives a height of 106, so the group ends at 175. At cy = 100 only 26
    // would remain and the minimum of 40 wins, which takes the group past the bottom edge.
    MoveDlgItem(IDC_OPTION_LOG_GROUP, QRect(5 * f, 69 * f, insetWidth, groupHeight));
    // The text starts 20 units below the group's top and leaves at least 5 below itself: a group
    // of 106 gives it 81.
    MoveDlgItem(IDC_OPTION_LOG_TEXT,
                QRect(15 * f, 89 * f, insetWidth - 20 * f, std::min(100 * f, groupHeight - 25 * f)));
}

BOOL COptionPageLog::OnInitDialog() {
    CKRC_ColorPropertyPage::OnInitDialog();
    const int f = Factor();
    const QRect client = GetClientRect();
    const int insetWidth = client.width() - 10 * f;
    const int middle = 5 * f + insetWidth / 2;
    auto* label = CreateControl<QLabel>(IDC_OPTION_LOG_LABEL, QRect(5 * f, 29 * f, middle - 5 * f, 20 * f));
    label->setText(QStringLiteral("로그 레벨 : "));
    m_level = CreateControl<QComboBox>(IDC_OPTION_LOG_LEVEL,
                                       QRect(middle + 1, 29 * f, 5 * f + insetWidth - middle - 1, 20 * f));
    auto* group = CreateControl<QGroupBox>(IDC_OPTION_LOG_GROUP, QRect(5 * f, 69 * f, insetWidth, 130 * f));
    group->setTitle(QStringLiteral("주의!!"));
    auto* text = CreateControl<QLabel>(IDC_OPTION_LOG_TEXT, QRect(15 * f, 89 * f, insetWidth - 20 * f, 100 * f));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setText(Q(kLogWarningText));
    text->raise();
    OnSize(client.width(), client.height());
    for (const char16_t* item : kLogLevelItems) m_level->addItem(Q(item));
    // The list index is itself the value passed to ApplyLogLevel, so the order of kLogLevelItems
    // must match what ReadShownLogLevel returns.
    m_level->setCurrentIndex(ReadShownLogLevel());
    return TRUE;
}

void COptionPageLog::OnCommand(UINT id, Notify code) {
    if (id == IDC_OPTION_LOG_LEVEL && code == Notify::SelChange) {
        const LogLevelChange change = ApplyLogLevel(m_level->currentIndex());
        if (change.installPathFailed) ShowMessageBox(kMessageSettingFailed, MessageBoxNotice);
        // Only an unwritten level resets the list; a failed install path alone leaves the new
        // choice standing. Signals are blocked so that the reset does not apply a level again.
        if (!change.written) {
            ShowMessageBox(kMessageSettingFailed, MessageBoxNotice);
            QSignalBlocker block(m_level);
            m_level->setCurrentIndex(ReadShownLogLevel());
        }
        return;
    }
    CKRC_ColorPropertyPage::OnCommand(id, code);
}

BOOL COptionSheet::OnInitDialog() {
    CKRC_PropertySheetEx::OnInitDialog();
    InsertMenuBar(std::vector<MenuItem>{Item(u"닫기", ID_OPTION_SHEET_CLOSE)});
    return TRUE;
}

void COptionSheet::OnCommand(UINT id, Notify code) {
    if (id == ID_OPTION_SHEET_CLOSE) {
        EndDialog(IDOK);
        return;
    }
    CKRC_PropertySheetEx::OnCommand(id, code);
}

void RunOptionSheet(QWidget* parent) {
    // The sheet is given the addresses of the pages, so they are declared first and, as locals,
    // are destroyed after it.
    COptionPageVerifyOption verifyPage;
    COptionPageLog logPage;
    COptionSheet sheet(parent);
    sheet.AddPage(&verifyPage);
    sheet.AddPage(&logPage);
    sheet.DoModal();
}
