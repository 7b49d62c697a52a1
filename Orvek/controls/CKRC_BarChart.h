#pragma once
// The kit's bar chart control: shows a BarChart and answers a tap on a column with its text.
#include <QWidget>

#include "controls/paint/BarChartPaint.h"

class CKRC_BarChart : public QWidget {
    Q_OBJECT
public:
    explicit CKRC_BarChart(QWidget* parent = nullptr);
    void SetChart(BarChart chart);
    const BarChart& Chart() const { return chart_; }
    // The column a tap chose (-1: none) and what it says.
    int SelectedColumn() const { return selected_; }
    std::u16string SelectedText() const;
    // A tap at a point of the control, as the pen would give it.
    void TapAt(const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    BarChart chart_;
    int selected_ = -1;
};
