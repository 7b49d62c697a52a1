#pragma once
// The verify-filter range screen "검증필터 설정": pick a filter, set its tolerance (one
// value, or a minimum and maximum), "초기값" for the default, "설정저장" to write all nine
// ranges at once. Works on a copy; "닫기" drops what was not saved. Under the values, what
// the filter on show does with the values typed (its share of all sets and of past draws),
// counted on a worker; "필터효과" lists all nine.
#include <QRect>
#include <memory>
#include <mutex>
#include <vector>

#include "combination/FilterPower.h"
#include "combination/FilterRangeTable.h"
#include "controls/CKRC_ColorDialog.h"

class CKRC_EditEx;
class CKRC_SpinButtonCtrlEx;
class QComboBox;

constexpr UINT IDD_FILTER_RANGE = 144;
constexpr UINT IDR_FILTER_RANGE_MENU = 178;
constexpr UINT ID_FILTER_RANGE_CLOSE = 32823;
constexpr UINT ID_FILTER_RANGE_SAVE = 32825;
constexpr UINT ID_FILTER_RANGE_POWER = 32826;
constexpr UINT IDC_RANGE_POWER = 1124;
constexpr UINT IDC_RANGE_SELECT_GROUP = 1114;
constexpr UINT IDC_RANGE_FILTER_LIST = 1113;
constexpr UINT IDC_RANGE_VALUE_GROUP = 1121;
constexpr UINT IDC_RANGE_GUIDE = 1119;
constexpr UINT IDC_RANGE_PLUSMINUS = 1123;
constexpr UINT IDC_RANGE_FIRST = 1115;
constexpr UINT IDC_RANGE_FIRST_SPIN = 1116;
constexpr UINT IDC_RANGE_TILDE = 1120;
constexpr UINT IDC_RANGE_SECOND = 1117;
constexpr UINT IDC_RANGE_SECOND_SPIN = 1118;
constexpr UINT IDC_RANGE_RESET = 1122;

class COptionVerifyFilterRangeDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit COptionVerifyFilterRangeDlg(QWidget* parent = nullptr);
    ~COptionVerifyFilterRangeDlg() override;

    const FilterRangeTable& Table() const { return m_table; }

    BOOL OnInitDialog() override;
    // Lays the controls out from the client size (also after the screen is turned).
    void OnSize(int cx, int cy) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
    LRESULT OnMessage(const platform::ui::Message& message) override;

    // The power line's text as shown, and whether a count is still wanted.
    std::u16string PowerLineText() const;
    bool PowerPending() const { return m_powerShown != m_powerSerial; }
    // The request of the values as typed now (the table with the shown values taken).
    FilterPowerRequest PowerRequest() const;

private:
    void RequestPower();
    void ShowPowerLine();
    void StopPower();
    void ShowFilter(int filter);
    void ShowPair(const FilterRangeTable::Pair& pair);
    std::u16string FirstText() const;
    std::u16string SecondText() const;

    FilterRangeTable m_table;
    QComboBox* m_list = nullptr;
    CKRC_EditEx* m_first = nullptr;
    CKRC_EditEx* m_second = nullptr;
    CKRC_SpinButtonCtrlEx* m_firstSpin = nullptr;
    CKRC_SpinButtonCtrlEx* m_secondSpin = nullptr;

    std::vector<StatisticsInfo> m_history;
    FilterSwitches m_ticks{};
    std::unique_ptr<FilterPowerWorker> m_power;
    std::mutex m_powerMutex;
    FilterPowerResult m_powerDone;  // the worker's newest, under m_powerMutex
    std::uint64_t m_powerDoneSerial = 0;
    FilterPowerResult m_powerResult;  // the one shown
    std::uint64_t m_powerSerial = 0;  // the newest request
    std::uint64_t m_powerShown = 0;   // the request whose result is shown
    bool m_inInit = false;
    // Beside the reset button (a low screen) the power line has a box for one line and,
    // when the text is wider than that, a taller one for a line per share.
    bool m_powerBeside = false;
    QRect m_powerOneLine;
    QRect m_powerTwoLines;
};
