/*
 * Shows the number board beside a list of filter options, and starts a verification or the wheel
 * screen from what is picked and ticked. Pen events are mapped back through BoardTransform to a
 * board cell; a short press goes to Tap and a long one to Hold, and the cell is repainted from
 * m_board. Painting, hit testing and repainting share that transform, so they must change
 * together. Ticks and excluded numbers are kept in the settings, while the picks live only in
 * m_board. A result of IDREGISTERNUMBER closes the screen and makes RunCombinationScreen open a
 * new one.
 */
#include "combination/ui/CCombinationLottoNumberDlg.h"

#include <QTransform>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "app/ui/MessageBox.h"
#include "app/ui/Skins.h"
#include "base/Globals.h"
#include "combination/CombinationSettings.h"
#include "combination/ui/CCombinationNumberOptionGuideDlg.h"
#include "combination/ui/CVerifyProcDlg.h"
#include "combination/ui/CViewVerifyResultDlg.h"
#include "combination/ui/CWheelDlg.h"
#include "platform/ui/MenuBar.h"
#include "platform/ui/Ui.h"
#include "saved/ui/CLottoCalendarWnd.h"

using namespace platform::ui;

namespace {

// The month calendar opens the screen through the same loop as the home screen.
const bool kCalendarOpener = (SetCombinationOpener([](const CalendarDate& day) { RunCombinationScreen(day); }), true);

// The bool exists only to run the registration during static initialization, before OnInitDialog
// asks for the menu by its id.
const bool kCombinationMenu = RegisterMenuResource(
    IDR_COMBINATION_MENU, {Item(u"닫기", ID_COMBINATION_CLOSE), Item(u"휠조합", ID_COMBINATION_WHEEL),
                           Item(u"번호검증", ID_COMBINATION_VERIFY)});

QRect ToQRect(const BoardRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// The hidden edit that only passes the focus on to the option list.
class FocusForwardEdit : public QLineEdit {
public:
    void SetTarget(QWidget* target) { m_target = target; }

protected:
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        if (m_target) m_target->setFocus();
    }

private:
    // Becomes null when the target is destroyed, so a late focus event does not reach a dead
    // widget.
    QPointer<QWidget> m_target;
};

}  // namespace

// ---- option list ----------------------------------------------------------------------

int CCombinationOptionListCtrl::RowAt(const QPoint& point) const {
    // The point must also lie left of the summed column widths: with one column 100 wide, x = 99
    // gives the row and x = 100 gives -1.
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) return -1;
    int right = 0;
    for (int c = 0; c < GetColumnCount(); ++c) right += GetColumnWidth(c);
    return point.x() < right ? index.row() : -1;
}

void CCombinationOptionListCtrl::OnRowTapped(int row) {
    // Also catches the -1 that RowAt gives for a tap beside the rows.
    if (row < 0 || row >= GetItemCount()) return;
    // A tap on the tick box selects its row too, as any tap on the row does.
    SelectItem(row);
    if (!OptionGuideEnabled()) return;
    CCombinationNumberOptionGuideDlg guide(window());
    guide.SetTitle(GetItemText(row, 0));
    // The row index doubles as the filter number, which holds because OnInitDialog inserts the
    // rows in the order of kVerifyFilterNames.
    guide.SetFilterNumber(static_cast<std::uint16_t>(row));
    guide.DoModal();
}

void CCombinationOptionListCtrl::mouseReleaseEvent(QMouseEvent* e) {
    // The list selects the row and toggles a tapped tick box first.
    CKRC_ColorListCtrl::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) OnRowTapped(RowAt(e->position().toPoint()));
}

// ---- screen -----------------------------------------------------------------------------

CCombinationLottoNumberDlg::CCombinationLottoNumberDlg(QWidget* parent) : CKRC_ColorDialog(IDD_COMBINATION, parent) {
    SetColorSettings(BlueScreenSettings(u"번호조합"));
}

