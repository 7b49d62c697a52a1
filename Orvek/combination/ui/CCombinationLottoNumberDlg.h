#pragma once
#include <QTransform>
// The combination screen ("번호조합"): a board of the 45 numbers on which the user picks
// six (or fewer with the automatic pick on), a list of the nine filters to tick, and the
// commands "닫기" and "번호검증". Verification runs behind the progress pop-up; a
// finished run opens the result screen, from which the set can be saved for the day.
//
//     RunCombinationScreen(day, this);   // opens it again while it asks to register more
#include <QPoint>

#include "base/DialogResults.h"
#include "combination/CombinationBoard.h"
#include "combination/VerifyJob.h"
#include "controls/CKRC_ColorDialog.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "store/CalendarDate.h"

constexpr UINT IDD_COMBINATION = 109;
constexpr UINT IDR_COMBINATION_MENU = 151;
constexpr UINT IDC_COMBINATION_OPTIONS = 1028;
constexpr UINT IDC_COMBINATION_FOCUS = 1029;
constexpr UINT IDC_COMBINATION_GAMES_LABEL = 1030;
constexpr UINT IDC_COMBINATION_GAMES = 1031;
// Pen held on a number this long excludes it (or allows it again).
constexpr UINT kBoardHoldTimerId = 7;
constexpr UINT ID_COMBINATION_CLOSE = 32787;
constexpr UINT ID_COMBINATION_VERIFY = 32789;
// Opens the wheel screen with the picked numbers as the start of its pool.
constexpr UINT ID_COMBINATION_WHEEL = 32945;

// The option list: the nine filters with tick boxes. A tap on a row (its tick box
// included) explains the filter unless "NoPrtCNG" asks not to.
class CCombinationOptionListCtrl : public CKRC_ColorListCtrl {
    Q_OBJECT
public:
    explicit CCombinationOptionListCtrl(QWidget* parent = nullptr) : CKRC_ColorListCtrl(parent) {}
    // The row under a point of the list's viewport; -1 for none.
    int RowAt(const QPoint& point) const;
    // What a tap on `row` does after the list's own handling: opens the guide.
    void OnRowTapped(int row);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class CCombinationLottoNumberDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CCombinationLottoNumberDlg(QWidget* parent = nullptr);

    void SetDay(const CalendarDate& day) { m_day = day; }
    const CalendarDate& Day() const { return m_day; }
    const CombinationBoard& Board() const { return m_board; }
    CCombinationOptionListCtrl* OptionList() const { return m_options; }
    // The ticks as the list shows them, in filter order.
    FilterSwitches Ticks() const;

    BOOL OnInitDialog() override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
    void OnPaint(QPainter& painter) override;
    void OnLButtonDown(const QPoint& point) override;
    void OnLButtonUp(const QPoint& point) override;
    void OnTimer(UINT id) override;
    // How many sets "번호검증" finds with the automatic pick on (1-5).
    int GameCount() const;
    // The option list follows the client size; a low client presses the board together.
    void OnSize(int cx, int cy) override;
    // From board coordinates (as the board geometry gives them) to client pixels.
    QTransform BoardTransform() const;

private:
    void TickFromSettings();
    void StoreTicks();
    void RunVerification();
    void RunWheel();
    void RepaintCell(int cell);
    void TapCell(int cell);
    // The option list and, under it, the game count, for a client of cx x cy.
    void PlaceControls(int cx, int cy);
    // The number cell under a client point; -1 for none.
    int NumberCellAt(const QPoint& point) const;

    int m_pressCell = -1;  // number cell under the pen, waiting to see tap or hold

    CombinationBoard m_board;
    CalendarDate m_day;
    CCombinationOptionListCtrl* m_options = nullptr;
};

// Opens the combination screen for `day` and again, for the same day, as long as it ends
// asking to register another number. Every opener (home screen, month calendar) calls
// this. Returns the last result.
int RunCombinationScreen(const CalendarDate& day, QWidget* parent = nullptr);
