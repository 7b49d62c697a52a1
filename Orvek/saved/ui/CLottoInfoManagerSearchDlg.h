#pragma once
// "번호조회": the saved sets of a range of days in a chosen draw state. The search runs on a
// worker behind the progress pop-up (CLottoInfoSearchProcDlg); the list is filled from the
// job's results after the pop-up has closed, so row i always is result i.
#include <memory>
#include <vector>

#include "controls/CKRC_ColorDialog.h"
#include "controls/CKRC_JobProgressDlg.h"
#include "saved/SavedSearch.h"

class CKRC_ColorButton;
class CKRC_ColorListCtrl;
class QComboBox;
class QDateEdit;

constexpr UINT IDD_LOTTOINFO_SEARCH = 124;
constexpr UINT IDR_LOTTOINFO_SEARCH_MENU = 163;
constexpr UINT IDC_SEARCH_RANGE_LABEL = 1090;
constexpr UINT IDC_SEARCH_TILDE = 1091;
constexpr UINT IDC_SEARCH_TARGET_LABEL = 1093;
constexpr UINT IDC_SEARCH_TARGET = 1094;
constexpr UINT IDC_SEARCH_FROM = 1095;
constexpr UINT IDC_SEARCH_TO = 1096;
constexpr UINT IDC_SEARCH_LIST = 1097;
constexpr UINT IDC_SEARCH_START = 1098;
constexpr UINT IDC_SEARCH_SUMMARY = 1102;  // "구입 N원 · 당첨 N원 · 손익 N원" of the sets found
constexpr UINT ID_SEARCH_DETAILS = 32815;
constexpr UINT ID_SEARCH_CLOSE = 32817;

constexpr UINT IDD_LOTTOINFO_SEARCHPROC = 125;
constexpr UINT IDC_SEARCHPROC_STOP = 1099;
constexpr UINT IDC_SEARCHPROC_DAY = 1101;
constexpr UINT IDC_SEARCHPROC_TARGET = 1093;

class CLottoInfoManagerSearchDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CLottoInfoManagerSearchDlg(QWidget* parent = nullptr);
    // Empties the list first: its rows read their texts from the results below, which go
    // before the base class hides (and so repaints) the list.
    ~CLottoInfoManagerSearchDlg() override;

    BOOL OnInitDialog() override;
    // The search button, the list and the summary line follow the client size (also after
    // the screen is turned).
    void OnSize(int cx, int cy) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;

    CKRC_ColorListCtrl* List() const { return m_list; }
    const std::vector<SavedSearchHit>& Results() const { return m_results; }

private:
    void Search();
    void Details();

    CKRC_ColorListCtrl* m_list = nullptr;
    std::vector<SavedSearchHit> m_results;  // row i = element i
};

// The progress pop-up: the day being searched, the target and "중지". It owns the job and
// ends only after the worker has ended: OK after a normal end, cancel after a failure or
// a stop. The rows found before a stop stay in Job().Results().
class CLottoInfoSearchProcDlg : public CKRC_JobProgressDlg {
    Q_OBJECT
public:
    explicit CLottoInfoSearchProcDlg(QWidget* parent = nullptr);

    void SetSearch(const CalendarDate& from, const CalendarDate& to, int filter);
    SavedSearchJob& Job() { return m_job; }

private:
    CLottoInfoSearchProcDlg(QWidget* parent, std::unique_ptr<SavedSearchJob> job);
    void CreateJobControls() override;

    SavedSearchJob& m_job;  // owned by the pop-up
};
