#pragma once
// Where the controls of a window lie and whether their texts fit: what a user of the small
// screens sees cut off, overlapping or outside the screen. The gallery and the screen tests
// ask it about every screen at every size.
//
//     for (const QString& p : kit::LayoutProblems(dlg, platform::ui::ScreenRect())) ...
//
// Controls that paint texts of their own (the month calendar) report them with
// kit::SetPaintedTexts from their paint code.
#include <QRect>
#include <QString>

#include <vector>

class QWidget;

namespace kit {

struct ControlPlace {
    const QWidget* widget = nullptr;
    QString name;        // class, id and text, for messages
    QRect rect;          // screen coordinates
    QString text;        // what it shows ("" when it shows no text)
    bool textFits = true;
    QString clipped;     // the first text that does not fit whole (lists: a cell)
    bool container = false;  // group boxes and windows: holds others, overlaps them
};

// A text a control paints itself: the box it is given and the size it needs.
struct PaintedText {
    QRect box;  // control coordinates
    QString text;
    bool fits = true;
};
// Replaces what `widget` reported at its last paint.
void SetPaintedTexts(QWidget* widget, std::vector<PaintedText> texts);

// Every shown control of `window` (depth first, inside pages and group boxes), its place
// and the fit of its text.
std::vector<ControlPlace> ControlPlaces(const QWidget& window);

// What lies outside `screen`, outside its window, over a neighbour, or whose text does not
// fit; one line each, empty when the window is whole. Shown pop-up menus and drop-down
// lists are checked against the screen as well.
std::vector<QString> LayoutProblems(const QWidget& window, const QRect& screen);

}  // namespace kit
