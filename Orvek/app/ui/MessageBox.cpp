/*
 * Shows a message or a yes/no question in a skinned modal box sized to its text, or hands it to a
 * replacement handler when one is set. ShowMessageBox builds a CMessageBox over the innermost
 * modal dialog; its constructor sets colours and icons, OnInitDialog measures the text and lays
 * out the box around it, and OnPaint draws the text into the measured rectangle. Measuring and
 * painting must keep using the same font, wrap flags and DisplayText, or lines could be cut off.
 */
#include "app/ui/MessageBox.h"

#include <QFontMetrics>
#include <algorithm>
#include <QPainter>
#include <QPainterPath>

#include "controls/KitLayout.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

namespace {

// Empty until SetMessageBoxHandler fills it, and built on first use, so no start-up order matters.
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

QPixmap NewIcon(int size) {
    QPixmap pm(size, size);
    // A new pixmap's pixels are undefined until filled; without this, leftovers could show around
    // the drawn shape.
    pm.fill(Qt::transparent);
    return pm;
}

// A red cross with a dark edge, readable on the blue button face.
QPixmap DrawCross(int size) {
    QPixmap pm = NewIcon(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double m = size * 0.2;
    QPainterPath path;
    path.moveTo(m, m);
    path.lineTo(size - m, size - m);
    path.moveTo(size - m, m);
    path.lineTo(m, size - m);
    // The wide dark stroke goes first and the narrower red one over it: at size 16 the pens are
    // 4.48 and 2.72 wide, leaving a dark rim of 0.88 on each side.
    p.setPen(QPen(QColor(110, 0, 0), size * 0.28, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(QPen(QColor(230, 20, 20), size * 0.17, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    return pm;
}

// A yellow warning triangle with a black exclamation mark.
QPixmap DrawExclamation(int size) {
    QPixmap pm = NewIcon(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QPainterPath tri;
    tri.moveTo(s * 0.5, s * 0.06);
    tri.lineTo(s * 0.96, s * 0.9);
    tri.lineTo(s * 0.04, s * 0.9);
    tri.closeSubpath();
    p.setPen(QPen(QColor(90, 70, 0), std::max(1.0, s / 16), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 210, 0));
    p.drawPath(tri);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(s * 0.44, s * 0.3, s * 0.12, s * 0.36), s * 0.04, s * 0.04);
    p.drawEllipse(QRectF(s * 0.435, s * 0.71, s * 0.13, s * 0.13));
    return pm;
}

// A blue disc with a white question mark.
QPixmap DrawQuestion(int size) {
    QPixmap pm = NewIcon(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(QPen(QColor(0, 60, 140), std::max(1.0, s / 16)));
    p.setBrush(QColor(0, 105, 210));
    p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
    // The hook of the mark: an arc and a short stem, then the dot.
    QPainterPath hook;
    // arcMoveTo starts the path at the arc's left end; without it arcTo would draw a line from (0,
    // 0). The negative sweep runs clockwise over the top, from 180 to -70 degrees, just right of
    // the bottom, where the stem begins.
    hook.arcMoveTo(QRectF(s * 0.32, s * 0.2, s * 0.36, s * 0.32), 180);
    hook.arcTo(QRectF(s * 0.32, s * 0.2, s * 0.36, s * 0.32), 180, -250);
    hook.lineTo(s * 0.5, s * 0.6);
    p.setPen(QPen(Qt::white, s * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(s * 0.435, s * 0.7, s * 0.13, s * 0.13));
    return pm;
}

}  // namespace

void RegisterMessageBoxIcons() {
    static const bool done = [] {
        RegisterIconResource(IDI_MSGBOX_CLOSE_QVGA, [] { return DrawCross(16); });
        RegisterIconResource(IDI_MSGBOX_CLOSE_VGA, [] { return DrawCross(32); });
        RegisterIconResource(IDI_MSGBOX_NOTICE, [] { return DrawExclamation(Scale(32)); });
        RegisterIconResource(IDI_MSGBOX_QUESTION, [] { return DrawQuestion(Scale(32)); });
        return true;
    }();
    (void)done;
}

// A type other than MessageBoxQuestion becomes a notice, so 0 or 7 gives one button, and later
// code has just two cases to tell apart.
CMessageBox::CMessageBox(const char16_t* text, int type, QWidget* parent)
    : CKRC_ColorDialog(IDD, parent),
      m_pText(text),
      m_nType(type == MessageBoxQuestion ? MessageBoxQuestion : MessageBoxNotice) {
    RegisterMessageBoxIcons();
    ColorDialogSettings s;
    GetColorSettings(s);
    s.fullScreen = FALSE;
    s.decoration = kDecorationTitle | kDecorationBorder;
    SetSettingsTitle(s.title, u"Orvek");
    kit::SetBlueTitleBand(s);
    s.borderColor = kit::kBlue;
    s.buttonColors.textColor = kit::kBlue;
    s.buttonColors.brushColor = kit::kBackground;
    SetColorSettings(s);
    // A provisional size; OnInitDialog replaces it once the text is measured.
    SetPopupSize(DialogUnitsToPixels(100, 60));
}

QString CMessageBox::DisplayText() const {
    QString text = Q(m_pText);
    // Pairs first: with single returns replaced first, "a\r\nb" would become "a\n\nb" and gain an
    // empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    return text;
}

BOOL CMessageBox::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    const int f = Factor();

    // The buttons keep the size they have in the box's template.
    const QSize buttonSize = DialogUnitsToPixels(40, 14);
    AttachControl(IDOK, &m_btnConfirm, QRect(QPoint(0, 0), buttonSize));
    AttachControl(IDCANCEL, &m_btnRefuse, QRect(QPoint(0, 0), buttonSize));
    AttachControl(IDC_MSGBOX_CLOSE, &m_btnClose, QRect(0, 0, 16 * f, 16 * f));
    for (CKRC_ColorButton* b : {&m_btnConfirm, &m_btnRefuse, &m_btnClose}) {
        b->setFont(font());
        b->SetFaceColor(kit::kBlue);
        b->SetActiveTextColor(kit::kLightBackground);
        b->SetTextColor(kit::kWhite);
        b->setFocusPolicy(Qt::TabFocus);
    }
    m_btnConfirm.setText(m_nType == MessageBoxQuestion ? QStringLiteral("예") : QStringLiteral("확인"));
    m_btnRefuse.setText(QStringLiteral("아니오"));
    if (f == 2) m_btnClose.SetIcon(IDI_MSGBOX_CLOSE_VGA, 32, 32);
    else m_btnClose.SetIcon(IDI_MSGBOX_CLOSE_QVGA, 16, 16);

    // The text: from 50 units, 10 pixels below the band, wrapped at 210 units.
    const QRect limit(50 * f, 24 * f + 10, (210 - 50) * f, 100000);
    const QFontMetrics metrics(font());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const QRect fitted = metrics.boundingRect(limit, flags, DisplayText());
    // Wrapping again in a box exactly as wide as the widest line can break a line earlier
    // (the widths are rounded): give the box a pixel more and take the height it then
    // needs, so no line falls off the bottom.
    const int textWidth = std::min(fitted.width() + 2, limit.width());
    const int textHeight = metrics.boundingRect(QRect(0, 0, textWidth, 100000), flags, DisplayText()).height();
    m_textRect = QRect(limit.left(), limit.top(), textWidth, textHeight);

    // 65 units are the 50 left of the text plus a right margin of 15; a text 160 wide at factor 1
    // gives a box of 225.
    const int boxWidth = 65 * f + m_textRect.width();
    const int boxHeight = 80 * f + m_textRect.height();
    resize(boxWidth, boxHeight);

    const int buttonTop = boxHeight - 10 * f - buttonSize.height();
    if (m_nType == MessageBoxQuestion) {
        // The pair is centred with a gap of 10 units: in a box 225 wide at factor 1, confirm ends
        // at 107 and refuse starts at 117.
        const int confirmRight = boxWidth / 2 - 5 * f;
        m_btnConfirm.move(confirmRight - buttonSize.width(), buttonTop);
        m_btnRefuse.move(confirmRight + 10 * f, buttonTop);
        m_btnRefuse.show();
    } else {
        m_btnConfirm.move((boxWidth - buttonSize.width()) / 2, buttonTop);
        m_btnRefuse.hide();
    }
    // The 16 unit button ends 5 units from the right edge.
    m_btnClose.move(boxWidth - 21 * f, 3 * f);

    const int iconSize = 32 * f;
    const QRect iconRect(9 * f, 24 * f + 10, iconSize, iconSize);
    AttachControl(IDC_MSGBOX_NOTICE_ICON, &m_iconNotice, iconRect);
    AttachControl(IDC_MSGBOX_QUESTION_ICON, &m_iconQuestion, iconRect);
    m_iconNotice.SetIcon(IDI_MSGBOX_NOTICE);
    m_iconQuestion.SetIcon(IDI_MSGBOX_QUESTION);
    m_iconNotice.setAutoFillBackground(false);
    m_iconQuestion.setAutoFillBackground(false);
    // Both icons share one rectangle, and the type shows exactly one.
    m_iconNotice.setVisible(m_nType == MessageBoxNotice);
    m_iconQuestion.setVisible(m_nType == MessageBoxQuestion);

    CenterWindow();
    SetTopMost(true);
    return TRUE;
}

void CMessageBox::OnPaint(QPainter& painter) {
    CKRC_ColorDialog::OnPaint(painter);
    painter.save();
    painter.setFont(font());
    painter.setPen(ToQColor(kit::kBlue));
    painter.setBackgroundMode(Qt::TransparentMode);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    painter.drawText(m_textRect, flags, DisplayText());
    painter.restore();
    // Measures again at the painted width, so the record given to SetPaintedTexts says whether the
    // text fits its rectangle.
    const QRect need = QFontMetrics(font()).boundingRect(QRect(m_textRect.topLeft(), QSize(m_textRect.width(), 100000)),
                                                         flags, DisplayText());
    kit::SetPaintedTexts(this, {kit::PaintedText{m_textRect, DisplayText(),
                                                 need.height() <= m_textRect.height() && need.width() <= m_textRect.width()}});
}

void CMessageBox::OnCommand(UINT id, Notify code) {
    if (code != Notify::Clicked && code != Notify::Command) return;
    // The cross ends like a refusal, also in a notice, whose caller then gets kMessageBoxRefused.
    if (id == IDC_MSGBOX_CLOSE) {
        EndDialog(IDCANCEL);
        return;
    }
    CKRC_ColorDialog::OnCommand(id, code);
}

int ShowMessageBox(const std::u16string& text, int type) {
    if (Handler()) return Handler()(text, type);
    const auto& stack = Dialog::ModalStack();
    QWidget* parent = stack.empty() ? nullptr : stack.back();
    // The box keeps only a pointer into text; that holds because DoModal returns before text can
    // go away.
    CMessageBox box(text.c_str(), type, parent);
    return box.DoModal() == IDOK ? kMessageBoxConfirmed : kMessageBoxRefused;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = std::move(Handler());
    // A moved-from function has an unspecified state, so this assignment must follow the move; a
    // null handler leaves it empty and real boxes return.
    Handler() = std::move(handler);
    return previous;
}
