#include "SkinPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <functional>

#include "app/ButtonPictures.h"
#include "app/MainLayout.h"

// All coordinates are in 240x320 units; each painter is scaled by the factor so that
// every picture is drawn at its final pixel size.
namespace {

// Shared palette; changing a colour here recolours the screens, the board and some of the button
// pictures together.
const QColor kBlue(0, 105, 210);
const QColor kTitleText(223, 239, 255);
const QColor kLight(181, 218, 255);
const QColor kMid(140, 198, 255);
const QColor kInk(28, 52, 84);
const QColor kSoft(98, 122, 150);
const QColor kWhite(255, 255, 255);

// Regions of the main picture whose colour the masked glyphs and balls are cut for.
constexpr double kHeaderBottom = 36;
// 33 units high for balls of 30: ComposeMainPreview sets them at y = 38, which leaves 2 units
// above and 1 below.
constexpr double kWinStripTop = 36, kWinStripBottom = 69;
// the lucky strip runs to the picture's bottom edge and on into the white screen below it
constexpr double kLuckyTop = 222, kLuckyBottom = 260;

// References, not copies: DrawMainPicture chooses its painter by comparing a layout's address with
// that of kWide.
constexpr const MainLayout& kTall = kMainLayoutPortrait;
constexpr const MainLayout& kWide = kMainLayoutLandscape;

// The size is in screen units; the painter's scale brings it to pixels, so callers must not
// multiply by f themselves.
QFont UiFont(double pixelSize, bool bold) {
    QFont font(QStringLiteral("NanumSquareRound"));
    font.setStyleHint(QFont::SansSerif);
    // Sizes are fractional units; our images are 96 dpi, where a point is 4/3 pixel.
    font.setPointSizeF(pixelSize * 0.75);
    font.setBold(bold);
    // Hinting would pull the outlines to the pixel grid and change the letters' proportions from
    // one scale factor to the next.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Width and height are in units, for example 119 x 230 at f = 2 gives 238 x 460 pixels. Formats
// other than RGB32 start out transparent, which the shape layers rely on.
QImage NewImage(double w, double h, int f, QImage::Format format = QImage::Format_RGB32) {
    QImage img(int(w * f), int(h * f), format);
    // A new QImage holds undefined pixels, so it has to be filled before anything is blended onto
    // it.
    img.fill(format == QImage::Format_RGB32 ? QColor(Qt::black) : QColor(Qt::transparent));
    // 3780 dots per metre is 96 dpi (96 / 0.0254 = 3779.5), the resolution UiFont's point sizes
    // are worked out for. Another value would change the size of drawn text.
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    return img;
}

// Call it once per painter and before drawing: the scale multiplies whatever transform is there,
// so a second call would enlarge by f again.
void Begin(QPainter& p, int f) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(f, f);
}

// The gradient is fixed to the y range 0 to 36, not to the filled shape. A piece of header drawn
// elsewhere must be shifted to its place in the header first, as DrawDigitSheet does.
QLinearGradient HeaderGradient() {
    QLinearGradient g(0, 0, 0, kHeaderBottom);
    g.setColorAt(0, QColor(18, 126, 230));
    g.setColorAt(1, QColor(0, 96, 198));
    return g;
}

// Starts at the header's lower edge; the landscape picture passes its own height as the bottom so
// that the last colour is reached there too.
QLinearGradient PageGradient(double bottom = 260) {
    QLinearGradient g(0, kHeaderBottom, 0, bottom);
    g.setColorAt(0, QColor(214, 234, 255));
    g.setColorAt(1, kLight);
    return g;
}

// Text centred (or aligned) in a rectangle.
// On the 240-wide screens a unit is one pixel and the small labels would come out about
// 5 pixels high: no text is drawn below 9 device pixels; one that then runs wider than its
// box is narrowed to fit it.
constexpr double kSmallestTextPixels = 9.0;

void Text(QPainter& p, const QRectF& r, const QString& s, const QFont& font, const QColor& c,
          int align = Qt::AlignCenter) {
    QFont shown = font;
    const double scale = p.transform().m11() > 0 ? p.transform().m11() : 1.0;
    const double pixels = font.pointSizeF() / 0.75 * scale;
    double squeeze = 1.0;
    if (pixels < kSmallestTextPixels) {
        shown.setPointSizeF(kSmallestTextPixels / scale * 0.75);
        double widest = 0;
        for (const QString& line : s.split(QLatin1Char('\n')))
            widest = std::max(widest, QFontMetricsF(shown).horizontalAdvance(line));
        if (widest > r.width()) squeeze = std::max(0.6, r.width() / widest);
    }
    p.setFont(shown);
    p.setPen(c);
    if (squeeze == 1.0) {
        p.drawText(r, align, s);
        return;
    }
    p.save();
    p.translate(r.left(), 0);
    p.scale(squeeze, 1.0);
    p.drawText(QRectF(0, r.top(), r.width() / squeeze, r.height()), align, s);
    p.restore();
}

// Digit centred in its cell by its ink, not its advance, so "1" sits in the middle too.
void Glyph(QPainter& p, const QRectF& cell, const QString& s, const QFont& font, const QColor& c, double dy = 0) {
    QFontMetricsF fm(font);
    // The rectangle is relative to the start of the baseline, so its top is usually negative.
    // Subtracting its centre from the cell's gives the baseline point: ink from 1 to 5 in a cell
    // centred on 5 starts at x = 2.
    QRectF ink = fm.tightBoundingRect(s);
    double x = cell.center().x() - ink.center().x();
    double y = cell.center().y() - ink.center().y() + dy;
    QPainterPath path;
    // Filling the outline keeps the fractional position, and the glyph needs no pen. A positive dy
    // moves it down, which PaintBall uses for the number's shadow.
    path.addText(QPointF(x, y), font, s);
    p.fillPath(path, c);
}

void SoftShadowCard(QPainter& p, const QRectF& r, double radius) {
    // Largest and faintest first: alpha 10, 16, then 22, so the shade adds up towards the card.
    // Each layer reaches 0.6 * i below but only 0.1 * i above, which makes the shadow fall
    // downwards.
    for (int i = 3; i >= 1; --i) {
        QColor shade(0, 60, 140, 10 + 6 * (3 - i));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(r.adjusted(-i * 0.35, -i * 0.1, i * 0.35, i * 0.6), radius + i * 0.3, radius + i * 0.3);
    }
    // The card itself comes last and covers the inner part of the shadow. Pen and brush stay
    // changed, so callers set their own afterwards.
    p.setBrush(kWhite);
    p.drawRoundedRect(r, radius, radius);
}

// ---- icons (drawn around a centre, about 10 units across) ------------------------------

void IconRefresh(QPainter& p, QPointF c, const QColor& col) {
    QPen pen(col, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QRectF r(c.x() - 4.6, c.y() - 4.6, 9.2, 9.2);
    // Angles count in sixteenths of a degree, counter-clockwise from three o'clock: from 60 over
    // 280 degrees to 340, leaving the gap on the right. With radius 4.6 the arc starts at (2.3,
    // -3.98) from the centre, which is where the arrow head's constants come from.
    p.drawArc(r, 60 * 16, 280 * 16);
    // arrow head at the start of the arc
    QPointF tip(c.x() + 2.3, c.y() - 4.0);
    QPainterPath head;
    head.moveTo(tip + QPointF(2.6, -1.4));
    head.lineTo(tip + QPointF(-0.4, 0.2));
    head.lineTo(tip + QPointF(2.2, 2.4));
    p.drawPath(head);
}

void IconList(QPainter& p, QPointF c, const QColor& col) {
    p.setPen(QPen(col, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(c.x() - 4, c.y() - 5, 8, 10), 1.4, 1.4);
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(c.x() - 2, c.y() - 2 + 2.4 * i), QPointF(c.x() + 2, c.y() - 2 + 2.4 * i));
}

void IconBars(QPainter& p, QPointF c, const QColor& col) {
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    const double h[3] = {4, 7, 10};
    // The three bars stand on one base line at c.y + 5 and grow upwards, hence the top at 5 -
    // h[i]. They start at -4.8, -1.2 and 2.4.
    for (int i = 0; i < 3; ++i) p.drawRoundedRect(QRectF(c.x() - 4.8 + 3.6 * i, c.y() + 5 - h[i], 2.6, h[i]), 0.8, 0.8);
}

void IconBalls(QPainter& p, QPointF c, const QColor& col) {
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    // i % 2 picks the side and i / 2 the row, so 0 to 3 run upper left, upper right, lower left,
    // lower right.
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(c.x() + (i % 2 ? 2.4 : -2.4), c.y() + (i / 2 ? 2.4 : -2.4)), 1.9, 1.9);
}

void IconCalendar(QPainter& p, QPointF c, const QColor& col) {
    p.setPen(QPen(col, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(c.x() - 5, c.y() - 3.8, 10, 9), 1.5, 1.5);
    p.drawLine(QPointF(c.x() - 5, c.y() - 0.8), QPointF(c.x() + 5, c.y() - 0.8));
    p.drawLine(QPointF(c.x() - 2.4, c.y() - 5.4), QPointF(c.x() - 2.4, c.y() - 2.6));
    p.drawLine(QPointF(c.x() + 2.4, c.y() - 5.4), QPointF(c.x() + 2.4, c.y() - 2.6));
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawEllipse(QPointF(c.x() + 1.8, c.y() + 2.3), 1.1, 1.1);
}

void IconClover(QPainter& p, QPointF c) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 170, 90));
    for (int i = 0; i < 4; ++i) {
        double dx = (i % 2 ? 2.3 : -2.3), dy = (i / 2 ? 2.3 : -2.3);
        p.drawEllipse(QPointF(c.x() + dx, c.y() + dy), 2.8, 2.8);
    }
    p.setPen(QPen(QColor(46, 150, 80), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() + 1, c.y() + 2), QPointF(c.x() + 3.6, c.y() + 6.6));
}

