/*
 * Walks the visible child widgets of a window, records the place of each one and measures its text
 * with the widget's own font and style metrics. Collect does the walk and calls Measure for each
 * widget; LayoutProblems then compares the collected rectangles with the screen, with their
 * parents and with each other, and turns what it finds into message lines. Texts that a control
 * paints itself can't be read from its properties, so they come from a process-wide table which
 * SetPaintedTexts fills and Measure reads. A self-painting control therefore has to have painted
 * before its texts can count.
 */
#include "controls/KitLayout.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include <map>

#include "controls/CKRC_ColorButton.h"
#include "controls/WordWrapCheckBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

namespace kit {

namespace {

// The key is a bare address, which a new widget may get again after the old one is deleted. The
// QPointer beside it turns null on deletion, so a reader must check it before using the texts.
std::map<const QWidget*, std::pair<QPointer<QWidget>, std::vector<PaintedText>>>& Painted() {
    static std::map<const QWidget*, std::pair<QPointer<QWidget>, std::vector<PaintedText>>> table;
    return table;
}

// Glyphs of the Korean face reach little into the descent; a line whose box is one descent
// short still reads whole.
int LineNeed(const QFontMetrics& fm, int lines) {
    // Only the last line is cut down to its ascent; the lines above it count with full spacing.
    // With ascent 10 and line spacing 14, two lines need 14 + 10 + 1 = 25 pixels.
    if (lines <= 0) return 0;
    return (lines - 1) * fm.lineSpacing() + fm.ascent() + 1;
}

bool WrappedFits(const QFontMetrics& fm, const QRect& area, const QString& text, int align) {
    if (text.isEmpty()) return true;
    // Width first: a word longer than the line runs past the box.
    const QRect need = fm.boundingRect(QRect(0, 0, area.width(), 100000), align | Qt::TextWordWrap, text);
    if (need.width() > area.width()) return false;
    // Gets the line count back from the wrapped height, in which n lines take n - 1 spacings plus
    // one font height. With height 13 and spacing 15, a need of 28 gives (28 + 15 - 13) / 15 = 2
    // lines. The count is needed because LineNeed allows a lower last line than the bounding
    // rectangle does.
    const int lines = (need.height() + fm.lineSpacing() - fm.height()) / fm.lineSpacing();
    return LineNeed(fm, std::max(1, lines)) <= area.height();
}

bool LineFits(const QFontMetrics& fm, const QRect& area, const QString& text) {
    if (text.isEmpty()) return true;
    // Breaks only at the newlines in the text, with no wrapping. Empty parts are kept, so "a\n"
    // counts as two lines.
    const QStringList lines = text.split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
    return width <= area.width() && LineNeed(fm, static_cast<int>(lines.size())) <= area.height();
}

QString Describe(const QWidget* w) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    // An id of 0 counts as none and is left out of the name.
    if (const UINT id = platform::ui::Window::GetDlgCtrlID(w)) name += QStringLiteral("#%1").arg(id);
    return name;
}

// Leaves are controls; containers hold controls of their own.
bool IsLeaf(const QWidget* w) {
    // Collect doesn't descend into a leaf, so the inner line edit of a spin box or the viewport
    // and scroll bars of a list are never listed as controls. A widget of a kind not named here
    // counts as a container.
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QProgressBar*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const platform::ui::UpDownCtrl*>(w);
}

// The order of the casts matters: a derived class has to be tried before its base, so
// WordWrapCheckBox stands before QCheckBox, and both before the general QAbstractButton branch. A
// branch that returns early also skips the painted texts at the end.
void Measure(const QWidget* w, ControlPlace& place) {
    const QFontMetrics fm(w->font());
    auto fail = [&](const QString& text) {
        // Keeps the first failing text; later failures in the same control leave it alone.
        if (place.textFits) place.clipped = text;
        place.textFits = false;
    };
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        // A label with a picture or without text has nothing to measure and keeps textFits at
        // true.
        if (!label->pixmap().isNull() || label->text().isEmpty()) return;
        place.text = label->text();
        const int m = label->margin();
        const QRect area = label->contentsRect().adjusted(m, m, -m, -m);
        const bool fits = label->wordWrap() ? WrappedFits(fm, area, label->text(), int(label->alignment()))
                                            : LineFits(fm, area, label->text());
        if (!fits)
            fail(QStringLiteral("%1 (in %2x%3)").arg(label->text()).arg(area.width()).arg(area.height()));
    } else if (auto* group = qobject_cast<const QGroupBox*>(w)) {
        place.text = group->title();
        if (group->title().isEmpty()) return;
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        opt.textAlignment = group->alignment();
        // The style decides where the title goes, so it is asked with the same font, alignment and
        // sub-controls the box has.
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
        // A title that starts on the box's edge loses its first letter to the frame.
        const int need = fm.horizontalAdvance(group->title());
        // right() is the last pixel inside the label, so in a box 100 wide 99 still passes and 100
        // fails.
        if (label.left() < 2 || label.right() >= group->width() || need > label.width())
            fail(QStringLiteral("%1 (title %2..%3 of %4)")
                     .arg(group->title())
                     .arg(label.left())
                     .arg(label.right())
                     .arg(group->width()));
    } else if (auto* button = qobject_cast<const CKRC_ColorButton*>(w)) {
        place.text = button->text();
        const QRect area = button->rect().adjusted(1, 1, -1, -1);
        if (!WrappedFits(fm, area, button->text(), Qt::AlignCenter)) fail(button->text());
    } else if (auto* wrap = qobject_cast<const WordWrapCheckBox*>(w)) {
        place.text = wrap->text();
        // The text starts after the tick box and its spacing: with 13 and 6 pixels, wrapping gets
        // the width less 19.
        const int indicator = wrap->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, wrap);
        const int spacing = wrap->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, wrap);
        if (!WrappedFits(fm, wrap->rect().adjusted(indicator + spacing, 0, 0, 0), wrap->text(), Qt::AlignLeft))
            fail(wrap->text());
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        auto* b = static_cast<const QAbstractButton*>(w);
        place.text = b->text();
        // Radio buttons have their own indicator and spacing metrics, which may differ from those
        // of a check box in the same style.
        const bool radio = qobject_cast<const QRadioButton*>(w);
        const int indicator = b->style()->pixelMetric(
            radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, b);
        const int spacing = b->style()->pixelMetric(
            radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
        if (!LineFits(fm, b->rect().adjusted(indicator + spacing, 0, 0, 0), b->text())) fail(b->text());
    } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        place.text = b->text();
        if (!LineFits(fm, b->rect().adjusted(2, 0, -2, 0), b->text())) fail(b->text());
    } else if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) {
        // The shown value, with any prefix or suffix, stands in the spin box's inner line edit, so
        // that is measured and not the whole control with its arrows.
        const QLineEdit* edit = spin->findChild<QLineEdit*>();
        if (!edit) return;
        place.text = edit->text();
        const QRect area = edit->rect().adjusted(2 + edit->textMargins().left(), 0, -2 - edit->textMargins().right(), 0);
        if (fm.horizontalAdvance(edit->text()) > area.width() || LineNeed(fm, 1) > edit->height())
            fail(QStringLiteral("%1 (%2 of %3)").arg(edit->text()).arg(fm.horizontalAdvance(edit->text())).arg(area.width()));
    } else if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
        place.text = edit->text();
        // What a user types scrolls under the cursor, as any entry does; only shown values
        // must be whole.
        if (!edit->isReadOnly()) return;
        // Contents of the frame less the text margins and the edit's own 2-px side margins.
        const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        const QRect area = edit->rect().adjusted(frame + 2 + edit->textMargins().left(), frame,
                                                 -frame - 2 - edit->textMargins().right(), -frame);
        // Two pixels of height are forgiven: an edit 20 high with a 2-pixel frame leaves 16, and a
        // line needing 18 still passes.
        if (fm.horizontalAdvance(edit->text()) > area.width() || LineNeed(fm, 1) > area.height() + 2)
            fail(edit->text());
    } else if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        place.text = combo->currentText();
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        // The edit field is what the style leaves beside the arrow. Only the current entry is
        // measured against it, not the others in the list.
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        if (fm.horizontalAdvance(combo->currentText()) > field.width()) fail(combo->currentText());
    } else if (auto* tabs = qobject_cast<const QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (fm.horizontalAdvance(tabs->tabText(i)) > tabs->tabRect(i).width()) fail(tabs->tabText(i));
    } else if (auto* list = qobject_cast<const QTreeWidget*>(w)) {
        const QFontMetrics lfm(list->font());
        // Item views keep the focus margin plus one pixel free on both sides of a cell's text; a
        // margin of 2 gives 6 pixels in all.
        const int pad = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        const int check = list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list) +
                          list->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, list);
        const QHeaderView* header = list->header();
        const int columns = list->columnCount();
        if (header && !header->isHidden()) {
            const QFontMetrics hfm(header->font());
            for (int c = 0; c < columns; ++c) {
                const int width = header->sectionSize(c);
                const QString title = list->headerItem() ? list->headerItem()->text(c) : QString();
                // A hidden column has size 0 and is skipped here, as it is for the rows below.
                if (width > 0 && !title.isEmpty() && hfm.horizontalAdvance(title) + 4 > width) fail(title);
            }
        }
        // Rows a user can scroll to; the first few hundred say enough about a long list.
        const int rows = std::min(list->topLevelItemCount(), 400);
        for (int r = 0; r < rows; ++r) {
            const QTreeWidgetItem* item = list->topLevelItem(r);
            for (int c = 0; c < columns; ++c) {
                const int width = header ? header->sectionSize(c) : list->columnWidth(c);
                const QString text = item->text(c);
                if (width <= 0 || text.isEmpty()) continue;
                // Only column 0 is checked for a tick box, which takes its room from the text. A
                // text of 40 with padding 6 and a tick box of 19 needs 65, so a column of 60
                // reports "65 of 60".
                const bool ticked = c == 0 && item->data(0, Qt::CheckStateRole).isValid();
                const int need = lfm.horizontalAdvance(text) + pad + (ticked ? check : 0);
                if (need > width) fail(QStringLiteral("%1 (%2 of %3)").arg(text).arg(need).arg(width));
            }
        }
    }
    // Applies to any kind of widget that has reported texts, on top of what its branch above
    // found. A null QPointer means the entry belongs to a deleted widget at this address, so it is
    // ignored.
    auto it = Painted().find(w);
    if (it != Painted().end() && it->second.first) {
        for (const PaintedText& t : it->second.second) {
            if (place.text.isEmpty()) place.text = t.text;
            // A text fails if the control said so or if its box runs past the control's own edge.
            if (!t.fits || !w->rect().contains(t.box)) fail(t.text);
        }
    }
}

