/*
 * Shows the numbers 1 to 45 as a grid, turns pen taps and holds into changes of the pool and the
 * keys in m_picks, and builds a wheel from them. Painting and hit testing both take their cells
 * from NumberCell, so they cannot drift apart. A press only records the number and starts a timer;
 * the pen-up or the timer, whichever comes first, decides between tap and hold. Build checks the
 * picks and the guarantee, runs the job behind the modal progress pop-up, and gives the outcome to
 * the modal result screen.
 */
#include "combination/ui/CWheelDlg.h"

#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "app/ui/MessageBox.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "combination/CombinationBoard.h"
#include "combination/CombinationSettings.h"
#include "combination/FilterPower.h"
#include "combination/ui/CWheelProcDlg.h"
#include "combination/ui/CWheelResultDlg.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"
#include "store/DrawFiles.h"

using namespace platform::ui;

namespace {

constexpr UINT ID_WHEEL_FILTERS = 32944;

// Registered during static initialisation, so the resource exists before OnInitDialog asks for the
// menu by its ID.
const bool kWheelMenu = RegisterMenuResource(
    IDR_WHEEL_MENU, {Item(u"닫기", ID_WHEEL_CLOSE),
                     Popup(u"편집", {Item(u"전체 번호", ID_WHEEL_ALL), Item(u"모두 지우기", ID_WHEEL_CLEAR), Separator(),
                                     Item(u"검증필터 적용", ID_WHEEL_FILTERS)}),
                     Item(u"휠만들기", ID_WHEEL_BUILD)});

// 0 leaves the request's own default effort in place; Build copies only a value above 0.
double g_testEffort = 0;

constexpr int kColumns = 9;
constexpr int kRows = 5;

}  // namespace

std::u16string WheelPoolLine(const WheelPicks& picks) {
    std::u16string line = u"번호풀 " + DecimalText(NumberCount(picks.pool)) + u"개";
    if (picks.keys) line += u" · 고정수 " + DecimalText(NumberCount(picks.keys)) + u"개";
    return line;
}

void CWheelDlg::SetEffortForTests(double effort) { g_testEffort = effort; }

CWheelDlg::CWheelDlg(QWidget* parent) : CKRC_ColorDialog(IDD_WHEEL, parent) {
    SetColorSettings(BlueScreenSettings(u"휠조합"));
}

QRect CWheelDlg::NumberCell(int n) const {
    const int f = Factor();
    const QRect client = GetClientRect();
    // With a factor of 1, a client 240 wide gives min(25, 230 / 9 = 25) = 25 and a left margin of
    // (240 - 225) / 2 = 7; one 200 wide gives 21 and a margin of 5.
    const int w = std::min(25 * f, (client.width() - 10 * f) / kColumns);
    const int h = 19 * f;
    const int left = (client.width() - w * kColumns) / 2;
    const int top = m_nTitleHeight + 4 * f;
    // Zero-based, so that 9 stays in the first row: 10 becomes 9, which is column 0 of row 1, and
    // 45 becomes 44, column 8 of row 4.
    const int i = n - 1;
    return QRect(left + (i % kColumns) * w, top + (i / kColumns) * h, w, h);
}

// Returns 0 for a point outside the cells; no number is 0, so callers can test the result as a
// flag.
int CWheelDlg::NumberAt(const QPoint& point) const {
    for (int n = 1; n <= 45; ++n)
        if (NumberCell(n).contains(point)) return n;
    return 0;
}

WheelGuarantee CWheelDlg::Guarantee() const {
    const auto choices = WheelGuaranteeChoices();
    const int row = m_guarantees ? m_guarantees->GetSelectedIndex() : -1;
    // A row of -1, as before the list exists, is clamped to the first choice. The row can index
    // the choices because OnInitDialog inserts one row per choice in the same order.
    return choices[static_cast<std::size_t>(std::clamp(row, 0, static_cast<int>(choices.size()) - 1))];
}