// ---- the main picture ------------------------------------------------------------------

struct MenuRow {
    // Both strings are read with QString::fromUtf8, so they have to be UTF-8 in the program.
    const char* label;
    const char* hint;
    // The colour is a parameter because a pressed row swaps it: white on a blue disc becomes blue
    // on a white one.
    void (*icon)(QPainter&, QPointF, const QColor&);
};
// The order is tied to the tap areas: kRows[k] belongs to area k + 1 and is drawn pressed when
// pressed == k + 1.
const MenuRow kRows[4] = {
    {"당첨결과", "회차별 당첨정보", IconList},
    {"통계보기", "번호별 출현통계", IconBars},
    {"번호조합", "번호 선택·검증", IconBalls},
    {"번호관리", "저장한 번호", IconCalendar},
};

// pressed is -1 for no button, 0 for the update button and 1 to 4 for the menu rows. The fixed
// numbers here have to agree with kTall, whose areas are used to cut out the pressed pieces.
void PaintMain(QPainter& p, int pressed) {
    // page and header
    p.fillRect(QRectF(0, 0, 240, 260), PageGradient());
    p.fillRect(QRectF(0, 0, 240, kHeaderBottom), HeaderGradient());
    // a faint highlight line along the top of the header
    p.fillRect(QRectF(0, 0, 240, 0.6), QColor(255, 255, 255, 40));

    // "회" after the round digits (at most four digits, ending at x = 52) and the subtitle
    Text(p, QRectF(55, 5, 30, 16), QStringLiteral("회"), UiFont(12.5, true), kWhite, Qt::AlignLeft | Qt::AlignVCenter);
    Text(p, QRectF(12, 22, 130, 12), QStringLiteral("최신 당첨번호"), UiFont(8.5, false), kTitleText,
         Qt::AlignLeft | Qt::AlignVCenter);

    // update button: a pill inside the header
    {
        QRectF pill(155, 10.5, 76, 23);
        bool down = pressed == 0;
        p.setPen(QPen(QColor(255, 255, 255, down ? 255 : 150), 1));
        p.setBrush(down ? kWhite : QColor(255, 255, 255, 38));
        p.drawRoundedRect(pill, 11.5, 11.5);
        QColor fg = down ? kBlue : kWhite;
        IconRefresh(p, QPointF(171, 22), fg);
        Text(p, QRectF(180, 10.5, 46, 23), QStringLiteral("업데이트"), UiFont(10.5, true), fg,
             Qt::AlignLeft | Qt::AlignVCenter);
    }

    // the strip behind the winning balls: plain white, the balls are cut for it
    p.fillRect(QRectF(0, kWinStripTop, 240, kWinStripBottom - kWinStripTop), kWhite);
    p.fillRect(QRectF(0, kWinStripBottom, 240, 0.8), QColor(0, 70, 150, 40));
    // plus sign before the bonus ball (balls at x = 154 and 204)
    p.setPen(QPen(QColor(150, 170, 195), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(189, 53), QPointF(199, 53));
    p.drawLine(QPointF(194, 48), QPointF(194, 58));

    // prize cards (amounts at y = 95, 133, 171, right edge 125)
    const QColor chip[3] = {QColor(235, 80, 80), QColor(245, 150, 40), QColor(60, 150, 230)};
    for (int k = 0; k < 3; ++k) {
        double top = 76 + 38 * k;
        QRectF card(4, top, 145, 35.5);
        SoftShadowCard(p, card, 6);
        QRectF tag(9, top + 3.5, 19, 12);
        p.setPen(Qt::NoPen);
        p.setBrush(chip[k]);
        p.drawRoundedRect(tag, 6, 6);
        Text(p, tag, QStringLiteral("%1등").arg(k + 1), UiFont(8.5, true), kWhite);
        Text(p, QRectF(32, top + 3.5, 112, 12), QStringLiteral("1게임당 당첨금"), UiFont(8, false), kSoft,
             Qt::AlignLeft | Qt::AlignVCenter);
        // Starts 2.5 units right of the amounts' right edge, so the unit follows the last digit
        // however long the amount is.
        Text(p, QRectF(127.5, top + 19, 20, 14), QStringLiteral("원"), UiFont(10, true), kInk,
             Qt::AlignLeft | Qt::AlignVCenter);
    }

    // menu column (tap areas 1 to 4)
    QRectF column(153, 72, 82, 124);
    SoftShadowCard(p, column, 7);
    for (int k = 0; k < 4; ++k) {
        // Rows 1 to 3 start at 100, 132 and 164 and are 32 high. For row 0 this gives 68, which is
        // not its real top, so the row rectangle and cy set 72 and 86 for it separately.
        double top = 100 + 32 * (k - 1);
        QRectF row(153, k == 0 ? 72 : top, 82, k == 0 ? 28 : 32);
        bool down = pressed == k + 1;
        if (down) {
            QPainterPath path;
            path.addRoundedRect(column, 7, 7);
            // The clip keeps the blue fill inside the column's rounded corners for the first and
            // last row. Without save and restore it would stay on and cut off what is drawn later.
            p.save();
            p.setClipPath(path);
            p.fillRect(row, kBlue);
            p.restore();
        }
        // The line on top of row k is left out when row k is pressed, or the row above it, since
        // pressed == k means row k - 1. With pressed = 2 the lines above rows 1 and 2 both go, so
        // none touches the blue fill.
        if (k > 0 && !down && pressed != k) p.fillRect(QRectF(160, top, 68, 0.7), QColor(0, 105, 210, 45));
        double cy = top + 16;
        if (k == 0) cy = 86;
        p.setPen(Qt::NoPen);
        p.setBrush(down ? kWhite : kBlue);
        p.drawEllipse(QPointF(166, cy), 8.5, 8.5);
        kRows[k].icon(p, QPointF(166, cy), down ? kBlue : kWhite);
        Text(p, QRectF(178, cy - 9, 56, 11), QString::fromUtf8(kRows[k].label), UiFont(10.5, true),
             down ? kWhite : kBlue, Qt::AlignLeft | Qt::AlignVCenter);
        Text(p, QRectF(178, cy + 1.5, 57, 9), QString::fromUtf8(kRows[k].hint), UiFont(6.8, false),
             down ? kLight : kSoft, Qt::AlignLeft | Qt::AlignVCenter);
    }

    // lucky number of the week
    IconClover(p, QPointF(13, 208));
    Text(p, QRectF(22, 200, 150, 16), QStringLiteral("금주의 행운번호"), UiFont(11, true), kBlue,
         Qt::AlignLeft | Qt::AlignVCenter);
    // Plain white because DrawBallSheet blends the balls' edges over white; another colour here
    // would show a white fringe around them.
    p.fillRect(QRectF(0, kLuckyTop, 240, kLuckyBottom - kLuckyTop), kWhite);
    p.fillRect(QRectF(0, kLuckyTop - 0.8, 240, 0.8), QColor(0, 70, 150, 30));
    Text(p, QRectF(188, kLuckyTop, 50, kLuckyBottom - kLuckyTop), QStringLiteral("행운을\n빕니다!"), UiFont(8, true),
         QColor(46, 160, 85));
}

// The landscape picture: the same header and winning strip, shorter prize cards and menu
// rows, and the lucky number as the last strip (its caption beside the balls).
void PaintMainWide(QPainter& p, int pressed) {
    // Positions come from the layout as far as it has them, so moving an area or a ball row there
    // moves the painted background along.
    const MainLayout& L = kWide;
    p.fillRect(QRectF(0, 0, L.width, L.height), PageGradient(L.height));
    p.fillRect(QRectF(0, 0, L.width, kHeaderBottom), HeaderGradient());
    p.fillRect(QRectF(0, 0, L.width, 0.6), QColor(255, 255, 255, 40));
    // 43 is the width of four 10-unit digits plus 3 of space, the same distance as in PaintMain,
    // where the digits start at 12 and the text at 55.
    Text(p, QRectF(L.roundX + 43, 5, 30, 16), QStringLiteral("회"), UiFont(12.5, true), kWhite,
         Qt::AlignLeft | Qt::AlignVCenter);
    Text(p, QRectF(12, 22, 130, 12), QStringLiteral("최신 당첨번호"), UiFont(8.5, false), kTitleText,
         Qt::AlignLeft | Qt::AlignVCenter);
    {
        const MainHitArea& a = L.areas[0];
        QRectF pill(a.left + 4, a.top + 2.5, 76, 23);
        bool down = pressed == 0;
        p.setPen(QPen(QColor(255, 255, 255, down ? 255 : 150), 1));
        p.setBrush(down ? kWhite : QColor(255, 255, 255, 38));
        p.drawRoundedRect(pill, 11.5, 11.5);
        QColor fg = down ? kBlue : kWhite;
        IconRefresh(p, QPointF(a.left + 20, a.top + 14), fg);
        Text(p, QRectF(a.left + 29, a.top + 2.5, 46, 23), QStringLiteral("업데이트"), UiFont(10.5, true), fg,
             Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The strip reaches 2 units above the 30-unit balls and 1 below, as in the portrait picture.
    const double winTop = L.winY - 2, winBottom = L.winY + 31;
    p.fillRect(QRectF(0, winTop, L.width, winBottom - winTop), kWhite);
    p.fillRect(QRectF(0, winBottom, L.width, 0.8), QColor(0, 70, 150, 40));
    p.setPen(QPen(QColor(150, 170, 195), 1.8, Qt::SolidLine, Qt::RoundCap));
    // The 20 units left of the bonus ball are free for the sign, so its middle is 10 before
    // bonusX; 15 is half a ball's height.
    const double plusX = L.bonusX - 10, plusY = L.winY + 15;
    p.drawLine(QPointF(plusX - 5, plusY), QPointF(plusX + 5, plusY));
    p.drawLine(QPointF(plusX, plusY - 5), QPointF(plusX, plusY + 5));

    // prize cards: the tier tag and caption on top, the amount below
    const QColor chip[3] = {QColor(235, 80, 80), QColor(245, 150, 40), QColor(60, 150, 230)};
    for (int k = 0; k < 3; ++k) {
        // Measured back from the amount line: the 14-unit digits take up 18 to 32 of the 34-unit
        // card, below the tag that ends at 15.
        const double top = L.tierY[k] - 18;
        QRectF card(4, top, 145, 34);
        SoftShadowCard(p, card, 6);
        QRectF tag(9, top + 3, 19, 12);
        p.setPen(Qt::NoPen);
        p.setBrush(chip[k]);
        p.drawRoundedRect(tag, 6, 6);
        Text(p, tag, QStringLiteral("%1등").arg(k + 1), UiFont(8.5, true), kWhite);
        Text(p, QRectF(32, top + 3, 112, 12), QStringLiteral("1게임당 당첨금"), UiFont(8, false), kSoft,
             Qt::AlignLeft | Qt::AlignVCenter);
        Text(p, QRectF(L.amountRight + 2.5, L.tierY[k], 20, 14), QStringLiteral("원"), UiFont(10, true), kInk,
             Qt::AlignLeft | Qt::AlignVCenter);
    }

    // menu column (areas 1 to 4)
    const MainHitArea& first = L.areas[1];
    const MainHitArea& last = L.areas[4];
    // Spans areas 1 to 4 with the left and right edges of area 1, so the four areas must stand
    // directly below one another in this order.
    QRectF column(first.left, first.top, first.right - first.left, last.bottom - first.top);
    SoftShadowCard(p, column, 7);
    for (int k = 0; k < 4; ++k) {
        const MainHitArea& a = L.areas[k + 1];
        QRectF row(a.left, a.top, a.right - a.left, a.bottom - a.top);
        bool down = pressed == k + 1;
        if (down) {
            QPainterPath path;
            path.addRoundedRect(column, 7, 7);
            p.save();
            p.setClipPath(path);
            p.fillRect(row, kBlue);
            p.restore();
        }
        if (k > 0 && !down && pressed != k) p.fillRect(QRectF(a.left + 7, a.top, 68, 0.7), QColor(0, 105, 210, 45));
        // Dividing by 2.0 keeps the half unit when the two edges add up to an odd number.
        const double cy = (a.top + a.bottom) / 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(down ? kWhite : kBlue);
        p.drawEllipse(QPointF(a.left + 13, cy), 8, 8);
        kRows[k].icon(p, QPointF(a.left + 13, cy), down ? kBlue : kWhite);
        Text(p, QRectF(a.left + 25, cy - 10, 56, 11), QString::fromUtf8(kRows[k].label), UiFont(10.5, true),
             down ? kWhite : kBlue, Qt::AlignLeft | Qt::AlignVCenter);
        Text(p, QRectF(a.left + 25, cy + 1, 57, 9), QString::fromUtf8(kRows[k].hint), UiFont(6.8, false),
             down ? kLight : kSoft, Qt::AlignLeft | Qt::AlignVCenter);
    }

    // the lucky number: white strip with the balls, its caption to their right
    const double luckyTop = L.luckyY - 2;
    // Runs to the layout's bottom edge instead of a fixed height, so no page colour is left below
    // the balls.
    p.fillRect(QRectF(0, luckyTop, L.width, L.height - luckyTop), kWhite);
    p.fillRect(QRectF(0, luckyTop - 0.8, L.width, 0.8), QColor(0, 70, 150, 30));
    // Six balls of 30 units take up 180, and 2 more keep the caption clear of the last one.
    const double captionX = L.luckyX + 180 + 2;
    IconClover(p, QPointF(captionX + 6, luckyTop + 9));
    Text(p, QRectF(captionX + 13, luckyTop + 2, L.width - captionX - 13, 14), QStringLiteral("금주의"), UiFont(8, true),
         kBlue, Qt::AlignLeft | Qt::AlignVCenter);
    Text(p, QRectF(captionX, luckyTop + 16, L.width - captionX, 14), QStringLiteral("행운번호"), UiFont(8.5, true),
         QColor(46, 160, 85), Qt::AlignLeft | Qt::AlignVCenter);
}

// ---- masked sheets -----------------------------------------------------------------------

// Picture and mask from a shape layer: the mask is black wherever the shape has any
// coverage, and the picture there is the shape over the background it will sit on, so
// the cut edge falls on untouched background and shows no seam.
void CutMasked(const QImage& background, const QImage& layer, QImage* picture, QImage* mask) {
    *picture = background.copy();
    {
        // The inner block ends the painter before the loop below writes to the same image
        // directly.
        QPainter p(picture);
        p.drawImage(0, 0, layer);
    }
    *mask = QImage(layer.size(), QImage::Format_RGB32);
    // The loop follows the layer's size and reads the picture at the same places, so background
    // and layer must be equally large. The layer must also be a 32-bit format with alpha, or
    // qAlpha would have nothing to tell apart.
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        QRgb* pic = reinterpret_cast<QRgb*>(picture->scanLine(y));
        QRgb* msk = reinterpret_cast<QRgb*>(mask->scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            // One-bit decision: even the faintest edge pixel counts as inside. A black edge pixel
            // with alpha 64 over white is kept as grey 191 and later replaces the screen's pixel
            // as a whole.
            bool inside = qAlpha(src[x]) > 0;
            msk[x] = inside ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            // Black outside the shape is needed for Masked: its OR step adds the picture to the
            // screen, and any other value would change pixels around the shape.
            if (!inside) pic[x] = qRgb(0, 0, 0);
        }
    }
}

// The limits are inclusive: 10 still has the first colour and 11 the second. As the ball sheet has
// ten balls to a row, each of its rows shows one colour.
QColor BallColour(int n) {
    if (n <= 10) return QColor(251, 196, 0);
    if (n <= 20) return QColor(105, 200, 242);
    if (n <= 30) return QColor(255, 114, 114);
    if (n <= 40) return QColor(170, 170, 170);
    return QColor(176, 216, 64);
}

// t = 0 gives a and t = 1 gives b, channel by channel; keep it between them so that fromRgbF gets
// valid values. Alpha is not carried over, so the result is opaque.
QColor Mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Builds the ball from back to front: rim, shadow ring, body, gloss, number. The rim's radius of
// 13 leaves 2 units to each side of the 30-unit cell, so smoothed edges don't run into the
// neighbour when a cell is cut out.
void PaintBall(QPainter& p, QPointF c, int n) {
    const QColor base = BallColour(n);
    // white rim, so the ball reads cleanly on any of the program's blue backgrounds
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawEllipse(c, 13, 13);
    p.setBrush(QColor(0, 40, 90, 28));
    p.drawEllipse(c + QPointF(0, 0.5), 12.1, 12.1);
    // The light sits up and to the left. The far edge of the body is about 5.7 + 11.7 = 17.4 units
    // from it, so the darkest stop at 17 is reached only at the lower right.
    QRadialGradient g(c + QPointF(-3.5, -4.5), 17, c + QPointF(-3.5, -4.5));
    g.setColorAt(0, Mix(base, kWhite, 0.45));
    g.setColorAt(0.45, base);
    g.setColorAt(1, Mix(base, QColor(0, 0, 0), 0.22));
    p.setBrush(g);
    p.drawEllipse(c, 11.7, 11.7);
    // gloss
    QRadialGradient gloss(c + QPointF(-3, -6), 6);
    gloss.setColorAt(0, QColor(255, 255, 255, 120));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    p.drawEllipse(QRectF(c.x() - 9, c.y() - 10.5, 12, 8));
    // number with a soft shadow for contrast on the light balls
    QFont font = UiFont(12.5, true);
    QString s = QString::number(n);
    // The dark copy lies 0.7 lower and must be drawn first, or it would cover the white number.
    Glyph(p, QRectF(c.x() - 12, c.y() - 12, 24, 24), s, font, QColor(0, 0, 0, 70), 0.7);
    Glyph(p, QRectF(c.x() - 12, c.y() - 12, 24, 24), s, font, kWhite, 0);
}

void DrawBallSheet(int f, QImage* picture, QImage* mask) {
    QImage bg = NewImage(300, 150, f);
    bg.fill(kWhite);  // the strips behind the main screen's balls are white
    QImage layer = NewImage(300, 150, f, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&layer);
        Begin(p, f);
        for (int n = 1; n <= 45; ++n) {
            // Ball 23 gets column 2, row 2 and the centre (75, 75). Code that cuts balls from the
            // sheet has to use the same formula, as ComposeMainPreview does. The five cells after
            // 45 stay empty.
            int col = (n - 1) % 10, row = (n - 1) / 10;
            PaintBall(p, QPointF(30 * col + 15, 30 * row + 15), n);
        }
    }
    CutMasked(bg, layer, picture, mask);
}

// Digits "1".."9","0" in 10x14 cells, then (amounts only) a comma 4 wide at x = 100.
void DrawDigitSheet(int f, bool amounts, QImage* picture, QImage* mask) {
    // Ten cells of 10 units, plus 4 for the comma on the amounts sheet only; the round number's
    // sheet has nothing at x = 100.
    const double width = amounts ? 104 : 100;
    QImage bg = NewImage(width, 14, f);
    {
        QPainter p(&bg);
        Begin(p, f);
        if (amounts) {
            p.fillRect(QRectF(0, 0, width, 14), kWhite);  // the prize cards
        } else {
            p.translate(0, -6);  // the round number sits at y = 6 in the header
            p.fillRect(QRectF(0, 6, width, 14), HeaderGradient());
        }
    }
    QImage layer = NewImage(width, 14, f, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&layer);
        Begin(p, f);
        QFont font = UiFont(amounts ? 14.5 : 16.5, true);
        QColor ink = amounts ? kInk : kWhite;
        for (int d = 1; d <= 10; ++d) {
            QRectF cell(10 * (d - 1), 0, 10, 14);
            // d % 10 turns the tenth cell into "0", at x = 90, while 1 to 9 sit at 10 * (d - 1).
            Glyph(p, cell, QString::number(d % 10), font, ink);
        }
        if (amounts) {
            QPainterPath comma;
            // A dot centred in the 4-unit cell, with the short slanted stroke below as its tail.
            comma.addEllipse(QPointF(102, 11), 1.25, 1.25);
            p.fillPath(comma, ink);
            p.setPen(QPen(ink, 1.1, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(102.9, 11.4), QPointF(101.6, 13.6));
        }
    }
    CutMasked(bg, layer, picture, mask);
}

// The 7-column board of the combination screen: numbers 1-45 in slots that the screen
// marks with a black bar (the cell less 5 units on every side), then the automatic-pick
// cell and the clear cell in column 6, rows 7 and 8.
QImage DrawNumberBoard(int f) {
    // 119 is seven columns of 17. The numbers fill seven rows of 26 down to 182; the last row gets
    // only 22 of its 26 units, but its slot still fits, ending at 229.
    QImage img = NewImage(119, 230, f);
    QPainter p(&img);
    Begin(p, f);
    p.fillRect(QRectF(0, 0, 119, 230), QColor(247, 251, 255));
    // faint column bands like a betting slip
    for (int c = 0; c < 7; ++c)
        if (c % 2 == 0) p.fillRect(QRectF(17 * c, 0, 17, 182), QColor(236, 245, 255));
    p.setPen(QPen(kMid, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 118, 229));

    // Draws the outline and returns the bare slot. It changes the painter's pen and brush, so
    // callers set theirs again afterwards.
    auto slot = [&](int col, int row, const QColor& edge) {
        QRectF r(17 * col + 5, 26 * row + 5, 7, 16);
        p.setPen(QPen(edge, 0.9));
        p.setBrush(kWhite);
        // The outline is half a unit larger on each side, and with a width of 0.9 its stroke lies
        // wholly outside r. A bar that fills exactly r therefore leaves it visible.
        p.drawRoundedRect(r.adjusted(-0.5, -0.5, 0.5, 0.5), 1.6, 1.6);
        return r;
    };
    for (int n = 1; n <= 45; ++n) {
        // Seven to a row: 45 gets column 2, row 6, which leaves columns 3 to 6 of that row for the
        // caption.
        int col = (n - 1) % 7, row = (n - 1) / 7;
        QRectF r = slot(col, row, QColor(90, 160, 230));
        // the number across the narrow slot, condensed like the print on a betting slip
        QFont font = UiFont(8.6, true);
        QString text = QString::number(n);
        QFontMetricsF fm(font);
        QRectF ink = fm.tightBoundingRect(text);
        // The width of "48" sets one factor for all numbers, so the digits look alike in every
        // slot. A width of 10 would give 0.59, bringing it to 5.9 of the slot's 7 units; min
        // prevents stretching when the font is already narrow.
        const double squeeze = std::min(1.0, 5.9 / fm.tightBoundingRect(QStringLiteral("48")).width());
        QPainterPath path;
        path.addText(QPointF(0, 0), font, text);
        QTransform t;
        // The scale is set after the translation but acts on the points first. The ink's centre is
        // then at x * squeeze, so that is what has to be subtracted; y is not scaled.
        t.translate(r.center().x() - ink.center().x() * squeeze, r.center().y() - ink.center().y());
        t.scale(squeeze, 1.0);
        p.fillPath(t.map(path), kBlue);
    }
    // free space of row 6 and the captions of the two special cells
    Text(p, QRectF(51, 156, 68, 26), QStringLiteral("번호 6개 선택"), UiFont(7.5, true), kSoft);
    p.fillRect(QRectF(4, 182, 111, 0.7), QColor(0, 105, 210, 60));
    QRectF autoSlot = slot(6, 7, QColor(46, 160, 85));
    // The two syllables stand one above the other, each centred by its ink in an 8-unit half of
    // the 16-unit slot.
    Glyph(p, QRectF(autoSlot.x(), autoSlot.y() + 0.5, 7, 8), QStringLiteral("자"), UiFont(5.6, true),
          QColor(46, 160, 85));
    Glyph(p, QRectF(autoSlot.x(), autoSlot.y() + 7.5, 7, 8), QStringLiteral("동"), UiFont(5.6, true),
          QColor(46, 160, 85));
    // Right-aligned to x = 101, just before column 6 starts at 102, so the arrow points at the
    // slot.
    Text(p, QRectF(4, 182, 97, 26), QStringLiteral("자동선택 ›"), UiFont(9, true), QColor(46, 160, 85),
         Qt::AlignRight | Qt::AlignVCenter);
    QRectF clearSlot = slot(6, 8, QColor(220, 80, 80));
    p.setPen(QPen(QColor(220, 80, 80), 1.1, Qt::SolidLine, Qt::RoundCap));
    QPointF cc = clearSlot.center();
    p.drawLine(cc + QPointF(-2, -2), cc + QPointF(2, 2));
    p.drawLine(cc + QPointF(-2, 2), cc + QPointF(2, -2));
    Text(p, QRectF(4, 208, 97, 22), QStringLiteral("모두 지우기 ›"), UiFont(9, true), QColor(220, 80, 80),
         Qt::AlignRight | Qt::AlignVCenter);
    return img;
}

// Plus sign before the bonus ball, 20x20, on a transparent background.
QImage DrawPlus(int f) {
    // Keeps real alpha in place of a mask, so it does not go through CutMasked and is not tied to
    // one background.
    QImage img = NewImage(20, 20, f, QImage::Format_ARGB32);
    QPainter p(&img);
    Begin(p, f);
    p.setPen(QPen(QColor(120, 145, 175), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 10), QPointF(15, 10));
    p.drawLine(QPointF(10, 5), QPointF(10, 15));
    return img;
}

// Draws the whole screen without balls or digits; those come from the masked sheets. pressed is
// handed on with the meaning it has in PaintMain.
QImage DrawMainPicture(int f, int pressed, const MainLayout& layout = kTall) {
    QImage img = NewImage(layout.width, layout.height, f);
    QPainter p(&img);
    Begin(p, f);
    // Compares addresses, not contents: a copy of the landscape layout would be drawn by
    // PaintMain.
    if (&layout == &kWide) PaintMainWide(p, pressed);
    else PaintMain(p, pressed);
    return img;
}

// The pressed pictures are the area's corner of the whole picture drawn pressed, so they
// fit the background exactly.
void AddMainPictures(std::vector<SkinPicture>& out, int f, const MainLayout& layout, const char* const names[6]) {
    // Adds six pictures: names[0] is the screen with nothing pressed and names[k + 1] the piece
    // for area k.
    out.push_back({QString::fromLatin1(names[0]), DrawMainPicture(f, -1, layout)});
    for (int k = 0; k < 5; ++k) {
        // The whole screen is painted again for each k, so background, shadow and neighbouring
        // rows are in the piece exactly as they appear around it.
        QImage whole = DrawMainPicture(f, k, layout);
        // The piece starts at the area's upper left corner but takes its size from layout.pressed,
        // which has to cover everything that changes when pressed. Units become pixels by f, so
        // 153 starts at pixel 306 for f = 2.
        const MainHitArea& a = layout.areas[k];
        out.push_back({QString::fromLatin1(names[k + 1]),
                       whole.copy(a.left * f, a.top * f, layout.pressed[k].width * f, layout.pressed[k].height * f)});
    }
}

}  // namespace

