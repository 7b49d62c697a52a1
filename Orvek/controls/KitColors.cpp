/*
 * Turns colour records into Qt palettes for child controls and draws the title band and border of
 * coloured frames. The overload that takes a kind picks one of three records and passes it to the
 * single-record overload, which classifies the child again and sets its palette. The painting
 * functions work on the caller's painter and put its pen, font and clip back before they return.
 * Nothing is remembered between calls, so a changed colour needs another call.
 */
#include "controls/KitColors.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "controls/CKRC_ColorButton.h"
#include "controls/KitPaint.h"
#include "platform/ui/Ui.h"

using platform::ui::GetSysColor;
using platform::ui::SysColor;
using platform::ui::ToQColor;

namespace kit {

CtlColorSet DefaultButtonColors() {
    const COLORREF back = GetSysColor(SysColor::StaticBack);
    // Text background and brush get the same colour here. Only textColor and brushColor reach a
    // palette through ApplyCtlColors.
    return CtlColorSet{platform::ui::kBkTransparent, GetSysColor(SysColor::ButtonText), back, back};
}

CtlColorSet DefaultStaticColors() {
    const COLORREF back = GetSysColor(SysColor::StaticBack);
    return CtlColorSet{platform::ui::kBkTransparent, GetSysColor(SysColor::StaticText), back, back};
}

void ApplyCtlColors(QWidget* child, const CtlColorSet& colors) {
    // A null child or a colour button leaves before any palette work.
    if (!child || qobject_cast<CKRC_ColorButton*>(child)) return;
    const QColor text = ToQColor(colors.textColor);
    const QColor brush = ToQColor(colors.brushColor);
    QPalette pal = child->palette();
    // Widgets differ in the role they draw text with: labels and WordWrapCheckBox use WindowText,
    // edit fields Text, push buttons ButtonText. Setting all three covers each kind.
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::ButtonText, text);
    switch (platform::ui::ClassifyControl(child)) {
    case platform::ui::CtlKind::Edit: pal.setColor(QPalette::Base, brush); break;
    case platform::ui::CtlKind::Static:
        // The brush paints the whole control; the text sits on it.
        pal.setColor(QPalette::Window, brush);
        pal.setColor(QPalette::Base, brush);
        pal.setColor(QPalette::Button, brush);
        // A group box only frames its area; filling it would hide the controls it holds.
        child->setAutoFillBackground(!qobject_cast<QGroupBox*>(child));
        break;
    case platform::ui::CtlKind::Button: pal.setColor(QPalette::Button, brush); break;
    // Leaves before setPalette, so the text roles changed in the local copy are dropped and the
    // control keeps its palette.
    case platform::ui::CtlKind::Other: return;
    }
    child->setPalette(pal);
}

void ApplyCtlColors(QWidget* child, platform::ui::CtlKind kind, const CtlColorSet& buttonColors,
                    const CtlColorSet& editColors, const CtlColorSet& staticColors) {
    // The kind only selects the record; which palette roles get the brush still depends on the
    // class of the child itself.
    switch (kind) {
    case platform::ui::CtlKind::Button: ApplyCtlColors(child, buttonColors); break;
    case platform::ui::CtlKind::Edit: ApplyCtlColors(child, editColors); break;
    case platform::ui::CtlKind::Static: ApplyCtlColors(child, staticColors); break;
    case platform::ui::CtlKind::Other: break;
    }
}

void PaintTitleBand(QPainter& painter, const QRect& client, int titleHeight, bool gradient, COLORREF titleColor,
                    COLORREF titleTextColor, DWORD titleBkMode, int titleMargin, UINT titleFormat,
                    const std::u16string& title, const QFont& font) {
    const QRect band(client.left(), client.top(), client.width(), titleHeight);
    if (gradient) {
        // One strip per pixel of height is enough for any factor: with height 40 and factor 2, 20
        // strips fill the band and the loop in PaintFadeStrips stops at the next one.
        PaintFadeStrips(painter, band, band.top() + titleHeight, platform::ui::Factor(), titleHeight, titleColor);
    } else {
        painter.fillRect(band, ToQColor(titleColor));
    }
    QFont bold(font);
    bold.setWeight(QFont::Bold);
    painter.save();
    painter.setFont(bold);
    painter.setPen(ToQColor(titleTextColor));
    painter.setBackgroundMode(titleBkMode == platform::ui::kBkOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
    // White shows behind the glyphs only in opaque mode.
    painter.setBackground(Qt::white);
    // The title runs from the margin to the screen's right edge and is cut there.
    const QRect textRect(titleMargin, client.top(), platform::ui::ScreenSize().width() - titleMargin, titleHeight);
    // setClipRect replaces the clip already set on the painter, which is why this sits between
    // save and restore.
    painter.setClipRect(textRect.intersected(band));
    painter.drawText(textRect, platform::ui::ToQtTextFlags(titleFormat), platform::ui::Q(title));
    painter.restore();
}

void PaintBorder(QPainter& painter, const QRect& client, int borderWidth, COLORREF borderColor) {
    // Needed because Qt draws a pen of width 0 as a one-pixel line.
    if (borderWidth <= 0) return;
    painter.save();
    QPen pen(ToQColor(borderColor));
    pen.setWidth(borderWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Centred on the client edges, so half of the pen shows.
    const int l = client.left(), t = client.top();
    // Left plus width, not QRect::right(), which is one pixel less. With width 240 and a pen of 4,
    // two pixels show at the left edge and two at the right.
    const int r = client.left() + client.width(), b = client.top() + client.height();
    // drawPolyline does not close its path, so the first corner is repeated as the fifth point.
    const QPoint path[] = {{l, t}, {l, b}, {r, b}, {r, t}, {l, t}};
    painter.drawPolyline(path, 5);
    painter.restore();
}

}  // namespace kit
