#include "app/ui/CMainDlg.h"

#include <QDate>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTimer>
#include <utility>

#include "KRCBL.h"
#include "app/ui/COptionSheet.h"
#include "app/ui/COptionVerifyFilterRangeDlg.h"
#include "app/ui/CVersionInfoDlg.h"
#include "app/ui/MessageBox.h"
#include "app/ui/ProgramIcon.h"
#include "app/ui/Skins.h"
#include "base/Globals.h"
#include "combination/ui/CCombinationLottoNumberDlg.h"
#include "platform/Clock.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"
#include "saved/ui/CLottoInfoManagerDlg.h"
#include "statistics/ui/CViewStatisticsSheet.h"
#include "update/ui/CUpdateDlg.h"
#include "update/ui/CViewLottoInfoDlg.h"

using namespace platform::ui;

namespace {

const bool kMainMenu = RegisterMenuResource(
    IDR_MAIN_MENU,
    {Popup(u"파일", {Item(u"종료", ID_FILE_EXIT)}),
     Popup(u"도구",
           {Popup(u"설정", {Item(u"기본설정", ID_TOOLS_SETTINGS), Item(u"검증필터설정", ID_TOOLS_FILTER_SETTINGS)}),
            Item(u"Orvek 정보", ID_TOOLS_ABOUT)})});

QPixmap DrawProgramIcon() { return QPixmap::fromImage(PaintProgramIcon(32 * Factor())); }

}  // namespace

void RegisterProgramIcon() {
    // Once per process; asking the table whether it is there would paint the icon.
    static const bool done = [] {
        RegisterIconResource(IDI_PROGRAM, DrawProgramIcon);
        return true;
    }();
    (void)done;
}

CMainDlg::CMainDlg(QWidget* parent) : CKRC_ColorDialog(IDD_MAIN, parent) {
    ChooseLayout();
    m_data.lucky.fill(0);
    RegisterProgramIcon();
    SetCaption(u"Orvek");
}

CMainDlg::~CMainDlg() = default;

void CMainDlg::ChooseLayout() {
    m_layout = &MainLayoutFor(KB_IsPortrait() != 0);
    const int f = Factor();
    for (int i = 0; i < kMainAreaCount; ++i) m_hitAreas[i] = ScaledHitArea(i, f, *m_layout);
}

void CMainDlg::OnSize(int, int) {
    const MainLayout* before = m_layout;
    ChooseLayout();
    if (m_layout != before) m_pressedArea = -1;
    InvalidatePicture();
    update();
}

int CMainDlg::PictureLeft() const { return MainPictureLeft(GetClientRect().width(), Factor(), *m_layout); }

QRect CMainDlg::AreaRect(int area) const {
    const MainHitArea& a = m_hitAreas[area];
    return QRect(PictureLeft() + a.left, a.top, a.right - a.left, a.bottom - a.top);
}

BOOL CMainDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    setWindowIcon(QIcon(LoadIconResource(IDI_PROGRAM)));
    if (!m_starting) RefreshMainScreen();
    setProperty("takesTaps", !m_starting);
    if (!CreateMenuBar(IDR_MAIN_MENU)) ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_MAIN_MENU);
    return TRUE;
}

bool CMainDlg::RefreshMainScreen() {
    InvalidatePicture();
    return ::RefreshMainScreen(&m_data);
}

void CMainDlg::SetStarting(bool starting) {
    m_starting = starting;
    setProperty("takesTaps", !starting);
}

void CMainDlg::FinishStartup() {
    RefreshMainScreen();
    SetStarting(false);
    update();
}

void CMainDlg::OnCancel() {
    if (m_starting) return;  // the start-up steps end the window themselves
    CKRC_ColorDialog::OnCancel();
}

void CMainDlg::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        if (!m_starting && ShowMessageBox(kAskQuit, MessageBoxQuestion) == kMessageBoxConfirmed) OnCancel();
        return;
    }
    CKRC_ColorDialog::keyPressEvent(e);
}

void CMainDlg::InvalidatePicture() {
    m_rest = QImage();
    m_picture = QImage();
}

QImage CMainDlg::RenderRest() const {
    const int f = Factor();
    QImage canvas(m_layout->width * f, m_layout->height * f, QImage::Format_RGB32);
    canvas.fill(ToQColor(m_settings.backColor));
    QPainter p(&canvas);
    // While starting: the background alone, without round, balls or amounts.
    std::vector<SkinBlit> blits = BuildMainScreenBlits(m_data, -1, f, *m_layout);
    if (m_starting && !blits.empty()) blits.resize(1);
    DrawSkinBlits(p, blits);
    return canvas;
}

