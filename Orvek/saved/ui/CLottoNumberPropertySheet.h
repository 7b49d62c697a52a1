#pragma once
// The details of one saved set on two pages: the basic information (balls, registration
// date, state, round, rank, prize amount) and the outcome of the nine verification
// filters when the set was made, and the past draws it would have won. Opened by "상세보기" of the day list, the search
// and the winning-check result; nothing is written back.
//
//     ShowSavedSetDetails(record);                 // a copy of the set, modal
//
// or, to build it by hand:
//
//     CLottoNumberBaseInfoPage basic;  basic.SetRecord(record);
//     CLottoNumberVerifyResultPage verify;  verify.SetRecord(record);
//     CLottoNumberPropertySheet sheet;  sheet.AddPage(&basic);  sheet.AddPage(&verify);
//     sheet.DoModal();
#include "controls/CKRC_PropertyPageEx.h"
#include "platform/ui/PropertySheet.h"
#include "store/CalendarDate.h"
#include "store/UserRecords.h"

class CKRC_ColorListCtrl;

constexpr UINT IDD_NUMBER_BASEINFO = 115;
constexpr UINT IDD_NUMBER_VERIFYRESULT = 116;
constexpr UINT IDC_BASEINFO_LIST = 1043;
constexpr UINT IDC_VERIFYRESULT_LIST = 1044;
constexpr UINT IDD_NUMBER_BACKTEST = 117;
constexpr UINT IDC_BACKTEST_LIST = 1045;
constexpr UINT IDC_BACKTEST_COUNTS = 1046;

class CLottoNumberBaseInfoPage : public CKRC_ColorPropertyPage {
    Q_OBJECT
public:
    CLottoNumberBaseInfoPage();
    void SetRecord(const UserNumberRecord& record) { m_record = record; }
    const UserNumberRecord& GetRecord() const { return m_record; }

    BOOL OnInitDialog() override;
    // Lays the controls out from the client size (also after the screen is turned).
    void OnSize(int cx, int cy) override;
    void OnPaint(QPainter& painter) override;

private:
    UserNumberRecord m_record{};
    CKRC_ColorListCtrl* m_list = nullptr;
};

class CLottoNumberVerifyResultPage : public CKRC_ColorPropertyPage {
    Q_OBJECT
public:
    CLottoNumberVerifyResultPage();
    void SetRecord(const UserNumberRecord& record) { m_record = record; }
    const UserNumberRecord& GetRecord() const { return m_record; }

    BOOL OnInitDialog() override;
    // Lays the controls out from the client size (also after the screen is turned).
    void OnSize(int cx, int cy) override;

private:
    UserNumberRecord m_record{};
    CKRC_ColorListCtrl* m_list = nullptr;
};

// "과거 당첨 이력": every past round in which the set would have won, and the count per rank.
class CLottoNumberBacktestPage : public CKRC_ColorPropertyPage {
    Q_OBJECT
public:
    CLottoNumberBacktestPage();
    void SetRecord(const UserNumberRecord& record) { m_record = record; }

    BOOL OnInitDialog() override;
    // Lays the controls out from the client size (also after the screen is turned).
    void OnSize(int cx, int cy) override;
    CKRC_ColorListCtrl* List() const { return m_list; }
    std::u16string CountsText() const { return m_counts; }

private:
    UserNumberRecord m_record{};
    CKRC_ColorListCtrl* m_list = nullptr;
    std::u16string m_counts;
};

class CLottoNumberPropertySheet : public platform::ui::PropertySheet {
    Q_OBJECT
public:
    explicit CLottoNumberPropertySheet(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnCommand(UINT id, platform::ui::Notify code) override;
};

// The sheet's "닫기": the handheld closes a sheet with the title bar's Done button, which
// this screen does not have.
constexpr UINT ID_NUMBER_DETAILS_CLOSE = 32830;

// Builds both pages for a copy of `record` and runs the sheet modally.
void ShowSavedSetDetails(const UserNumberRecord& record);