// The order is part of the contract: 0 to 5 portrait, 6 to 11 the three sheets, 12 the board, 13
// the plus sign, 14 to 19 landscape. The number in each name is the position plus one.
std::vector<SkinPicture> DrawSkinPictures(int f) {
    std::vector<SkinPicture> out;
    const char* const tallNames[6] = {"01_main", "02_menu_lu", "03_menu_lv", "04_menu_ls", "05_menu_lc", "06_menu_lm"};
    AddMainPictures(out, f, kTall, tallNames);
    QImage ball, ballMask, rn, rnMask, an, anMask;
    DrawBallSheet(f, &ball, &ballMask);
    DrawDigitSheet(f, false, &rn, &rnMask);
    DrawDigitSheet(f, true, &an, &anMask);
    // Each sheet is followed directly by its mask; ComposeMainPreview finds a digit sheet's mask
    // at sheet + 1.
    out.push_back({QStringLiteral("07_ball"), ball});
    out.push_back({QStringLiteral("08_mkball"), ballMask});
    out.push_back({QStringLiteral("09_rn"), rn});
    out.push_back({QStringLiteral("10_mkrn"), rnMask});
    out.push_back({QStringLiteral("11_an"), an});
    out.push_back({QStringLiteral("12_mkan"), anMask});
    out.push_back({QStringLiteral("13_ns"), DrawNumberBoard(f)});
    out.push_back({QStringLiteral("14_plus"), DrawPlus(f)});
    const char* const wideNames[6] = {"15_main_w",    "16_menu_lu_w", "17_menu_lv_w",
                                      "18_menu_ls_w", "19_menu_lc_w", "20_menu_lm_w"};
    AddMainPictures(out, f, kWide, wideNames);
    return out;
}