void Collect(const QWidget& window, const QWidget* parent, bool inContainer, std::vector<ControlPlace>& out) {
    for (QObject* object : parent->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        // isVisibleTo asks whether the widget would show if the window did, so a window that isn't
        // on screen can be measured too. Children that are windows themselves are left out.
        if (!w || w->isWindow() || !w->isVisibleTo(&window)) continue;
        // A widget without area is skipped together with everything inside it.
        if (w->width() <= 0 || w->height() <= 0) continue;
        ControlPlace place;
        place.widget = w;
        place.name = Describe(w);
        // Global coordinates make rectangles from different parents comparable.
        place.rect = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        place.container = !IsLeaf(w);
        Measure(w, place);
        if (!place.text.isEmpty()) place.name += QStringLiteral(" \"%1\"").arg(place.text.left(40));
        out.push_back(place);
        if (!IsLeaf(w)) Collect(window, w, inContainer, out);
    }
}

bool IsAncestor(const QWidget* a, const QWidget* b) {
    // Starts at the parent, so a widget is not its own ancestor, and a null b gives false.
    for (const QWidget* p = b ? b->parentWidget() : nullptr; p; p = p->parentWidget())
        if (p == a) return true;
    return false;
}

}  // namespace

void SetPaintedTexts(QWidget* widget, std::vector<PaintedText> texts) {
    auto& table = Painted();
    // Drops the entries of deleted widgets before adding one, so the table doesn't grow with every
    // control that ever painted.
    for (auto it = table.begin(); it != table.end();) it = it->second.first ? std::next(it) : table.erase(it);
    table[widget] = {QPointer<QWidget>(widget), std::move(texts)};
}