BOOL CCombinationLottoNumberDlg::OnInitDialog() {
    CKRC_ColorDialog::OnInitDialog();
    m_board.Clear();
    // The picks start empty, but the exclusions come back from the settings.
    m_board.SetExcludedMask(ReadExcludeNumbers());
    const QRect client = GetClientRect();
    m_options = CreateControl<CCombinationOptionListCtrl>(IDC_COMBINATION_OPTIONS, QRect());
    CreateControl<QLabel>(IDC_COMBINATION_GAMES_LABEL, QRect())->setText(QStringLiteral("게임수"));
    auto* games = CreateControl<QComboBox>(IDC_COMBINATION_GAMES, QRect());
    for (int n = 1; n <= kMaxGameCount; ++n) games->addItem(QString::number(n));
    games->setCurrentIndex(0);
    // The controls above were created with empty rectangles and get their geometry here, so they
    // must exist by now.
    PlaceControls(client.width(), client.height());
    auto* focusEdit = CreateControl<FocusForwardEdit>(IDC_COMBINATION_FOCUS, QRect(0, 0, 1, 1));
    focusEdit->SetTarget(m_options);
    focusEdit->hide();

    // The column has to be there before the rows, and the rows before TickFromSettings, which
    // gives up unless it counts kVerifyFilterCount of them.
    kit::SetUpBlueList(m_options, kListExFullRowSelect | kListExCheckBoxes | kListExGridLines,
                       {{u"번호검증옵션", 1.0}});
    for (int i = 0; i < kVerifyFilterCount; ++i) m_options->InsertItem(i, kVerifyFilterNames[i]);
    TickFromSettings();

    if (!CreateMenuBar(IDR_COMBINATION_MENU))
        ORVEK_LOG(LOG_ERROR, u"메뉴 생성에 실패했습니다.(MENU_ID:%d)\n", IDR_COMBINATION_MENU);
    return TRUE;
}

void CCombinationLottoNumberDlg::TickFromSettings() {
    const int rows = m_options->GetItemCount();
    if (rows != kVerifyFilterCount) {
        ORVEK_LOG(LOG_ERROR, u"번호검증옵션이 설정가능한 갯수를 초과했습니다.(%d/%d)\n", rows, kVerifyFilterCount);
        return;
    }
    const FilterSwitches ticks = ReadFilterTicks();
    for (int i = 0; i < rows; ++i) m_options->SetCheck(i, ticks[i] == 1);
}

// Without a list every switch is 0; a list with too few rows leaves the remaining switches at 0.
FilterSwitches CCombinationLottoNumberDlg::Ticks() const {
    FilterSwitches ticks{};
    if (!m_options) return ticks;
    for (int i = 0; i < kVerifyFilterCount && i < m_options->GetItemCount(); ++i)
        ticks[i] = m_options->GetCheck(i) ? 1 : 0;
    return ticks;
}

void CCombinationLottoNumberDlg::StoreTicks() {
    // Only so that the ticks last: the job gets them from the list, whatever the hive did.
    StoreFilterTicks(Ticks());
}

void CCombinationLottoNumberDlg::OnPaint(QPainter& painter) {
    CKRC_ColorDialog::OnPaint(painter);
    const int f = Factor();
    const QRect board = ToQRect(BoardPictureRect(f));
    const QImage& picture = SkinQImage(SkinNumberBoard);
    painter.save();
    // Combined with the painter's current transform, not replacing it. All drawing below uses
    // unsqueezed board coordinates, until the outer restore.
    painter.setTransform(BoardTransform(), true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!picture.isNull()) {
        painter.save();
        // Keeps a picture larger than the board rectangle from spilling over. The inner restore
        // lifts the clip again, so marks are not cut by it.
        painter.setClipRect(board);
        painter.drawImage(board.topLeft(), picture);
        painter.restore();
    }
    for (int cell = 0; cell < kBoardCellCount; ++cell)
        if (m_board.State(cell) == 1) painter.fillRect(ToQRect(BoardMarkRect(cell, f)), Qt::black);
    // Excluded numbers: crossed out in red.
    if (m_board.ExcludedMask()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(220, 0, 0), 2 * f, Qt::SolidLine, Qt::RoundCap));
        // Stops at the number cells: the cells after them cannot be excluded by a hold.
        for (int cell = 0; cell < kBoardNumberCells; ++cell) {
            if (!m_board.Excluded(cell)) continue;
            const QRect r = ToQRect(BoardCellRect(cell, f)).adjusted(3 * f, 4 * f, -3 * f, -4 * f);
            painter.drawLine(r.topLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomLeft());
        }
    }
    painter.restore();
}

int CCombinationLottoNumberDlg::GameCount() const {
    auto* games = GetDlgItemAs<QComboBox>(IDC_COMBINATION_GAMES);
    // Index 0 stands for one game. A box with no selection has index -1, which gives 0 and is
    // clamped to 1.
    return games ? std::clamp(games->currentIndex() + 1, 1, kMaxGameCount) : 1;
}

