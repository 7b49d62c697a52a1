#pragma once
// Helpers of the kit tests: the emulated screen for one test, rendering a widget to an
// image, and exact colour checks.
#include <gtest/gtest.h>
#include <QImage>
#include <QWidget>

#include "platform/Screen.h"
#include "platform/WinTypes.h"
#include "platform/ui/Ui.h"

// Sets the emulated screen for the lifetime of the object.
class ScreenScope {
public:
    ScreenScope(int w, int h) : saved_(platform::GetScreenSize()) { platform::SetScreenSize({w, h}); }
    ~ScreenScope() { platform::SetScreenSize(saved_); }

private:
    platform::ScreenSize saved_;
};

inline QImage Render(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

inline COLORREF PixelAt(const QImage& img, int x, int y) { return platform::ui::ToColorRef(img.pixel(x, y)); }

inline std::string ColorText(COLORREF c) {
    return "RGB(" + std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " +
           std::to_string(GetBValue(c)) + ")";
}

#define EXPECT_PIXEL(img, x, y, color) \
    EXPECT_EQ(ColorText(PixelAt((img), (x), (y))), ColorText(color)) << "at (" << (x) << ", " << (y) << ")"

inline bool HasPixel(const QImage& img, const QRect& area, COLORREF color) {
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (PixelAt(img, x, y) == color) return true;
    return false;
}

// Antialiased text rarely hits its exact colour: a pixel within `tolerance` per channel.
inline bool HasNearPixel(const QImage& img, const QRect& area, COLORREF color, int tolerance) {
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const COLORREF c = PixelAt(img, x, y);
            if (std::abs(GetRValue(c) - GetRValue(color)) <= tolerance &&
                std::abs(GetGValue(c) - GetGValue(color)) <= tolerance &&
                std::abs(GetBValue(c) - GetBValue(color)) <= tolerance)
                return true;
        }
    return false;
}
