#pragma once
// The wheel screen ("휠조합"), opened from the combination screen's menu with its picked
// numbers as the start of the pool: a grid of the 45 numbers (a tap takes a number into
// the pool or out, a hold makes it a key every set holds), the guarantee chosen from a
// list that names it in words, and "휠만들기", which builds the wheel behind the progress
// pop-up and shows the result screen (sets, proof, price, past value; save, CSV).
#include <QRect>

#include "base/DialogResults.h"
#include "combination/Wheel.h"
#include "controls/CKRC_ColorDialog.h"
#include "store/CalendarDate.h"

class CKRC_ColorListCtrl;
class QLabel;

constexpr UINT IDD_WHEEL = 240;
constexpr UINT IDR_WHEEL_MENU = 241;
constexpr UINT IDC_WHEEL_POOL = 2400;
constexpr UINT IDC_WHEEL_GUARANTEES = 2401;
constexpr UINT ID_WHEEL_CLOSE = 32940;
constexpr UINT ID_WHEEL_BUILD = 32941;
constexpr UINT ID_WHEEL_ALL = 32942;
constexpr UINT ID_WHEEL_CLEAR = 32943;
constexpr UINT kWheelHoldTimerId = 8;

// "번호풀 12개 · 고정수 1개 · 45게임 중 고름" style line under the grid.
std::u16string WheelPoolLine(const WheelPicks& picks);

class CWheelDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CWheelDlg(QWidget* parent = nullptr);

    void SetDay(const CalendarDate& day) { m_day = day; }
    // The numbers picked on the combination screen start the pool.
    void SetStartNumbers(NumberMask numbers) { m_picks.pool = numbers & kAllNumbersMask; }
    const WheelPicks& Picks() const { return m_picks; }
    // The guarantee of the selected row (the first row when none is selected).
    WheelGuarantee Guarantee() const;
    bool SelectGuarantee(const WheelGuarantee& guarantee);
    CKRC_ColorListCtrl* GuaranteeList() const { return m_guarantees; }
    // The cell of number n (1-45) in client pixels.
    QRect NumberCell(int n) const;
    // Taps and holds as the pen gives them (tests and the gallery drive these).
    void TapNumber(int n);
    void HoldNumber(int n);

    // Tests make the builder settle sooner; the program uses the full work (0 restores it).
    static void SetEffortForTests(double effort);

    BOOL OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
    void OnPaint(QPainter& painter) override;
    void OnLButtonDown(const QPoint& point) override;
    void OnLButtonUp(const QPoint& point) override;
    void OnTimer(UINT id) override;

private:
    int NumberAt(const QPoint& point) const;
    void Build();
    void ShowPool();

    WheelPicks m_picks;
    CalendarDate m_day;
    int m_pressNumber = 0;
    bool m_useFilters = false;
    CKRC_ColorListCtrl* m_guarantees = nullptr;
    QLabel* m_poolLine = nullptr;
};