const QImage& CMainDlg::RestPicture() const {
    if (m_rest.isNull()) {
        // Kept at three bytes a pixel, the same pixels in three quarters of the room;
        // converted band by band, here and wherever it is drawn, so that the image
        // library starts no thread pool for it (see DrawInBands).
        m_rest = ConvertedInBands(RenderRest(), QImage::Format_RGB888);
        // Put together, the home screen needs none of the pictures it was made of: they
        // take their room again only when a screen draws them. While starting they are
        // kept for the full picture that follows at once.
        if (!m_starting) ReleaseSkinImages();
    }
    return m_rest;
}

QImage CMainDlg::RenderPicture() const {
    QImage canvas = ConvertedInBands(RestPicture(), QImage::Format_RGB32);
    if (m_starting || m_pressedArea < 0) return canvas;
    // The pressed area's image is drawn last, over the picture at rest.
    const std::vector<SkinBlit> rest = BuildMainScreenBlits(m_data, -1, Factor(), *m_layout);
    const std::vector<SkinBlit> all = BuildMainScreenBlits(m_data, m_pressedArea, Factor(), *m_layout);
    QPainter p(&canvas);
    DrawSkinBlits(p, std::vector<SkinBlit>(all.begin() + static_cast<std::ptrdiff_t>(rest.size()), all.end()));
    return canvas;
}

void CMainDlg::OnPaint(QPainter& painter) {
    CKRC_ColorDialog::OnPaint(painter);
    // Put together off screen once (the mask technique needs raster operations on an
    // image), then only copied until the data or the pressed area change.
    // At rest the kept picture itself; with an area pressed a full copy, only while the
    // pen is down.
    const bool pressed = !m_starting && m_pressedArea >= 0;
    if (pressed && m_picture.isNull()) m_picture = RenderPicture();
    if (!pressed) m_picture = QImage();
    const QImage& picture = pressed ? m_picture : RestPicture();
    const int left = PictureLeft();
    DrawInBands(painter, QPoint(left, 0), picture);
    // A wider screen than the picture: its outer columns carried on to the edges, so the
    // header band and the page run across the whole width.
    const int right = left + picture.width();
    const int h = picture.height();
    auto column = [&](int x) { return picture.copy(x, 0, 1, h).convertToFormat(QImage::Format_RGB32); };
    if (left > 0) painter.drawImage(QRect(0, 0, left, h), column(0));
    if (right < width()) painter.drawImage(QRect(right, 0, width() - right, h), column(picture.width() - 1));
    if (m_afterFirstPaint) QTimer::singleShot(0, this, std::exchange(m_afterFirstPaint, nullptr));
}

void CMainDlg::InvalidateArea(int area) {
    if (area < 0 || area >= kMainAreaCount) return;
    m_picture = QImage();
    update(AreaRect(area).adjusted(0, 0, 1, 1));
}

void CMainDlg::OnLButtonDown(const QPoint& point) {
    if (m_starting) return;
    m_pressedArea = MainHitTest(point.x() - PictureLeft(), point.y(), Factor(), *m_layout);
    InvalidateArea(m_pressedArea);
    CKRC_ColorDialog::OnLButtonDown(point);
}

void CMainDlg::OnLButtonUp(const QPoint& point) {
    if (m_starting) return;
    InvalidateArea(m_pressedArea);
    // Only where the pen is lifted counts.
    m_pressedArea = MainHitTest(point.x() - PictureLeft(), point.y(), Factor(), *m_layout);
    const int area = m_pressedArea;
    if (area >= 0) {
        OnAreaAction(area);
        // The screen it opened has closed: the pictures it drew are of no use here.
        ReleaseSkinImages();
    }
    m_pressedArea = -1;
    // What the action changed was refreshed by it; the picture at rest stays.
    m_picture = QImage();
    update();
}

void CMainDlg::OnAreaAction(int area) {
    // The screens behind the areas open from here as they become available; until then a
    // tap opens nothing.
    if (area == 0) {
        CUpdateDlg updateDlg(this);
        updateDlg.DoModal();
        // after the update screen: the newest round and the lucky number may have changed
        RefreshMainScreen();
        update();
    }
    if (area == 1) {
        CViewLottoInfoDlg details(this);
        details.DoModal();
    }
    if (area == 2) OpenStatisticsSheet(this);
    if (area == 3) {
        SYSTEMTIME now{};
        platform::GetLocalTime(&now);
        RunCombinationScreen(CalendarDate::FromSystemTime(now), this);
    }
    if (area == 4) ShowSavedNumbersManager();
}

void CMainDlg::OnCommand(UINT id, Notify code) {
    if (m_starting) return;
    switch (id) {
    case ID_FILE_EXIT: EndDialog(IDOK); return;
    case ID_TOOLS_SETTINGS: RunOptionSheet(this); return;
    case ID_TOOLS_FILTER_SETTINGS: {
        COptionVerifyFilterRangeDlg ranges(this);
        ranges.DoModal();
        return;
    }
    case ID_TOOLS_ABOUT: {
        CVersionInfoDlg about(this);
        about.DoModal();
        return;
    }
    default: CKRC_ColorDialog::OnCommand(id, code);
    }
}
