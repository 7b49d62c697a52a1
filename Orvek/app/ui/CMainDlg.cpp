#include "app/ui/CMainDlg.h"

#include <QDate>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "app/Globals.h"
#include "app/ui/CVersionInfoDlg.h"
#include "app/ui/MessageBox.h"
#include "app/ui/Skins.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"

using namespace platform::ui;

namespace {

const bool kMainMenu = RegisterMenuResource(
    IDR_MAIN_MENU, {Popup(u"파일", {Item(u"종료", ID_FILE_EXIT)}),
                    Popup(u"도구", {Popup(u"설정", {Item(u"기본설정", ID_TOOLS_SETTINGS),
                                                    Item(u"검증필터설정", ID_TOOLS_FILTER_SETTINGS)}),
                                    Item(u"Orvek 정보", ID_TOOLS_ABOUT)})});

QPixmap DrawProgramIcon() {
    const int size = 32 * Factor();
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    QLinearGradient face(0, 0, 0, 32);
    face.setColorAt(0, QColor(30, 136, 235));
    face.setColorAt(1, QColor(0, 92, 190));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 7, 7);
    const struct {
        double x, y;
        QColor c;
    } balls[3] = {{11, 12, QColor(251, 196, 0)}, {21, 12, QColor(255, 114, 114)}, {16, 21, QColor(105, 200, 242)}};
    for (const auto& b : balls) {
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(b.x, b.y), 5.6, 5.6);
        QRadialGradient g(QPointF(b.x - 1.5, b.y - 1.8), 6.5);
        g.setColorAt(0, b.c.lighter(140));
        g.setColorAt(1, b.c);
        p.setBrush(g);
        p.drawEllipse(QPointF(b.x, b.y), 4.6, 4.6);
    }
    return QPixmap::fromImage(img);
}

}  // namespace

void RegisterProgramIcon() {
    if (LoadIconResource(IDI_PROGRAM).isNull()) RegisterIconResource(IDI_PROGRAM, DrawProgramIcon);
}

CMainDlg::CMainDlg(QWidget* parent) : CKRC_ColorDialog(IDD_MAIN, parent) {
    const int f = Factor();
    for (int i = 0; i < kMainAreaCount; ++i) m_hitAreas[i] = ScaledHitArea(i, f);
    m_data.lucky.fill(0);
    RegisterProgramIcon();
    SetCaption(u"Orvek");
}

CMainDlg::~CMainDlg() = default;

BOOL CMainDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    setWindowIcon(QIcon(LoadIconResource(IDI_PROGRAM)));
    RefreshMainScreen();
    if (!CreateMenuBar(IDR_MAIN_MENU)) ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_MAIN_MENU);
    return TRUE;
}

bool CMainDlg::RefreshMainScreen() { return ::RefreshMainScreen(&m_data); }

QImage CMainDlg::RenderPicture() const {
    const int f = Factor();
    QImage canvas(240 * f, 260 * f, QImage::Format_RGB32);
    canvas.fill(ToQColor(m_settings.backColor));
    QPainter p(&canvas);
    DrawSkinBlits(p, BuildMainScreenBlits(m_data, m_pressedArea, f));
    return canvas;
}

void CMainDlg::OnPaint(QPainter& painter) {
    CKRC_ColorDialog::OnPaint(painter);
    // Put together off screen: the mask technique needs raster operations on an image.
    painter.drawImage(0, 0, RenderPicture());
}

void CMainDlg::InvalidateArea(int area) {
    if (area < 0 || area >= kMainAreaCount) return;
    const MainHitArea& a = m_hitAreas[area];
    update(QRect(a.left, a.top, a.right - a.left + 1, a.bottom - a.top + 1));
}

void CMainDlg::OnLButtonDown(const QPoint& point) {
    m_pressedArea = MainHitTest(point.x(), point.y(), Factor());
    InvalidateArea(m_pressedArea);
    CKRC_ColorDialog::OnLButtonDown(point);
}

void CMainDlg::OnLButtonUp(const QPoint& point) {
    InvalidateArea(m_pressedArea);
    // Only where the pen is lifted counts.
    m_pressedArea = MainHitTest(point.x(), point.y(), Factor());
    const int area = m_pressedArea;
    if (area >= 0) OnAreaAction(area);
    m_pressedArea = -1;
    update();
}

void CMainDlg::OnAreaAction(int area) {
    // The screens behind the areas open from here as they become available; until then a
    // tap opens nothing.
    if (area == 0) {
        // after the update screen: the newest round and the lucky number may have changed
        RefreshMainScreen();
        update();
    }
}

void CMainDlg::ShowLaterMessage() {
    ShowMessageBox(u"설정 화면은 아직 준비 중입니다.", MessageBoxNotice);
}

void CMainDlg::OnCommand(UINT id, Notify code) {
    switch (id) {
    case ID_FILE_EXIT:
        EndDialog(IDOK);
        return;
    case ID_TOOLS_SETTINGS:
    case ID_TOOLS_FILTER_SETTINGS:
        ShowLaterMessage();
        return;
    case ID_TOOLS_ABOUT: {
        CVersionInfoDlg about(this);
        about.DoModal();
        return;
    }
    default:
        CKRC_ColorDialog::OnCommand(id, code);
    }
}