namespace {

// An arrow pointing left (-1) or right (+1) in a w x h picture: a white triangle with a
// darker outline, on a transparent ground. Drawn in pixels, not in screen units.
QImage DrawDetailsArrow(int direction, int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The margins leave room for the outline, which is centred on the path: at 18 pixels wide the
    // pen is 2 and the side margin 3.96.
    const double mx = w * 0.22, my = h * 0.2;
    QPainterPath path;
    // Only the sign counts. Both branches are mirror images, with the tip at half height.
    if (direction < 0) {
        path.moveTo(w - mx, my);
        path.lineTo(mx, h / 2.0);
        path.lineTo(w - mx, h - my);
    } else {
        path.moveTo(mx, my);
        path.lineTo(w - mx, h / 2.0);
        path.lineTo(mx, h - my);
    }
    path.closeSubpath();
    p.setPen(QPen(QColor(0, 70, 150), w / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(path);
    return img;
}

// A month button's picture, kind 0 previous, 1 today, 2 next, for a button of `size`
// pixels; drawn in 20 x 20 units.
QImage DrawManagerIcon(int kind, int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Dividing by 20.0 keeps the fraction for sizes that are no multiple of 20; 40 pixels give a
    // scale of 2.
    p.scale(size / 20.0, size / 20.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    if (kind == 1) {
        // a small day sheet with a dot for today
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(4, 4.5, 12, 11.5), 1.5, 1.5);
        p.setBrush(QColor(255, 114, 114));
        p.drawRect(QRectF(4, 4.5, 12, 3));
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(10, 12), 2.2, 2.2);
    } else {
        QPainterPath arrow;
        // dir mirrors the triangle about x = 10: for -1 the tip is at 5.5 and the base at 13.5. A
        // kind other than 0 and 1 comes out as the right-pointing arrow.
        const double dir = kind == 0 ? -1 : 1;
        arrow.moveTo(10 + 4.5 * dir, 10);
        arrow.lineTo(10 - 3.5 * dir, 4.5);
        arrow.lineTo(10 - 3.5 * dir, 15.5);
        arrow.closeSubpath();
        p.drawPath(arrow);
    }
    return img;
}

// No length is passed, so the name must end with a zero character.
QString FileName(const char16_t* name) { return QString::fromUtf16(name); }

}  // namespace

// Takes no factor: each picture is painted twice, the second time at double the pixel size (18 x
// 24 and 36 x 48), so the large one is drawn anew and not enlarged.
std::vector<SkinPicture> DrawButtonPictures() {
    return {
        {FileName(kDetailsPrevQvgaPicture), DrawDetailsArrow(-1, 18, 24)},
        {FileName(kDetailsPrevVgaPicture), DrawDetailsArrow(-1, 36, 48)},
        {FileName(kDetailsNextQvgaPicture), DrawDetailsArrow(1, 18, 24)},
        {FileName(kDetailsNextVgaPicture), DrawDetailsArrow(1, 36, 48)},
        {FileName(kManagerPrevQvgaPicture), DrawManagerIcon(0, 20)},
        {FileName(kManagerPrevVgaPicture), DrawManagerIcon(0, 40)},
        {FileName(kManagerTodayQvgaPicture), DrawManagerIcon(1, 20)},
        {FileName(kManagerTodayVgaPicture), DrawManagerIcon(1, 40)},
        {FileName(kManagerNextQvgaPicture), DrawManagerIcon(2, 20)},
        {FileName(kManagerNextVgaPicture), DrawManagerIcon(2, 40)},
    };
}

namespace {
// AND with the mask blackens the shape's place and leaves the rest, then OR puts the picture into
// the black. The other order would leave a black hole in place of the shape. src and at are in
// pixels.
void Masked(QPainter& p, const QImage& pic, const QImage& mask, QRect src, QPoint at) {
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(at, mask, src);
    p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    p.drawImage(at, pic, src);
    // Back to normal painting, or the next plain drawImage would be combined with the screen by
    // OR.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}
}  // namespace

// Puts sample numbers on the portrait screen the way masked sheets are meant to be used. pics must
// be the list from DrawSkinPictures made with the same f, since positions and pixel offsets are
// taken for granted.
QImage ComposeMainPreview(const std::vector<SkinPicture>& pics, int f) {
    QImage screen(240 * f, 260 * f, QImage::Format_RGB32);
    QPainter p(&screen);
    p.drawImage(0, 0, pics[0].image);
    auto ball = [&](int n, int x, int y) {
        // Same cell formula as in DrawBallSheet, in pixels: ball 23 is cut from (60 * f, 60 * f).
        // x and y are the upper left corner of the cell, not the ball's centre.
        QRect src(((n - 1) % 10) * 30 * f, ((n - 1) / 10) * 30 * f, 30 * f, 30 * f);
        Masked(p, pics[6].image, pics[7].image, src, QPoint(x * f, y * f));
    };
    const int win[7] = {1, 10, 19, 20, 24, 40, 23};
    // The sixth ball ends at 184 and the bonus ball starts at 204, which leaves the 20 units where
    // PaintMain has drawn the plus sign.
    for (int i = 0; i < 6; ++i) ball(win[i], 4 + 30 * i, 38);
    ball(win[6], 204, 38);
    const int lucky[6] = {3, 14, 27, 33, 41, 45};
    for (int i = 0; i < 6; ++i) ball(lucky[i], 4 + 30 * i, 225);
    // Places one character by its right edge and returns its left edge, so a number can be set
    // from its last character backwards.
    auto digit = [&](int sheet, QChar ch, int right, int y) {
        int w = ch == ',' ? 4 : 10;
        // "7" is cut from x = 60, "0" from 90 and the comma from 100. Only the amounts sheet (10)
        // reaches that far, so a comma must not be asked of sheet 8.
        int sx = ch == ',' ? 100 : (ch == '0' ? 90 : 10 * (ch.digitValue() - 1));
        Masked(p, pics[sheet].image, pics[sheet + 1].image, QRect(sx * f, 0, w * f, 14 * f),
               QPoint((right - w) * f, y * f));
        return right - w;
    };
    QString round = QStringLiteral("359");
    // The round number runs from the left instead: its digits end at 22, 32 and 42, and a fourth
    // would end at 52.
    for (int i = 0; i < round.size(); ++i) digit(8, round[i], 12 + 10 * (i + 1), 6);
    const char* amounts[3] = {"1,286,712,600", "46,368,022", "1,036,001"};
    for (int k = 0; k < 3; ++k) {
        QString s = QString::fromLatin1(amounts[k]);
        int right = 125;
        // Runs backwards so that the amounts line up on the right. "1,286,712,600" takes ten
        // digits and three commas, 112 units, and so begins at x = 13, still inside the card.
        for (int i = s.size() - 1; i >= 0; --i) right = digit(10, s[i], right, 95 + 38 * k);
    }
    // Position 4 is the pressed piece of area 3, the menu row that starts at y = 132. It goes on
    // last, and any offset against the background would show at its edges.
    p.drawImage(QPoint(153 * f, 132 * f), pics[4].image);
    return screen;
}