std::vector<ControlPlace> ControlPlaces(const QWidget& window) {
    std::vector<ControlPlace> out;
    Collect(window, &window, false, out);
    return out;
}

std::vector<QString> LayoutProblems(const QWidget& window, const QRect& screen) {
    std::vector<QString> problems;
    auto rectText = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    const QRect windowRect(window.mapToGlobal(QPoint(0, 0)), window.size());
    if (!screen.contains(windowRect))
        problems.push_back(QStringLiteral("window %1 outside the screen %2").arg(rectText(windowRect), rectText(screen)));
    const std::vector<ControlPlace> places = ControlPlaces(window);
    for (const ControlPlace& p : places) {
        // Never null: the window itself isn't among the places, only widgets found below it.
        const QWidget* parent = p.widget->parentWidget();
        const QRect parentRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
        // A control off the screen is reported once for that, and its parent is then not checked.
        if (!screen.contains(p.rect))
            problems.push_back(QStringLiteral("%1 at %2 outside the screen").arg(p.name, rectText(p.rect)));
        else if (!parentRect.contains(p.rect))
            problems.push_back(QStringLiteral("%1 at %2 outside %3").arg(p.name, rectText(p.rect), Describe(parent)));
        if (!p.textFits) problems.push_back(QStringLiteral("%1: \"%2\" does not fit").arg(p.name, p.clipped));
    }
    for (size_t i = 0; i < places.size(); ++i) {
        // Starting at i + 1 looks at each pair once and never at a control with itself.
        for (size_t j = i + 1; j < places.size(); ++j) {
            const ControlPlace& a = places[i];
            const ControlPlace& b = places[j];
            // A child lies over its parent by nature, so such pairs don't count as overlaps.
            if (IsAncestor(a.widget, b.widget) || IsAncestor(b.widget, a.widget)) continue;
            const QRect common = a.rect.intersected(b.rect);
            // Neighbours that only touch share no pixel: 10 wide at x = 0 ends at 9, so one
            // starting at 10 is clear of it.
            if (common.isEmpty()) continue;
            // A box holding controls may overlap them, not cut through one.
            if (a.container || b.container) {
                // A button wholly inside a group box's rectangle is accepted even when it isn't
                // its child; one that sticks out over the edge is reported.
                if (a.rect.contains(b.rect) || b.rect.contains(a.rect)) continue;
            }
            problems.push_back(QStringLiteral("%1 at %2 overlaps %3 at %4")
                                   .arg(a.name, rectText(a.rect), b.name, rectText(b.rect)));
        }
    }
    // Pop-ups are top-level windows, which Collect skips, so they are looked up through the
    // application. This covers every visible pop-up of the program, not just those opened from
    // this window.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || (top->windowType() != Qt::Popup && !qobject_cast<QMenu*>(top))) continue;
        const QRect r = top->frameGeometry();
        if (!screen.contains(r))
            problems.push_back(QStringLiteral("pop-up %1 at %2 outside the screen").arg(Describe(top), rectText(r)));
    }
    return problems;
}

}  // namespace kit
