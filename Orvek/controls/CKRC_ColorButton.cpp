/*
 * Draws the push button itself: face, edge, icon, caption and focus mark, in that order, from the
 * pressed, hot, focused and disabled states. The hot state starts in mouseMoveEvent, for a flat
 * button while the left button is up, and from then on a timer checks whether the pointer is still
 * over it. Leaving, losing focus, hiding, disabling and window deactivation all end it through
 * EndHover, which also stops the timer.
 */
#include "controls/CKRC_ColorButton.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "controls/KitColors.h"
#include "controls/KitPaint.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

CKRC_ColorButton::CKRC_ColorButton(QWidget* parent) : CKRC_ButtonEx(parent) {
    // Move events must arrive with no button held, or the hover could not start.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Gives the three colour fields their first values, as they have no initialisers. The
    // qualified name calls this class's version, which is the one a constructor would reach in any
    // case.
    CKRC_ColorButton::ResetSettings();
}

CKRC_ColorButton::~CKRC_ColorButton() {
    if (m_hoverTimer) killTimer(m_hoverTimer);
}

void CKRC_ColorButton::ResetSettings() {
    m_faceColor = GetSysColor(SysColor::ButtonFace);
    m_textColor = GetSysColor(SysColor::ButtonText);
    m_activeTextColor = GetSysColor(SysColor::ButtonText);
    m_bFlat = true;
    m_bDrawBorder = true;
    m_bFlatFocus = false;
    m_bHot = false;
}

void CKRC_ColorButton::SetIcon(UINT activeId, int activeWidth, int activeHeight, UINT normalId, int normalWidth,
                               int normalHeight, UINT disabledId, int disabledWidth, int disabledHeight) {
    const UINT ids[3] = {activeId, normalId, disabledId};
    const int widths[3] = {activeWidth, normalWidth, disabledWidth};
    const int heights[3] = {activeHeight, normalHeight, disabledHeight};
    for (int i = 0; i < 3; ++i) {
        // Cleared first, so an id of 0 drops the icon an earlier call had set.
        m_icons[i] = Icon{};
        if (ids[i]) m_icons[i] = Icon{LoadIconResource(ids[i]), widths[i], heights[i]};
    }
    update();
}

void CKRC_ColorButton::SetButtonStyle(ButtonType type) {
    m_bDefault = type == kDefPushButton;
    setDefault(m_bDefault);
    update();
}

void CKRC_ColorButton::Attach() {
    m_bDefault = isDefault();
    update();
}

// Disabled wins over pressed and hot.
COLORREF CKRC_ColorButton::CurrentTextColor() const {
    if (!isEnabled()) return GetSysColor(SysColor::ButtonShadow);
    return (isDown() || m_bHot) ? m_activeTextColor : m_textColor;
}

// The fade is anchored to the whole control, not to the given rectangle, so it does not shift when
// paintEvent insets the face by one pixel for the black frame.
void CKRC_ColorButton::DrawBackground(QPainter& painter, const QRect& rect) {
    // Strips f pixels high from the bottom of the client area upwards.
    kit::PaintFadeStrips(painter, rect, this->rect().bottom() + 1, Factor(), height(), m_faceColor);
}

// A pressed button swaps the light and dark edges and so looks sunken. A flat one that is neither
// pressed nor hot gets no edge.
void CKRC_ColorButton::DrawBorder(QPainter& painter, const QRect& rect, bool pressed) {
    QColor topLeft, bottomRight;
    if (pressed) {
        topLeft = ToQColor(GetSysColor(SysColor::ButtonShadow));
        bottomRight = ToQColor(GetSysColor(SysColor::ButtonHighlight));
    } else if (!m_bFlat || m_bHot) {
        topLeft = ToQColor(GetSysColor(SysColor::ButtonHighlight));
        bottomRight = ToQColor(GetSysColor(SysColor::ButtonShadow));
    } else {
        return;
    }
    painter.save();
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.restore();
}

