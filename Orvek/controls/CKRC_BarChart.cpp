/*
 * Keeps a chart and the chosen column, and leaves layout, drawing and hit testing to the kit
 * functions, which all get the same rectangle and factor so that a tap finds the column that was
 * drawn.
 */
#include "controls/CKRC_BarChart.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "platform/Screen.h"
#include "platform/ui/Ui.h"

CKRC_BarChart::CKRC_BarChart(QWidget* parent) : QWidget(parent) {}

void CKRC_BarChart::SetChart(BarChart chart) {
    chart_ = std::move(chart);
    // The old index belonged to the previous chart's columns.
    selected_ = -1;
    update();
}

std::u16string CKRC_BarChart::SelectedText() const {
    return kit::ChartColumnText(rect(), chart_, platform::ResolutionFactor(), selected_);
}

void CKRC_BarChart::TapAt(const QPoint& point) {
    selected_ = kit::ChartColumnAt(rect(), chart_, platform::ResolutionFactor(), point);
    update();
}

void CKRC_BarChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    kit::PaintBarChart(p, rect(), chart_, platform::ResolutionFactor(), platform::ui::DialogFont(), selected_);
}

void CKRC_BarChart::mousePressEvent(QMouseEvent* event) { TapAt(event->position().toPoint()); }