void CCombinationLottoNumberDlg::PlaceControls(int cx, int cy) {
    const int f = Factor();
    // The game count sits under the option list, across its width.
    const int gamesHeight = 20 * f;
    // With f = 1, cx = 240 and cy = 268 the list is 106 wide and 211 high from y = 29, so it ends
    // at 240; the game count runs from 243 to 263 and leaves the margin of 5.
    const int listWidth = cx - 5 * f - 129 * f;
    const QRect listRect(129 * f, 29 * f, listWidth, cy - 5 * f - 29 * f - gamesHeight - 3 * f);
    MoveDlgItem(IDC_COMBINATION_OPTIONS, listRect);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1.
    const int gamesTop = listRect.bottom() + 1 + 3 * f;
    MoveDlgItem(IDC_COMBINATION_GAMES_LABEL, QRect(129 * f, gamesTop, listWidth / 2, gamesHeight));
    // The box takes what the halving leaves: a width of 107 splits into 53 and 54, with no gap at
    // the right edge.
    MoveDlgItem(IDC_COMBINATION_GAMES,
                QRect(129 * f + listWidth / 2, gamesTop, listWidth - listWidth / 2, gamesHeight));
}

QTransform CCombinationLottoNumberDlg::BoardTransform() const {
    const int f = Factor();
    const double squeeze = BoardSqueeze(GetClientRect().height(), f);
    // The board is only ever shrunk, not stretched, when the window is tall.
    if (squeeze >= 1.0) return QTransform();
    const double top = BoardPictureRect(f).top;
    QTransform t;
    // Scales around the top edge of the picture, which therefore stays in place. Points go through
    // the last call first: with top = 30 and squeeze = 0.8, y = 130 becomes 100, then 80, then
    // 110.
    t.translate(0, top);
    t.scale(1.0, squeeze);
    t.translate(0, -top);
    return t;
}

void CCombinationLottoNumberDlg::OnSize(int cx, int cy) {
    PlaceControls(cx, cy);
    // A new height can change the squeeze and so move every cell, so the whole window is
    // repainted.
    update();
}

void CCombinationLottoNumberDlg::RepaintCell(int cell) {
    // The mapped rectangle is rounded to whole pixels; the extra pixel on each side takes in edges
    // that smoothing spreads outwards.
    update(BoardTransform().mapRect(ToQRect(BoardCellRect(cell, Factor()))).adjusted(-1, -1, 1, 1));
}

int CCombinationLottoNumberDlg::NumberCellAt(const QPoint& point) const {
    const QPoint onBoard = BoardTransform().inverted().map(point);
    const int cell = BoardHitTest(onBoard.x(), onBoard.y(), Factor());
    // Cells after the numbers count as a miss here, so that a press on a number released there
    // does nothing.
    return cell < kBoardNumberCells ? cell : -1;
}

void CCombinationLottoNumberDlg::OnLButtonDown(const QPoint& point) {
    const QPoint onBoard = BoardTransform().inverted().map(point);
    // Not NumberCellAt, since that gives -1 both for a miss and for the other cells, which are
    // told apart below.
    const int cell = BoardHitTest(onBoard.x(), onBoard.y(), Factor());
    if (cell < 0) {
        CKRC_ColorDialog::OnLButtonDown(point);
        return;
    }
    if (cell < kBoardNumberCells) {
        // A number waits for the gesture: lifted in time it is a tap, held it is excluded.
        m_pressCell = cell;
        SetTimer(kBoardHoldTimerId, kTapAndHoldMs);
        return;
    }
    TapCell(cell);
}

void CCombinationLottoNumberDlg::OnLButtonUp(const QPoint& point) {
    const int pressed = m_pressCell;
    // No press is waiting: it began off the numbers, or the hold timer has already used it up.
    if (pressed < 0) return;
    m_pressCell = -1;
    // The press is ended before TapCell, because Tap may ask a question, and the timer could
    // otherwise fire while the box is open and exclude the same number.
    KillTimer(kBoardHoldTimerId);
    // Sliding off to another cell before lifting cancels the tap.
    if (NumberCellAt(point) == pressed) TapCell(pressed);
}

void CCombinationLottoNumberDlg::OnTimer(UINT id) {
    if (id != kBoardHoldTimerId) return;
    // One press gives at most one hold, however long the pen stays down.
    KillTimer(kBoardHoldTimerId);
    const int cell = m_pressCell;
    m_pressCell = -1;  // the pen-up that follows does nothing
    if (cell < 0) return;
    // Saved at once, and only when the hold changed something, so an exclusion does not depend on
    // how the screen is closed.
    if (m_board.Hold(cell) == CombinationBoard::TapResult::Toggled) {
        StoreExcludeNumbers(m_board.ExcludedMask());
        RepaintCell(cell);
    }
}

