#pragma once
// "검증필터 효과": for the nine filters and all ticked ones, the sets of all 8,145,060 each
// keeps and the past draws it would have kept, counted on a worker while the screen shows
// "계산중..."; filters whose two shares lie within two points are named below the list.
#include <memory>
#include <mutex>

#include "combination/FilterPower.h"
#include "controls/CKRC_ColorDialog.h"

class CKRC_ColorListCtrl;
class QLabel;

constexpr UINT IDD_FILTER_POWER = 196;
constexpr UINT IDR_FILTER_POWER_MENU = 197;
constexpr UINT IDC_FILTER_POWER_LIST = 1196;
constexpr UINT IDC_FILTER_POWER_NOTE = 1197;
constexpr UINT ID_FILTER_POWER_CLOSE = 32896;

inline constexpr const char16_t* kFilterPowerCounting = u"계산중...";

class CFilterPowerDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CFilterPowerDlg(QWidget* parent = nullptr);
    ~CFilterPowerDlg() override;

    // The history in the request stays the caller's while the screen is open.
    void SetRequest(const FilterPowerRequest& request) { m_request = request; }
    CKRC_ColorListCtrl* List() const { return m_list; }
    bool Counted() const { return m_counted; }
    // Shows a result at once (the caller already has it); no count is started.
    void SetResult(const FilterPowerResult& result) { m_given = result; }

    BOOL OnInitDialog() override;
    // The list and the note follow the client size (also after the screen is turned).
    void OnSize(int cx, int cy) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
    LRESULT OnMessage(const platform::ui::Message& message) override;

private:
    void ShowResult(const FilterPowerResult& result);

    FilterPowerRequest m_request;
    std::optional<FilterPowerResult> m_given;
    std::unique_ptr<FilterPowerWorker> m_worker;
    std::mutex m_mutex;
    FilterPowerResult m_done;  // the worker's, under m_mutex
    CKRC_ColorListCtrl* m_list = nullptr;
    QLabel* m_note = nullptr;
    bool m_counted = false;
};

// The row texts of the list: name, kept sets, kept %, draws passed, draws %.
std::vector<std::array<std::u16string, 5>> FilterPowerTableRows(const FilterPowerResult& result);
// The note below the list: "효과 없음: " and the names, or empty.
std::u16string FilterPowerNoPowerNote(const FilterPowerResult& result);
