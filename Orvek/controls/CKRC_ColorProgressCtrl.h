#pragma once
// Progress bar whose filled part is tiled with a bitmap (without a bitmap the platform
// bar paints itself). Range, step and position are the kit's own 32-bit fields; a step
// past the upper end wraps to the lower end plus the overshoot.
#include <QImage>

#include "platform/ui/Controls.h"

class CKRC_ProgressCtrlEx : public platform::ui::ProgressCtrl {
    Q_OBJECT
public:
    explicit CKRC_ProgressCtrlEx(QWidget* parent = nullptr) : platform::ui::ProgressCtrl(parent) {}
};

class CKRC_ColorProgressCtrl : public CKRC_ProgressCtrlEx {
    Q_OBJECT
public:
    explicit CKRC_ColorProgressCtrl(QWidget* parent = nullptr);

    void ResetSettings();
    void SetRange(int lower, int upper);
    void SetStep(int step);
    void SetPos(int value);
    void StepIt();
    // Bitmap from the bitmap resources, or an image; false (and no bitmap) when its size
    // cannot be read. The control keeps its own copy.
    bool SetBitmap(UINT bitmapId, bool repaint = true);
    bool SetBitmap(const QImage& bitmap, bool repaint = true);
    void SetBorderColor(COLORREF color) {
        m_borderColor = color;
        update();
    }
    void SetInset(int inset) {
        m_nInset = inset;
        update();
    }

    int GetLower() const { return m_nLower; }
    int GetUpper() const { return m_nUpper; }
    int GetRangeWidth() const { return m_nRange; }
    int GetStep() const { return m_nStep; }
    int GetPos() const { return m_nPos; }
    bool HasBitmap() const { return !m_bitmap.isNull(); }
    // The filled part as the next paint draws it (client coordinates); empty without bitmap.
    QRect FilledRect() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nRange = 100;
    int m_nStep = 1;
    int m_nPos = 0;
    int m_nInset = 1;
    COLORREF m_borderColor = 0;
    QImage m_bitmap;
    int m_nBitmapWidth = 0;
    int m_nBitmapHeight = 0;
};