void CKRC_ColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool pressed = isDown();
    const bool focused = hasFocus();
    const bool disabled = !isEnabled();
    QRect r = rect();
    painter.setBackgroundMode(Qt::TransparentMode);

    if (!m_bFlat && (focused || m_bDefault)) {
        painter.setPen(Qt::black);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        // The later parts are placed from r, so they move inside the frame with it.
        r.adjust(1, 1, -1, -1);
    }
    DrawBackground(painter, r);
    // A flat button with m_bDrawBorder off gets no edge even when pressed.
    if (!m_bFlat || m_bDrawBorder) DrawBorder(painter, r, pressed);

    const QString caption = text().left(256);
    QRect textArea = r;
    // The active icon is the fallback for the other two, so without it no icon is drawn. Pressed
    // or hot uses it directly; idle prefers slot 1 and disabled prefers slot 2.
    if (!m_icons[0].pixmap.isNull()) {
        const Icon* icon = &m_icons[0];
        if (disabled) {
            if (!m_icons[2].pixmap.isNull()) icon = &m_icons[2];
        } else if (!pressed && !m_bHot) {
            if (!m_icons[1].pixmap.isNull()) icon = &m_icons[1];
        }
        QPoint at;
        if (!caption.isEmpty()) {
            at = QPoint(r.left() + 3, r.top() + (r.height() - icon->height) / 2);
            // With r starting at 0, a 16 pixel wide icon sits at 3 and the caption's area starts
            // at 3 + 16 + 3 = 22.
            textArea.setLeft(r.left() + 3 + icon->width + 3);
        } else {
            at = QPoint(r.left() + (r.width() - icon->width) / 2, r.top() + (r.height() - icon->height) / 2);
        }
        if (pressed) at += QPoint(1, 1);
        painter.drawPixmap(at, icon->pixmap);
    }

    if (!caption.isEmpty()) {
        if (pressed) textArea.translate(1, 1);
        painter.setFont(font());
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        // The wrapped caption is measured first, then centred as one block in the area the icon
        // leaves free.
        const QRect block = painter.boundingRect(textArea, flags, caption);
        QRect place = block;
        place.moveCenter(textArea.center());
        if (disabled) {
            // The light copy goes one pixel down and right and the dark one over it; this order
            // gives the engraved look.
            painter.setPen(ToQColor(GetSysColor(SysColor::ButtonHighlight)));
            painter.drawText(place.translated(1, 1), flags, caption);
            painter.setPen(ToQColor(GetSysColor(SysColor::ButtonShadow)));
            painter.drawText(place, flags, caption);
        } else {
            painter.setPen(ToQColor(CurrentTextColor()));
            painter.drawText(place, flags, caption);
        }
    }

    // A flat button shows the focus only with m_bFlatFocus on.
    if (focused && (!m_bFlat || m_bFlatFocus)) {
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        opt.rect = r.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &painter, this);
    }
}

void CKRC_ColorButton::mousePressEvent(QMouseEvent* e) {
    // The pressed look shows at once.
    if (e->button() == Qt::LeftButton) {
        setDown(true);
        // repaint() draws at once, where update() would wait for the event loop.
        repaint();
    }
    CKRC_ButtonEx::mousePressEvent(e);
}

void CKRC_ColorButton::mouseMoveEvent(QMouseEvent* e) {
    const bool penHeld = e->buttons() & Qt::LeftButton;
    // A pen already held down does not start the hover, so dragging it onto the button leaves the
    // look unchanged.
    if (m_bFlat && !m_bHot && (!penHeld || m_bHot) && rect().contains(e->position().toPoint())) {
        m_bHot = true;
        update();
        if (!m_hoverTimer) m_hoverTimer = startTimer(50);
    }
    CKRC_ButtonEx::mouseMoveEvent(e);
}

void CKRC_ColorButton::timerEvent(QTimerEvent* e) {
    if (e->timerId() != m_hoverTimer) {
        CKRC_ButtonEx::timerEvent(e);
        return;
    }
    // Checked every 50 ms against the global cursor position, so the hover ends even if no leave
    // event arrives.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) EndHover();
}

// Can be called repeatedly: the timer and the flag are each checked, and a repaint is asked for
// only if the button was hot.
void CKRC_ColorButton::EndHover() {
    if (m_hoverTimer) {
        killTimer(m_hoverTimer);
        m_hoverTimer = 0;
    }
    if (m_bHot) {
        m_bHot = false;
        update();
    }
}

void CKRC_ColorButton::leaveEvent(QEvent* e) {
    EndHover();
    CKRC_ButtonEx::leaveEvent(e);
}

void CKRC_ColorButton::focusOutEvent(QFocusEvent* e) {
    EndHover();
    CKRC_ButtonEx::focusOutEvent(e);
}

void CKRC_ColorButton::hideEvent(QHideEvent* e) {
    EndHover();
    CKRC_ButtonEx::hideEvent(e);
}

void CKRC_ColorButton::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange && !isEnabled()) {
        EndHover();
        // A disabled button hands the focus on.
        if (hasFocus()) {
            // focusNextChild() returns false when it finds no other widget to take the focus; then
            // the parent gets it.
            if (!focusNextChild() && parentWidget()) parentWidget()->setFocus();
        }
    } else if (e->type() == QEvent::ActivationChange && !isActiveWindow()) {
        EndHover();
    }
    CKRC_ButtonEx::changeEvent(e);
}

CKRC_ColorButton* kit::BlueButton(CKRC_ColorButton* button) {
    button->SetFaceColor(kit::kBlue);
    button->SetTextColor(kit::kWhite);
    button->SetActiveTextColor(kit::kLightBackground);
    return button;
}

// Adds only the font; the colours come from the other form, so they are set in one place.
CKRC_ColorButton* kit::BlueButton(CKRC_ColorButton* button, const QFont& font) {
    button->setFont(font);
    return BlueButton(button);
}