void CCombinationLottoNumberDlg::TapCell(int cell) {
    const auto ask = [](const std::u16string& question) {
        return ShowMessageBox(question, MessageBoxQuestion) == kMessageBoxConfirmed;
    };
    switch (m_board.Tap(cell, ask)) {
    case CombinationBoard::TapResult::Toggled: RepaintCell(cell); break;
    case CombinationBoard::TapResult::Cleared:
        // The clear cell is joined to the picture's rectangle so that both are redrawn even where
        // the cell lies outside it.
        update(
            BoardTransform()
                .mapRect(ToQRect(BoardPictureRect(Factor())).united(ToQRect(BoardCellRect(kBoardClearCell, Factor()))))
                .adjusted(-1, -1, 1, 1));
        break;
    case CombinationBoard::TapResult::Ignored: break;
    }
}

void CCombinationLottoNumberDlg::OnCommand(UINT id, Notify code) {
    switch (id) {
    case ID_COMBINATION_CLOSE:
        StoreTicks();
        EndDialog(IDOK);
        return;
    case ID_COMBINATION_VERIFY: RunVerification(); return;
    case ID_COMBINATION_WHEEL: RunWheel(); return;
    default: CKRC_ColorDialog::OnCommand(id, code);
    }
}

void CCombinationLottoNumberDlg::RunVerification() {
    // Read once: the verification runs with this copy, not with what the settings give back.
    const FilterSwitches ticks = Ticks();
    StoreTicks();
    CombinationRequest request;
    std::u16string message;
    // A board that cannot be turned into a request keeps its picks, so the user can correct them
    // after the message.
    if (!PrepareCombinationRequest(m_board, &request, &message)) {
        ShowMessageBox(message, MessageBoxNotice);
        return;
    }
    VerifyRequest verify;
    verify.set = request.set;
    verify.mode = request.mode;
    verify.switches = ticks;
    verify.excluded = request.excluded;
    verify.gameCount = GameCount();
    VerifyOnScreen onScreen(this);
    // The :: is needed: inside the class the plain name finds this method, which hides the free
    // function.
    VerifyOutcome outcome = ::RunVerification(verify, onScreen);
    if (outcome.status == VerifyStatus::NoHistory) {
        // Nothing to verify against: say how to get the draws, keep the board.
        ShowMessageBox(kMessageNoHistory, MessageBoxNotice);
        return;
    }
    const bool timedOut = outcome.status == VerifyStatus::TimedOut;
    int resultCode = IDOK;
    if (outcome.status == VerifyStatus::Done) {
        CViewVerifyResultDlg result(this);
        // The dialog gets pointers into outcome, which is declared outside this block and so
        // outlives DoModal.
        result.SetNumberSet(&outcome.set);
        result.SetResults(&outcome.results);
        // The lists are handed over only for several games; a single one is shown from the set and
        // results above.
        if (outcome.sets.size() > 1) result.SetSets(&outcome.sets, &outcome.setResults);
        result.SetDay(m_day);
        resultCode = result.DoModal();
    }
    if (resultCode == IDREGISTERNUMBER) {
        // Passes the code on, so that the loop in RunCombinationScreen starts a new screen.
        EndDialog(IDREGISTERNUMBER);
        return;
    }
    // After a timeout the picks stay for another try; a result that was shown and closed leads on
    // to the clearing below.
    if (timedOut) {
        ShowMessageBox(kMessageCombineTimedOut, MessageBoxNotice);
        return;
    }
    m_board.Clear();
    update();
}

void CCombinationLottoNumberDlg::RunWheel() {
    StoreTicks();  // the wheel's filters are the ticked ones
    NumberMask picks = 0;
    // Number n is bit n, with bit 0 unused: picks 3 and 7 give 8 + 128 = 136.
    for (std::uint16_t n : m_board.Picks()) picks |= NumberMask(1) << n;
    CWheelDlg wheel(this);
    wheel.SetDay(m_day);
    wheel.SetStartNumbers(picks);
    // Any other result returns to this screen with the picks as they were.
    if (wheel.DoModal() == IDREGISTERNUMBER) EndDialog(IDREGISTERNUMBER);
}

int RunCombinationScreen(const CalendarDate& day, QWidget* parent) {
    int result;
    do {
        // Constructed inside the loop, so each round starts with no picks and reads ticks and
        // exclusions from the settings again, while the day carries over. Any result but
        // IDREGISTERNUMBER ends the loop and goes to the caller.
        CCombinationLottoNumberDlg dlg(parent);
        dlg.SetDay(day);
        result = dlg.DoModal();
    } while (result == IDREGISTERNUMBER);
    return result;
}