bool CWheelDlg::SelectGuarantee(const WheelGuarantee& guarantee) {
    const auto choices = WheelGuaranteeChoices();
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == guarantee) return m_guarantees->SelectItem(static_cast<int>(i));
    return false;
}

BOOL CWheelDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    m_poolLine = CreateControl<QLabel>(IDC_WHEEL_POOL, QRect());
    m_poolLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_guarantees = CreateControl<CKRC_ColorListCtrl>(IDC_WHEEL_GUARANTEES, QRect());
    // The guarantee in words across the narrowest screen: a little smaller than the text.
    QFont small = font();
    // QFontInfo gives pixels even when the font was set in points, where QFont::pixelSize would be
    // -1. A 20 pixel font becomes 16; a 9 pixel one would become 7 and is held at 8.
    small.setPixelSize(std::max(8, QFontInfo(font()).pixelSize() * 4 / 5));
    m_guarantees->setFont(small);
    m_guarantees->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // the words fit; the column spans the list
    kit::SetUpBlueList(m_guarantees, kListExFullRowSelect | kListExGridLines, {{u"보장", 1.0}});
    const auto choices = WheelGuaranteeChoices();
    for (std::size_t i = 0; i < choices.size(); ++i)
        m_guarantees->InsertItem(static_cast<int>(i), GuaranteeText(choices[i]));
    // "6개 중 4개 맞으면 최소 3개": the one players ask for most.
    SelectGuarantee(WheelGuarantee{3, 4});
    // The controls were created with empty rectangles, so the layout is run once by hand here.
    const QRect client = GetClientRect();
    OnSize(client.width(), client.height());
    ShowPool();
    if (!CreateMenuBar(IDR_WHEEL_MENU)) ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_WHEEL_MENU);
    return TRUE;
}

void CWheelDlg::OnSize(int cx, int cy) {
    const int f = Factor();
    // bottom() is the last pixel row inside the cell, so one more is the first row below the grid.
    const int gridBottom = NumberCell(45).bottom() + 1;
    MoveDlgItem(IDC_WHEEL_POOL, QRect(5 * f, gridBottom + 2 * f, cx - 10 * f, 14 * f));
    const int listTop = gridBottom + 18 * f;
    MoveDlgItem(IDC_WHEEL_GUARANTEES, QRect(5 * f, listTop, cx - 10 * f, std::max(20 * f, cy - listTop - 5 * f)));
    update();
}

void CWheelDlg::ShowPool() {
    // The label is null until OnInitDialog has made it.
    if (m_poolLine) m_poolLine->setText(QString::fromStdU16String(WheelPoolLine(m_picks)));
    update();
}

void CWheelDlg::OnPaint(QPainter& painter) {
    CKRC_ColorDialog::OnPaint(painter);
    const int f = Factor();
    painter.save();
    QFont font = this->font();
    painter.setFont(font);
    const QColor pick = ToQColor(m_settings.titleColor);
    for (int n = 1; n <= 45; ++n) {
        const QRect cell = NumberCell(n).adjusted(f, f, -f, -f);
        // Number n is bit n of the masks, so 1 is bit 1 and no cell uses bit 0.
        const NumberMask bit = NumberMask(1) << n;
        const bool key = m_picks.keys & bit, inPool = m_picks.pool & bit;
        painter.setPen(QPen(pick, 1));
        // The key colour is tested first, so a key that is also in the pool still shows red.
        painter.setBrush(key ? QColor(200, 40, 40) : inPool ? pick : QColor(Qt::white));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(key || inPool ? Qt::white : Qt::black);
        painter.drawText(cell, Qt::AlignCenter, QString::number(n));
    }
    painter.restore();
}

void CWheelDlg::TapNumber(int n) {
    m_picks.Tap(n);
    ShowPool();
}

void CWheelDlg::HoldNumber(int n) {
    m_picks.Hold(n);
    ShowPool();
}

