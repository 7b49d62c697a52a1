#pragma once
// The wheel's result ("휠 결과"): one row per set with its past wins, and under the list
// the guarantee, the size, the proof, the price and the past value, as orvek-cli "wheel"
// prints them. "저장" saves every set for the day in one write (as verified sets are
// saved), "CSV" exports the sets.
#include <memory>
#include <vector>

#include "combination/WheelReport.h"
#include "controls/CKRC_ColorDialog.h"
#include "store/CalendarDate.h"

class CKRC_ColorListCtrl;
class QLabel;
class VerifiedSetSaver;

constexpr UINT IDD_WHEEL_RESULT = 242;
constexpr UINT IDR_WHEEL_RESULT_MENU = 243;
constexpr UINT IDC_WHEEL_RESULT_LIST = 2420;
constexpr UINT IDC_WHEEL_RESULT_NOTE = 2421;
constexpr UINT ID_WHEEL_RESULT_CLOSE = 32950;
constexpr UINT ID_WHEEL_RESULT_SAVE = 32951;
constexpr UINT ID_WHEEL_RESULT_CSV = 32952;

inline constexpr const char16_t* kMessageWheelExported = u"휠 조합을 CSV 파일로 내보냈습니다.";
inline constexpr const char16_t* kMessageCsvWriteFailed = u"CSV 파일을 쓰지 못했습니다.";

// The lines under the list: guarantee, size, proof, price, past value (label: text).
std::vector<std::u16string> WheelResultNoteLines(const WheelOutcome& outcome);

class CWheelResultDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CWheelResultDlg(QWidget* parent = nullptr);
    ~CWheelResultDlg() override;

    // The outcome stays the caller's while the screen is open.
    void SetOutcome(const WheelOutcome* outcome) { m_outcome = outcome; }
    void SetDay(const CalendarDate& day) { m_day = day; }
    CKRC_ColorListCtrl* List() const { return m_list; }
    // Writes the CSV to `path`; false (and the message shown) when it cannot.
    bool ExportTo(const std::string& path);

    BOOL OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;

private:
    void Save();
    void Export();

    const WheelOutcome* m_outcome = nullptr;
    CalendarDate m_day;
    CKRC_ColorListCtrl* m_list = nullptr;
    QLabel* m_note = nullptr;
    std::vector<NumberArray> m_sets, m_results;
    std::unique_ptr<VerifiedSetSaver> m_saver;  // kept across retries of one save
};
