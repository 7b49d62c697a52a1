#pragma once
// The draw details screen: one round's title, date and seven balls in a header band, its
// five prize tiers and the stores that sold first-prize tickets; arrow buttons step to the
// previous or next round, "회차검색" jumps to an entered round (CViewLottoInfoSearchDlg).
// The data and its rules come from update/DrawDetails.
#include "controls/CKRC_ColorDialog.h"
#include "controls/CKRC_EditEx.h"
#include "update/DrawDetails.h"

class CKRC_ColorButton;
class CKRC_ColorListCtrl;

constexpr UINT IDD_VIEWLOTTOINFO = 106;
constexpr UINT IDD_VIEWLOTTOINFO_SEARCH = 107;
constexpr UINT IDR_VIEWLOTTOINFO_MENU = 139;
constexpr UINT ID_VIEWLOTTOINFO_CLOSE = 32812;
constexpr UINT ID_VIEWLOTTOINFO_SEARCH = 32814;
constexpr UINT IDC_LOTTOINFO_GROUP = 1014;
constexpr UINT IDC_STOREINFO_GROUP = 1015;
constexpr UINT IDC_LOTTOINFO_LIST = 1016;
constexpr UINT IDC_STOREINFO_LIST = 1017;
constexpr UINT IDC_LOTTOINFO_PREV = 1018;
constexpr UINT IDC_LOTTOINFO_NEXT = 1019;
constexpr UINT IDC_STOREINFO_NONE = 1020;
constexpr UINT IDC_SEARCH_ROUND = 1021;
constexpr UINT IDC_SEARCH_OK = 1022;
constexpr UINT IDC_SEARCH_CANCEL = 1023;
// The arrow pictures of the two buttons (QVGA / VGA).
constexpr UINT IDB_PREV_QVGA = 173;
constexpr UINT IDB_PREV_VGA = 174;
constexpr UINT IDB_NEXT_QVGA = 175;
constexpr UINT IDB_NEXT_VGA = 176;

class CViewLottoInfoDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CViewLottoInfoDlg(QWidget* parent = nullptr);

    BOOL OnInitDialog() override;
    // Lays the controls out from the client size (also after the screen is turned).
    void OnSize(int cx, int cy) override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
    void OnPaint(QPainter& painter) override;

    int ShownRound() const { return m_shownRound; }
    int NewestRound() const { return m_newestRound; }
    const std::u16string& Title() const { return m_title; }
    // Shows a round: loads it, fills both lists, sets the title and redraws the header.
    void ShowRound(int round);

protected:
    // Runs the round entry; tests may answer it without the pop-up.
    virtual int RunRoundEntry(int* round);

private:
    void FillTierList();
    void FillStoreList();

    int m_shownRound = 0;
    int m_newestRound = 0;
    DrawDetails m_details;
    std::u16string m_title;
};

// The round entry pop-up: a round number, or -1 when none was entered.
class CViewLottoInfoSearchDlg : public CKRC_ColorDialog {
    Q_OBJECT
public:
    explicit CViewLottoInfoSearchDlg(QWidget* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnCommand(UINT id, platform::ui::Notify code) override;

    int Result() const { return m_result; }
    CKRC_EditEx& Edit() { return m_edit; }

private:
    void ShowHint();
    CKRC_EditEx m_edit;
    int m_result = kRoundEntryNone;
};

// The arrow pictures: their files in the skin folder (registered once).
void RegisterDetailsArrowIcons();
