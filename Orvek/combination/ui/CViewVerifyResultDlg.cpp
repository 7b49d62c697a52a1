/*
 * Displays verified sets as balls with the result of each filter in a list, and saves them on
 * request. SetCount() chooses the mode: above one, m_sets is drawn as rows and m_current says
 * whose results fill the list; otherwise m_set and m_results are used. The dialog keeps only
 * pointers to these, so the caller's data must outlive it. The list is filled through FillResults,
 * while the balls are drawn afresh from the sets at each paint.
 */
#include "combination/ui/CViewVerifyResultDlg.h"

#include <QPainter>

#include "app/ui/MessageBox.h"
#include "app/ui/Skins.h"
#include "base/Globals.h"
#include "combination/VerifiedSetSaver.h"
#include "combination/ui/CCombinationLottoNumberDlg.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"
#include "saved/ui/CDetailViewUserNumberDlg.h"

using namespace platform::ui;

namespace {

const bool kResultMenu = RegisterMenuResource(
    IDR_VERIFY_RESULT_MENU, {Item(u"닫기", ID_VERIFY_RESULT_CLOSE), Item(u"번호저장", ID_VERIFY_RESULT_SAVE)});

}  // namespace

CViewVerifyResultDlg::CViewVerifyResultDlg(QWidget* parent) : CKRC_ColorDialog(IDD_VERIFY_RESULT, parent) {
    ColorDialogSettings s = BlueScreenSettings(u"");
    // The screen paints its own title band (the frame's carries no text).
    s.decoration = 0;
    SetColorSettings(s);
    for (int i = 0; i < kVerifyFilterCount; ++i) m_filterNames[i] = kVerifyFilterNames[i];
}

CViewVerifyResultDlg::~CViewVerifyResultDlg() = default;

void CViewVerifyResultDlg::OnSize(int cx, int cy) {
    const int f = Factor();
    // below the title band and the row of balls, or below the rows of several sets
    const int listTop = SetCount() > 1 ? SetRowRect(SetCount() - 1).bottom() + 1 + 4 * f : 59 * f;
    MoveDlgItem(IDC_VERIFY_RESULT_LIST, QRect(5 * f, listTop, cx - 10 * f, cy - listTop - 5 * f));
}

BOOL CViewVerifyResultDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    // A saver left from an earlier run was built for that run's sets and day, so each run starts
    // without one.
    m_saver.reset();
    m_current = 0;
    m_list = CreateControl<CKRC_ColorListCtrl>(IDC_VERIFY_RESULT_LIST, QRect());
    OnSize(GetClientRect().width(), GetClientRect().height());
    kit::SetUpBlueList(m_list, kListExFullRowSelect | kListExGridLines, {{u"검증옵션", 0.6}, {u"검증결과", 0.4}});
    FillResults(SetCount() > 1 ? &(*m_setResults)[0] : m_results);
    if (!CreateMenuBar(IDR_VERIFY_RESULT_MENU))
        ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_VERIFY_RESULT_MENU);
    return TRUE;
}

// Null results leave the list empty. The row count is the smaller of the results' size and the
// filter count, which keeps the row index inside both m_filterNames and the results.
void CViewVerifyResultDlg::FillResults(const NumberArray* results) {
    m_list->DeleteAllItems();
    if (!results) return;
    const int count = static_cast<int>(std::min<std::size_t>(results->size(), kVerifyFilterCount));
    m_list->AppendItems(
        count,
        [&](int row, int column) -> std::u16string_view {
            return column == 0 ? std::u16string_view(m_filterNames[row])
                               : std::u16string_view(VerifyResultText((*results)[static_cast<std::size_t>(row)]));
        },
        {});
}

// With f = 1 and a client 240 wide, a row is 132 wide and starts at (240 - 132) / 2 = 54; the tops
// are 25, 49, 73 and so on. Layout, painting and tapping all take the rows from here, so they stay
// in step.
QRect CViewVerifyResultDlg::SetRowRect(int row) const {
    // Rows of six smaller balls, centred, as many as fit above a list of at least a few rows.
    const int f = Factor();
    const int ball = 22 * f;
    const int width = ball * 6;
    return QRect((GetClientRect().width() - width) / 2, 25 * f + row * (ball + 2 * f), width, ball);
}

