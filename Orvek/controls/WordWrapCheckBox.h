#pragma once
// A check box whose text wraps over several lines inside its rectangle, as the handheld's
// multi-line check boxes do; a tap anywhere on it toggles it. Text colour from the palette
// (the dialog's colours for buttons).
#include <QCheckBox>

class WordWrapCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit WordWrapCheckBox(QWidget* parent = nullptr) : QCheckBox(parent) {}

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};
