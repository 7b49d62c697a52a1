#pragma once
// The verify result: the six numbers as balls, the outcome of each of the nine filters,
// and "번호저장", which saves the set for the combination screen's day. With several sets
// one row of balls each; a tap on a row shows that set's results, and "번호저장" saves
// them all in one write.
#include <memory>
#include <string>
#include <vector>

#include "LottoTypes.h"
#include "controls/CKRC_ColorDialog.h"
#include "store/CalendarDate.h"

class CKRC_ColorListCtrl;
class VerifiedSetSaver;

// A screen's "번호저장" of verified sets: saves through `saver`, says why when it fails
// ("다른 작업이 진행중입니다" while another writer has the install), and when it succeeds
// offers the day's list. Returns the code the screen ends with (IDOK, or IDREGISTERNUMBER
// when the user went on to register a set there), 0 when it stays open.
int SaveVerifiedSets(VerifiedSetSaver& saver, const CalendarDate& day);

constexpr UINT IDD_VERIFY_RESULT = 112;
constexpr UINT IDR_VERIFY_RESULT_MENU = 156;
constexpr UINT IDC_VERIFY_RESULT_LIST = 1038;
constexpr UINT ID_VERIFY_RESULT_CLOSE = 32791;
constexpr UINT ID_VERIFY_RESULT_SAVE = 32793;

class CViewVerifyResultDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CViewVerifyResultDlg(QWidget* parent = nullptr);
    ~CViewVerifyResultDlg() override;

    void SetNumberSet(const NumberArray* set) { m_set = set; }
    void SetResults(const NumberArray* results) { m_results = results; }
    void SetDay(const CalendarDate& day) { m_day = day; }
    // Several sets and their results (the caller's, in step); replaces the one set.
    void SetSets(const std::vector<NumberArray>* sets, const std::vector<NumberArray>* results) {
        m_sets = sets;
        m_setResults = results;
    }
    int CurrentRow() const { return m_current; }
    // The rectangle of set row i's balls (several sets), in client pixels.
    QRect SetRowRect(int row) const;

    const NumberArray* NumberSet() const { return m_set; }
    CKRC_ColorListCtrl* ResultList() const { return m_list; }

    BOOL OnInitDialog() override;
    // Lays the controls out from the client size (also after the screen is turned).
    void OnSize(int cx, int cy) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
    void OnPaint(QPainter& painter) override;
    void OnLButtonDown(const QPoint& point) override;

private:
    void SaveSet();
    void FillResults(const NumberArray* results);
    int SetCount() const { return m_sets ? static_cast<int>(m_sets->size()) : 0; }
    void PaintBalls(QPainter& painter, const NumberArray& set, const QRect& row);

    const std::vector<NumberArray>* m_sets = nullptr;
    const std::vector<NumberArray>* m_setResults = nullptr;
    int m_current = 0;

    const NumberArray* m_set = nullptr;
    const NumberArray* m_results = nullptr;
    CalendarDate m_day;
    const char16_t* m_filterNames[kVerifyFilterCount];
    CKRC_ColorListCtrl* m_list = nullptr;
    std::unique_ptr<VerifiedSetSaver> m_saver;  // kept across retries of one save
};
