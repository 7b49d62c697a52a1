/*
 * Paints the check box by hand: the style draws the indicator, the painter the wrapped label,
 * which a plain QCheckBox would keep on one line.
 */
#include "controls/WordWrapCheckBox.h"

#include <QPainter>
#include <QStyleOptionButton>

void WordWrapCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    // Wrapped lines all start right of the box, none beneath it.
    const QRect textRect = rect().adjusted(indicator + spacing, 0, 0, 0);
    const int lineHeight = fontMetrics().height();
    // The box sits beside the first line of text.
    QStyleOptionButton box = option;
    // Centred on the first line, one pixel lower: line height 20 and indicator 13 give y = 4.
    box.rect = QRect(0, textRect.top() + (lineHeight - indicator) / 2 + 1, indicator, indicator);
    box.text.clear();
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
}
