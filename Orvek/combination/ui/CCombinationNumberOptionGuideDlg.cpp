/*
 * Shows one verification filter's explanation in a small pop-up and lets the user switch such
 * explanations off. The title and filter number have to be set before the dialog is opened,
 * because OnInitDialog reads them to fill the caption and to look the text up. The check box is
 * handled apart from the OK button: each change is written to the settings at once, so closing the
 * pop-up has nothing left to store.
 */
#include "combination/ui/CCombinationNumberOptionGuideDlg.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>

#include "combination/CombinationSettings.h"
#include "combination/OptionGuide.h"
#include "controls/CKRC_ColorButton.h"
#include "controls/WordWrapCheckBox.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

namespace {

// The explanation is only read: when it gets the focus it hands it to the button, so no
// caret ever shows in it.
class GuideTextEdit : public QPlainTextEdit {
public:
    void SetFocusTarget(QWidget* target) { m_target = target; }

protected:
    // The base class handles the event first, then the focus moves on. m_target is a QPointer, so
    // before SetFocusTarget is called, or once the button is destroyed, it is null and the focus
    // simply stays here.
    void focusInEvent(QFocusEvent* e) override {
        QPlainTextEdit::focusInEvent(e);
        if (m_target) m_target->setFocus();
    }

private:
    QPointer<QWidget> m_target;
};

}  // namespace

CCombinationNumberOptionGuideDlg::CCombinationNumberOptionGuideDlg(QWidget* parent)
    : CKRC_ColorDialog(IDD_OPTION_GUIDE, parent) {
    ColorDialogSettings s;
    GetColorSettings(s);
    s.fullScreen = FALSE;
    s.decoration = kDecorationTitle | kDecorationBorder;
    kit::SetBlueTitleBand(s);
    s.borderColor = kit::kBlue;
    s.borderWidth = 2 * Factor();
    s.staticColors = kit::BlueTextOn(1, kit::kBackground);
    s.buttonColors = s.staticColors;
    s.editColors = kit::BlueTextOn(2, kit::kLightBackground);
    // This caption holds only until OnInitDialog puts m_title in its place.
    SetSettingsTitle(s.title, u"Orvek");
    SetColorSettings(s);
    SetPopupSize(DialogUnitsToPixels(125, 110));
}

BOOL CCombinationNumberOptionGuideDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    SetSettingsTitle(m_settings.title, m_title);
    if (m_explanations.empty()) m_explanations = OptionGuideTexts();

    const int f = Factor();
    const QRect client = GetClientRect();
    const QRect inset = client.adjusted(10 * f, 10 * f, -10 * f, -10 * f);
    const QRect textRect(inset.left(), 29 * f, inset.width(), 80 * f);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before each gap. With f
    // = 1 the text covers rows 29 to 108, the check box starts at 108 + 1 + 5 = 114 and ends at
    // 143, and the button starts at 149.
    const QRect checkRect(inset.left(), textRect.bottom() + 1 + 5 * f, inset.width(), 30 * f);
    const QSize buttonSize(Scale(50), Scale(20));
    const int buttonLeft = (client.width() - 10 * f) / 2 - buttonSize.width() / 2;
    const QRect buttonRect(QPoint(buttonLeft, checkRect.bottom() + 1 + 5 * f), buttonSize);

    auto* text = CreateControl<GuideTextEdit>(IDC_GUIDE_TEXT, textRect);
    m_noMore = CreateControl<WordWrapCheckBox>(IDC_GUIDE_NOMORE, checkRect);
    auto* ok = CreateControl<CKRC_ColorButton>(IDC_GUIDE_OK, buttonRect);
    text->SetFocusTarget(ok);
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    // find() instead of operator[]: a filter number without a text gives an empty box and adds no
    // entry to the map.
    auto it = m_explanations.find(m_filter);
    text->setPlainText(it == m_explanations.end() ? QString() : Q(it->second));

    m_noMore->setText(Q(kOptionGuideCheckText));
    m_noMore->setChecked(false);

    ok->setText(QStringLiteral("확인"));
    kit::BlueButton(ok, font());
    ok->setFocus();
    CenterWindow();
    return TRUE;
}

void CCombinationNumberOptionGuideDlg::OnCommand(UINT id, Notify code) {
    switch (id) {
    case IDC_GUIDE_NOMORE: {
        const bool ticked = m_noMore->isChecked();
        if (!WriteNoPrtCng(ticked ? 1 : 0)) {
            // Show what is stored, not what failed: the guide keeps appearing.
            QSignalBlocker block(m_noMore);
            // setChecked would emit the box's signals again; the blocker stops this correction
            // from being taken for another tap and written once more.
            m_noMore->setChecked(ReadNoPrtCng() != 0);
        }
        return;
    }
    case IDC_GUIDE_OK: EndDialog(IDOK); return;
    default: CKRC_ColorDialog::OnCommand(id, code);
    }
}