// Balls are drawn at their full size of 30 and scaled only if the row asks for another size. A
// small row of 132 x 22 against a strip of 180 x 30 is the same 0.73 both ways, so ignoring the
// aspect ratio does not distort the balls.
void CViewVerifyResultDlg::PaintBalls(QPainter& painter, const NumberArray& set, const QRect& row) {
    const int f = Factor();
    // The masks need raster operations: the row of balls is put together off screen.
    QImage strip(QSize(30 * f * 6, 30 * f), QImage::Format_RGB32);
    strip.fill(ToQColor(m_settings.backColor));
    {
        // The inner block ends this painter before the strip is read as an image.
        QPainter p(&strip);
        // At most six balls fit the strip; a shorter set leaves the background colour on the
        // right.
        for (std::size_t i = 0; i < set.size() && i < 6; ++i)
            DrawSkinBall(p, set[i], QPoint(static_cast<int>(30 * f * i), 0));
    }
    if (row.size() == strip.size()) painter.drawImage(row.topLeft(), strip);
    else painter.drawImage(row, strip.scaled(row.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void CViewVerifyResultDlg::OnLButtonDown(const QPoint& point) {
    for (int i = 0; i < SetCount(); ++i) {
        // The row is widened by 4 * f on both sides to make it easier to hit. The gaps between
        // rows belong to no set, so a tap there goes on to the base class.
        if (!SetRowRect(i).adjusted(-4 * Factor(), 0, 4 * Factor(), 0).contains(point)) continue;
        // A tap on the row already shown is used up without refilling the list, which would
        // rebuild it for nothing.
        if (i != m_current) {
            m_current = i;
            FillResults(&(*m_setResults)[i]);
            update();
        }
        return;
    }
    CKRC_ColorDialog::OnLButtonDown(point);
}

void CViewVerifyResultDlg::OnPaint(QPainter& painter) {
    CKRC_ColorDialog::OnPaint(painter);
    const int f = Factor();
    const QRect client = GetClientRect();
    kit::PaintTitleBand(painter, client, m_nTitleHeight, m_settings.gradient != FALSE, m_settings.titleColor,
                        m_settings.titleTextColor, m_settings.titleBkMode, m_settings.titleMargin,
                        m_settings.titleFormat, u"번호검증 결과", font());
    if (SetCount() > 1) {
        for (int i = 0; i < SetCount(); ++i) {
            const QRect row = SetRowRect(i);
            PaintBalls(painter, (*m_sets)[i], row);
            if (i == m_current) {
                // The set whose results the list shows.
                painter.save();
                painter.setPen(QPen(ToQColor(m_settings.titleColor), f));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(row.adjusted(-3 * f, -1, 3 * f - 1, 0));
                painter.restore();
            }
        }
        return;
    }
    // Without a set only the title band is painted.
    if (!m_set) return;
    PaintBalls(painter, *m_set, QRect(30 * f, 25 * f, 30 * f * 6, 30 * f));
}

void CViewVerifyResultDlg::OnCommand(UINT id, Notify code) {
    switch (id) {
    case ID_VERIFY_RESULT_CLOSE: EndDialog(IDOK); return;
    case ID_VERIFY_RESULT_SAVE: SaveSet(); return;
    default: CKRC_ColorDialog::OnCommand(id, code);
    }
}

// The saver is built at the first save, from the same mode the screen shows. When SaveVerifiedSets
// returns 0 the screen stays open and keeps the saver, so the next tap continues with the same
// object.
void CViewVerifyResultDlg::SaveSet() {
    if (!m_saver)
        m_saver = SetCount() > 1 ? std::make_unique<VerifiedSetSaver>(m_sets, m_setResults, m_day)
                                 : std::make_unique<VerifiedSetSaver>(m_set, m_results, m_day);
    if (const int end = SaveVerifiedSets(*m_saver, m_day)) EndDialog(end);
}

// A failed save returns before the question is asked. After a successful one the day's list opens
// only if the user agrees, since && skips ShowSavedDayList otherwise. Declining, or leaving the
// list with any other code, gives IDOK; IDREGISTERNUMBER is passed up so that the opener can react
// to it.
int SaveVerifiedSets(VerifiedSetSaver& saver, const CalendarDate& day) {
    if (!saver.Save()) {
        ShowMessageBox(saver.FailureMessage(), MessageBoxNotice);
        return 0;
    }
    if (ShowMessageBox(kAskViewSaved, MessageBoxQuestion) == kMessageBoxConfirmed &&
        ShowSavedDayList(day) == IDREGISTERNUMBER)
        return IDREGISTERNUMBER;
    return IDOK;
}
