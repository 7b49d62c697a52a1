/*
 * Shows the about box, partly with controls and partly by direct painting. The constructor sets
 * the colours and registers the program icon, OnInitDialog then creates the icon control and the
 * menu bar, and OnPaint draws the fading band and the texts on each repaint. The close command
 * ends the dialog.
 */
#include "app/ui/CVersionInfoDlg.h"

#include <QPainter>

#include "KRCBL.h"
#include "app/ui/CMainDlg.h"
#include "base/Globals.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

// The header's extern declarations give these constants external linkage; without them, a const at
// namespace scope would be private to this source file.
const char16_t* const kAboutMakerLine = u"Kestrun Orvek 개발팀 · 2009-2026";
const char16_t* const kAboutThanksLine = u"함께해 주신 모든 분께 감사드립니다.";
const char16_t* const kAboutContactLines[3] = {u"버그 및 문의사항", u"  https://orvek.example.org",
                                               u"  orvek@example.org"};

namespace {
// Registered during static initialisation, so the menu is known by its id before a dialog asks for
// it.
const bool kAboutMenu = RegisterMenuResource(IDR_VERSIONINFO_MENU, {Item(u"닫기", ID_VERSIONINFO_CLOSE)});

QFont PointFont(const QFont& base, int points, bool bold) {
    QFont font = FontWithHeight(base, PointsToPixels(points));
    font.setBold(bold);
    return font;
}
}  // namespace

// The current settings are fetched first so that the fields not set here keep their values.
// Decoration is 0 because OnPaint draws its own band.
CVersionInfoDlg::CVersionInfoDlg(QWidget* parent) : CKRC_ColorDialog(IDD_VERSIONINFO, parent) {
    ColorDialogSettings s;
    GetColorSettings(s);
    s.decoration = 0;
    s.backColor = kit::kLightBackground;
    s.staticColors = kit::BlueTextOn(1, kit::kLightBackground);
    SetColorSettings(s);
    SetCaption(u"Orvek");
    RegisterProgramIcon();
}

BOOL CVersionInfoDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    CreateControl<IconStatic>(IDC_VERSIONINFO_ICON, ScaleRect(5, 15, 32, 32), IDI_PROGRAM);
    // A missing menu bar is only logged; the box still opens.
    if (!CreateMenuBar(IDR_VERSIONINFO_MENU))
        ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_VERSIONINFO_MENU);
    return TRUE;
}

// The base class paints first, so the band and texts land on top. Strip k = 0 lies at 23 units and
// k = 23 at 0, together filling the top 24 units.
void CVersionInfoDlg::OnPaint(QPainter& painter) {
    CKRC_ColorDialog::OnPaint(painter);
    const int f = Factor();
    const int width = ScreenSize().width();
    // The band: one-unit strips upward from y = 24, each a little lighter than the last.
    for (int k = 0; k < 24; ++k)
        painter.fillRect(QRect(0, (23 - k) * f, width, f), ToQColor(KB_GetFadedColor(k, kit::kLightBackground)));

    painter.setPen(ToQColor(kit::kBlue));
    // The version line overlaps the band, which must show through behind the letters.
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFont base = font();
    painter.setFont(PointFont(base, 11, true));
    // The second point is the bottom right corner, not a size. Text starts at 45 units, clear of
    // the icon, which ends at 37.
    painter.drawText(QRect(QPoint(45 * f, 10 * f), QPoint(width, 25 * f)), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Orvek Ver 1.0.1.0"));
    painter.setFont(PointFont(base, 7, false));
    painter.drawText(QRect(QPoint(45 * f, 30 * f), QPoint(width, 60 * f)),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     Q(kAboutMakerLine) + QLatin1Char('\n') + Q(kAboutThanksLine));
    painter.setFont(PointFont(base, 8, true));
    painter.drawText(QRect(QPoint(5 * f, 70 * f), QPoint(width, 115 * f)), Qt::AlignLeft | Qt::AlignTop,
                     Q(kAboutContactLines[0]) + QLatin1Char('\n') + Q(kAboutContactLines[1]) + QLatin1Char('\n') +
                         Q(kAboutContactLines[2]));
}

void CVersionInfoDlg::OnCommand(UINT id, Notify code) {
    if (id == ID_VERSIONINFO_CLOSE) {
        EndDialog(IDOK);
        return;
    }
    CKRC_ColorDialog::OnCommand(id, code);
}
