/*
 * Draws a progress bar by tiling a bitmap over the part already done. The setters keep range, step
 * and position in fields of this class and pass each change on to the platform control, because
 * that control does the painting while no bitmap is set. With a bitmap, paintEvent draws the
 * outline and asks FilledRect how far the tiles reach.
 */
#include "controls/CKRC_ColorProgressCtrl.h"

#include <QPainter>

#include <cstdlib>

#include "platform/ui/Ui.h"

using namespace platform::ui;

CKRC_ColorProgressCtrl::CKRC_ColorProgressCtrl(QWidget* parent) : CKRC_ProgressCtrlEx(parent) {
    ResetSettings();
    SetBorder(false);
}

void CKRC_ColorProgressCtrl::ResetSettings() {
    const int f = Factor();
    m_nLower = 0;
    // Range and step grow by the same factor: with a factor of 2 the range is 0 to 200 and the
    // step 2, so a full run still takes 100 steps.
    m_nUpper = 100 * f;
    m_nRange = 100 * f;
    m_nStep = f;
    m_nPos = 0;
    m_nInset = f;
    m_borderColor = GetSysColor(SysColor::ActiveBorder);
    m_bitmap = QImage();
    m_nBitmapWidth = m_nBitmapHeight = 0;
    PlatformSetRange(m_nLower, m_nUpper);
    PlatformSetStep(m_nStep);
    PlatformSetPos(m_nPos);
}

void CKRC_ColorProgressCtrl::SetRange(int lower, int upper) {
    m_nLower = lower;
    m_nUpper = upper;
    m_nRange = std::abs(upper - lower);
    // FilledRect divides by this width, so an empty range counts as 1.
    if (m_nRange == 0) m_nRange = 1;
    PlatformSetRange(lower, upper);
    update();
}

void CKRC_ColorProgressCtrl::SetStep(int step) {
    m_nStep = step;
    PlatformSetStep(step);
}

void CKRC_ColorProgressCtrl::SetPos(int value) {
    if (value < m_nLower) value = m_nLower;
    if (value > m_nUpper) value = m_nUpper;
    m_nPos = value;
    PlatformSetPos(value);
    update();
}

void CKRC_ColorProgressCtrl::StepIt() {
    int next = m_nPos + m_nStep;
    // With a range of 10 to 110, position 108 and step 5 give 113, which wraps to 13. Landing
    // exactly on the upper end does not wrap.
    if (next > m_nUpper) next = next - m_nUpper + m_nLower;
    m_nPos = next;
    PlatformSetPos(next);
    update();
}

bool CKRC_ColorProgressCtrl::SetBitmap(UINT bitmapId, bool repaint) {
    return SetBitmap(LoadBitmapResource(bitmapId), repaint);
}

bool CKRC_ColorProgressCtrl::SetBitmap(const QImage& bitmap, bool repaint) {
    // The old bitmap goes first, so after a failed load the platform bar is painted instead of an
    // outdated picture.
    m_bitmap = QImage();
    m_nBitmapWidth = m_nBitmapHeight = 0;
    if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0) {
        if (repaint) update();
        return false;
    }
    m_bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    m_nBitmapWidth = m_bitmap.width();
    m_nBitmapHeight = m_bitmap.height();
    if (repaint) update();
    return true;
}

QRect CKRC_ColorProgressCtrl::FilledRect() const {
    if (m_bitmap.isNull()) return QRect();
    // Left/top inclusive, right/bottom exclusive, as the bar is measured.
    int left = 0, top = 0, right = width(), bottom = height();
    if (HasBorder()) {
        left += m_nInset, top += m_nInset, right -= m_nInset, bottom -= m_nInset;
    }
    // With a border the inset is taken twice, once for the border and once for the gap inside it.
    left += m_nInset, top += m_nInset, right -= m_nInset, bottom -= m_nInset;
    if (right <= left || bottom <= top) return QRect();
    // Distance from the lower end; for ranges starting at or below 0 this is pos + |lower|.
    const int percent = static_cast<int>((static_cast<long long>(m_nPos) - m_nLower) * 100 / m_nRange);
    if (!IsVertical()) {
        // For left 2, right 102, range 0 to 200 and position 50, percent is 25 and filled is 25,
        // so the fill covers pixels 2 to 26.
        const int filled = static_cast<int>(static_cast<float>(right - left) * 0.01f * static_cast<float>(percent));
        int end = left + filled;
        if (end > right) end = right - 1;
        return end > left ? QRect(left, top, end - left, bottom - top) : QRect();
    }
    const int filled = static_cast<int>(static_cast<float>(bottom - top) * 0.01f * static_cast<float>(percent));
    // A vertical bar grows upwards, so the bottom stays fixed and the top edge moves.
    int start = bottom - filled;
    if (start < top) start = top + 1;
    return start < bottom ? QRect(left, start, right - left, bottom - start) : QRect();
}

void CKRC_ColorProgressCtrl::paintEvent(QPaintEvent* e) {
    if (m_bitmap.isNull()) {
        CKRC_ProgressCtrlEx::paintEvent(e);
        return;
    }
    QPainter painter(this);
    // The track's outline, with or without the border: it shows how far the bar has to go.
    // The fill starts inside it (the inset), so the two never meet.
    painter.setPen(ToQColor(m_borderColor));
    // A one-pixel pen draws the right and bottom edges just outside the rectangle's size, hence
    // the reduction by 1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect filled = FilledRect();
    if (filled.isEmpty()) return;
    // Tiles from the filled part's top-left corner, cut at its right and bottom, composed
    // off screen and copied in one go.
    QImage part(filled.size(), QImage::Format_RGB32);
    {
        QPainter tiles(&part);
        // The tile sizes are above 0 whenever a bitmap is set, which is what lets both loops end.
        for (int y = 0; y < part.height(); y += m_nBitmapHeight)
            for (int x = 0; x < part.width(); x += m_nBitmapWidth) tiles.drawImage(x, y, m_bitmap);
    }
    painter.drawImage(filled.topLeft(), part);
}
