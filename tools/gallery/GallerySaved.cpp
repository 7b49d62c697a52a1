// The saved-numbers screens on a month of saved sets in every colour (October 2009, "now"
// the 19th): the manager with its calendar, a day list with ticked rows, the state pop-up,
// the search with its results and progress pop-up, and both pages of the details sheet.
#include <QComboBox>
#include <QDateEdit>

#include "Gallery.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/ui/PropertySheet.h"
#include "saved/ui/CDetailViewUserNumberDlg.h"
#include "saved/ui/CLottoInfoManagerDlg.h"
#include "saved/ui/CLottoInfoManagerSearchDlg.h"
#include "saved/ui/CLottoNumberPropertySheet.h"
#include "store/DayFileStore.h"

using platform::ui::Dialog;

namespace {

struct FixtureSet {
    int day;
    std::uint16_t numbers[6];
    int unusable, awaiting, checked, rank;
    const char16_t* amount;
};

// Saved (green) on the 3rd and 24th, awaiting (orange) on the 7th and the 19th (today),
// won (pink) on the 10th and the 17th; one set in September stays off the month's counts.
const FixtureSet kSets[] = {
    {3, {3, 11, 19, 26, 33, 41}, 0, 0, 0, 0, nullptr},   {3, {5, 9, 17, 28, 36, 44}, 0, 0, 0, 0, nullptr},
    {7, {1, 8, 15, 22, 29, 40}, 0, 1, 0, 0, nullptr},    {7, {2, 13, 24, 31, 38, 45}, 0, 0, 0, 0, nullptr},
    {7, {6, 12, 18, 27, 34, 39}, 0, 0, 0, 0, nullptr},   {10, {4, 10, 21, 30, 37, 43}, 0, 1, 1, 3, u"1,542,300원"},
    {10, {7, 14, 20, 25, 32, 42}, 0, 1, 1, 99, nullptr}, {10, {9, 16, 23, 35, 40, 44}, 1, 0, 0, 0, nullptr},
    {10, {11, 17, 22, 28, 33, 45}, 0, 0, 0, 0, nullptr}, {17, {2, 6, 19, 27, 31, 38}, 0, 1, 1, 5, u"5,000원"},
    {17, {8, 13, 24, 29, 36, 41}, 0, 1, 0, 0, nullptr},  {19, {1, 12, 20, 26, 35, 43}, 0, 1, 0, 0, nullptr},
    {19, {3, 10, 18, 30, 39, 44}, 0, 1, 0, 0, nullptr},  {19, {5, 15, 21, 32, 37, 42}, 0, 0, 0, 0, nullptr},
    {24, {4, 9, 14, 25, 34, 40}, 0, 0, 0, 0, nullptr},
};

}  // namespace

ORVEK_GALLERY_FIXTURE(saved_sets) {
    // Written through the store, record by record; each write recounts its day.
    const std::uint16_t verify[kVerifySlots] = {2, 2, 1, 2, 0, 2, 2, 1, 2};
    DayFileStore store;
    int count[32] = {};
    for (const FixtureSet& s : kSets) {
        const CalendarDate day{2009, 10, s.day};
        store.FillCurrentRecord(s.numbers, verify, s.unusable, s.awaiting, s.checked, s.checked ? 361 : 0, s.rank,
                                s.amount, day.year, day.month, day.day);
        store.WriteDayRecord(day, count[s.day]++);
    }
    const std::uint16_t september[6] = {7, 11, 23, 29, 34, 45};
    store.FillCurrentRecord(september, verify, 0, 0, 0, 0, 0, nullptr, 2009, 9, 29);
    store.WriteDayRecord({2009, 9, 29}, 0);
}

// A day of twenty sets in September: its list scrolls, and each set keeps all six numbers.
ORVEK_GALLERY_FIXTURE(saved_sets_many) {
    const std::uint16_t verify[kVerifySlots] = {2, 2, 1, 2, 0, 2, 2, 1, 2};
    DayFileStore store;
    for (int i = 0; i < 20; ++i) {
        const std::uint16_t numbers[6] = {4, 5, 10, 21, 26, static_cast<std::uint16_t>(27 + i)};
        store.FillCurrentRecord(numbers, verify, 0, i % 3 == 0 ? 1 : 0, 0, 0, 0, nullptr, 2009, 9, 12);
        store.WriteDayRecord({2009, 9, 12}, i);
    }
    store.RecountDay({2009, 9, 12});
}

ORVEK_GALLERY_SCREEN(saved_daylist_scrolling) {
    ctx.ShootModal("saved_daylist_scrolling", [] { ShowSavedDayList({2009, 9, 12}); });
}

ORVEK_GALLERY_SCREEN(saved_manager) {
    ctx.ShootModal("saved_manager", [] { ShowSavedNumbersManager(); });
}

ORVEK_GALLERY_SCREEN(saved_daylist) {
    ctx.ShootModal(
        "saved_daylist",
        [] {
            ShowSavedDayList({2009, 10, 10});
        },
        [&](Dialog& dlg) {
            auto* list = dlg.GetDlgItemAs<CKRC_ColorListCtrl>(IDC_USERNUMBER_LIST);
            if (!list) return;
            list->SetCheck(1, true);
            list->SetCheck(3, true);
            // the state pop-up over the ticked rows (the batch question is answered yes)
            ctx.ShootModal("saved_state", [&] { dlg.SendCommand(ID_USERNUMBER_STATE); });
        });
}

ORVEK_GALLERY_SCREEN(saved_search) {
    auto prepare = [&](Dialog& dlg) {
        dlg.GetDlgItemAs<QDateEdit>(IDC_SEARCH_FROM)->setDate(QDate(2009, 10, 1));
        dlg.GetDlgItemAs<QDateEdit>(IDC_SEARCH_TO)->setDate(QDate(2009, 10, 31));
        dlg.SendCommand(IDC_SEARCH_START);
    };
    ctx.ShootModal(
        "saved_search",
        [] {
            CLottoInfoManagerSearchDlg dlg;
            dlg.DoModal();
        },
        prepare);
}

ORVEK_GALLERY_SCREEN(saved_search_progress) {
    // A range of a hundred years, so the pop-up is caught while it searches.
    auto prepare = [&](Dialog& dlg) {
        dlg.GetDlgItemAs<QDateEdit>(IDC_SEARCH_FROM)->setDate(QDate(1950, 1, 1));
        dlg.GetDlgItemAs<QDateEdit>(IDC_SEARCH_TO)->setDate(QDate(2050, 12, 31));
        dlg.GetDlgItemAs<QComboBox>(IDC_SEARCH_TARGET)->setCurrentIndex(StateFilterAwaiting);
        ctx.ShootModal("saved_search_progress", [&] { dlg.SendCommand(IDC_SEARCH_START); });
    };
    CLottoInfoManagerSearchDlg search;
    ctx.ShootModal(
        "saved_search_awaiting", [&] { search.DoModal(); }, prepare);
}

ORVEK_GALLERY_SCREEN(saved_details) {
    DayFileStore store;
    if (!store.LoadDay({2009, 10, 10}) || store.RecordCount() < 1) return;
    const UserNumberRecord won = store.Records()[0];
    ctx.ShootModal("saved_details_basic", [&] { ShowSavedSetDetails(won); });
    ctx.ShootModal(
        "saved_details_verify", [&] { ShowSavedSetDetails(won); },
        [](Dialog& dlg) {
            if (auto* sheet = dynamic_cast<platform::ui::PropertySheet*>(&dlg)) sheet->SetActivePage(1);
        });
}