void CWheelDlg::OnLButtonDown(const QPoint& point) {
    const int n = NumberAt(point);
    if (!n) {
        CKRC_ColorDialog::OnLButtonDown(point);
        return;
    }
    // A number waits for the gesture: lifted in time it is a tap, held it is a key.
    m_pressNumber = n;
    SetTimer(kWheelHoldTimerId, kTapAndHoldMs);
}

void CWheelDlg::OnLButtonUp(const QPoint& point) {
    // 0 here means the press missed the grid or the hold timer has already used it up, so the
    // pen-up is ignored.
    const int pressed = m_pressNumber;
    if (!pressed) return;
    m_pressNumber = 0;
    KillTimer(kWheelHoldTimerId);
    // Lifting on another cell changes nothing: press 7, slide to 8 and lift in time, and neither
    // is tapped.
    if (NumberAt(point) == pressed) TapNumber(pressed);
}

void CWheelDlg::OnTimer(UINT id) {
    if (id != kWheelHoldTimerId) return;
    // Killed at the first tick, so one press gives at most one hold.
    KillTimer(kWheelHoldTimerId);
    const int n = m_pressNumber;
    m_pressNumber = 0;  // the pen-up that follows does nothing
    if (n) HoldNumber(n);
}

void CWheelDlg::OnCommand(UINT id, Notify code) {
    switch (id) {
    case ID_WHEEL_CLOSE: EndDialog(IDOK); return;
    case ID_WHEEL_BUILD: Build(); return;
    case ID_WHEEL_ALL:
        // Only the pool is filled; the keys chosen so far stay keys.
        m_picks.pool = kAllNumbersMask;
        ShowPool();
        return;
    case ID_WHEEL_CLEAR:
        m_picks.Clear();
        ShowPool();
        return;
    case ID_WHEEL_FILTERS:
        // Takes effect at the next Build; the tick in the menu just mirrors the flag.
        m_useFilters = !m_useFilters;
        if (MenuBar* bar = GetMenuBar()) bar->CheckCommand(ID_WHEEL_FILTERS, m_useFilters);
        return;
    default: CKRC_ColorDialog::OnCommand(id, code);
    }
}

void CWheelDlg::Build() {
    WheelBuildRequest request;
    request.spec.pool = m_picks.pool;
    request.spec.keys = m_picks.keys;
    request.spec.guarantee = Guarantee();
    if (g_testEffort > 0) request.effort = g_testEffort;
    const std::u16string error = WheelSpecError(request.spec);
    if (!error.empty()) {
        ShowMessageBox(error, MessageBoxNotice);
        return;
    }
    // Declared outside the block below because the request keeps a pointer to it, which must stay
    // valid while the job runs.
    std::vector<StatisticsInfo> history;
    if (m_useFilters) {
        // The sets pass the filters ticked on the combination screen, at their tolerances.
        if (!LoadStatisticsInfo(&history) || history.empty()) {
            ShowMessageBox(kMessageNoHistory, MessageBoxNotice);
            return;
        }
        const FilterSwitches ticks = ReadFilterTicks();
        for (int i = 0; i < kVerifyFilterCount; ++i)
            if (ticks[static_cast<std::size_t>(i)] == 1) request.filters.wanted |= 1u << i;
        request.filters.history = &history;
        ReadStoredFilterRanges(request.filters.ranges);
    }
    WheelOutcome outcome;
    {
        // The pop-up owns the job, so the outcome is taken into the outer variable before this
        // block ends and destroys both.
        CWheelProcDlg proc(this);
        proc.Job().SetRequest(request);
        const int shown = proc.DoModal();
        // Runs on both paths, before the early return and before the outcome is read.
        proc.FinishJob();
        if (shown != IDOK) return;
        outcome = proc.Job().Outcome();
    }
    CWheelResultDlg result(this);
    // The result screen keeps only the pointer; outcome is declared before it and so outlives it.
    result.SetOutcome(&outcome);
    result.SetDay(m_day);
    // Passing on this one code closes both screens; after another ending the wheel screen stays
    // open with its picks.
    if (result.DoModal() == IDREGISTERNUMBER) EndDialog(IDREGISTERNUMBER);
}
