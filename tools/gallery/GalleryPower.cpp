// What the filters do: the range screen with its power line, the "검증필터 효과" list.
#include <QComboBox>
#include <functional>

#include "Gallery.h"
#include "app/ui/COptionVerifyFilterRangeDlg.h"
#include "combination/CombinationSettings.h"
#include "combination/ui/CCombinationLottoNumberDlg.h"
#include "combination/ui/CFilterPowerDlg.h"
#include "combination/ui/CViewVerifyResultDlg.h"
#include "store/DrawFiles.h"

namespace {
// The count runs on a worker: events are served until it is shown (at most 20 s).
void WaitFor(const std::function<bool()>& done) {
    // done is asked before each turn, so a finished count costs no wait. Running out of turns is
    // not reported: the picture then shows whatever the screen holds.
    for (int i = 0; i < 2000 && !done(); ++i) GalleryContext::ProcessEvents(10);
}
}  // namespace

ORVEK_GALLERY_SCREEN(filter_power_line) {
    ctx.ShootModal(
        "filter_power_line",
        [] {
            COptionVerifyFilterRangeDlg dlg;
            dlg.DoModal();
        },
        [](platform::ui::Dialog& d) {
            auto& dlg = static_cast<COptionVerifyFilterRangeDlg&>(d);
            // The wait belongs in this step because the picture is taken right after it returns.
            WaitFor([&] { return !dlg.PowerPending(); });
        });
}

ORVEK_GALLERY_SCREEN(filter_power_list) {
    std::vector<StatisticsInfo> history;
    // Without a history there is nothing to count, so the screen is left out and no failure is
    // added.
    if (!LoadStatisticsInfo(&history)) return;
    ctx.ShootModal(
        "filter_power_list",
        [&] {
            FilterPowerRequest r;
            // The request holds only a pointer, so history is declared outside the lambda and
            // outlives the dialog and its count.
            r.history = &history;
            ReadStoredFilterRanges(r.ranges);
            r.ticks.fill(1);
            CFilterPowerDlg dlg;
            dlg.SetRequest(r);
            dlg.DoModal();
        },
        [](platform::ui::Dialog& d) {
            auto& dlg = static_cast<CFilterPowerDlg&>(d);
            WaitFor([&] { return dlg.Counted(); });
        });
}

// Every filter without power: the note names them all, on as many lines as it takes.
ORVEK_GALLERY_SCREEN(filter_power_all_weak) {
    ctx.ShootModal("filter_power_all_weak", [] {
        // A result made by hand needs no worker and so no wait. Each row keeps half of all sets
        // and passes 500 of 1000 rounds: 50 % against 50 %, so the filter does no better than
        // chance.
        FilterPowerResult r;
        r.backtestRounds = 1000;
        for (FilterPowerRow& row : r.filters) {
            row.keptSets = kAllSetCount / 2;
            row.drawsPassed = 500;
        }
        r.allTicked = r.filters[0];
        CFilterPowerDlg dlg;
        dlg.SetResult(r);
        dlg.DoModal();
    });
}

// The board with numbers crossed out by tap-and-hold, picks and the automatic pick on.
ORVEK_GALLERY_SCREEN(combination_board_excluded) {
    ctx.ShootModal(
        "combination_board_excluded",
        [] {
            // The 64-bit type is needed because bits 33 and 40 do not fit a 32-bit shift. The mask
            // is stored before the dialog is built so that the board can open with it.
            StoreExcludeNumbers((std::uint64_t(1) << 7) | (std::uint64_t(1) << 19) | (std::uint64_t(1) << 33) |
                                (std::uint64_t(1) << 40));
            CCombinationLottoNumberDlg dlg;
            dlg.SetDay(CalendarDate{2009, 10, 18});
            dlg.DoModal();
            // The stored mask outlives the dialog, so it is cleared here or the later board
            // screens would show the same numbers crossed out.
            StoreExcludeNumbers(0);
        },
        [](platform::ui::Dialog& d) {
            auto& dlg = static_cast<CCombinationLottoNumberDlg&>(d);
            const int f = platform::ui::Factor();
            for (int n : {3, 14}) {
                // Cells count from 0 and numbers from 1: number 14 is cell 13. Press and release
                // hit the same centre point, which makes it a tap.
                const BoardRect r = BoardCellRect(n - 1, f);
                const QPoint p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                dlg.OnLButtonDown(p);
                dlg.OnLButtonUp(p);
            }
            // The automatic pick comes after the two taps so that it works on top of them.
            const BoardRect a = BoardCellRect(kBoardAutoCell, f);
            dlg.OnLButtonDown(QPoint((a.left + a.right) / 2, (a.top + a.bottom) / 2));
            if (auto* games = dlg.GetDlgItemAs<QComboBox>(IDC_COMBINATION_GAMES)) games->setCurrentIndex(4);
        });
}

// Five sets found at once: one row of balls each, the third tapped.
ORVEK_GALLERY_SCREEN(verify_result_five) {
    // Static, because the dialog is given pointers into both lists and the lambda captures
    // nothing. results[i] belongs to sets[i], so the two must keep the same length.
    static const std::vector<NumberArray> sets{{3, 14, 21, 27, 35, 42},
                                               {1, 9, 16, 25, 33, 44},
                                               {5, 11, 23, 30, 41, 45},
                                               {2, 8, 17, 26, 38, 40},
                                               {6, 12, 19, 28, 31, 43}};
    static const std::vector<NumberArray> results(5, NumberArray(kVerifyFilterCount, VerifyPassed));
    ctx.ShootModal(
        "verify_result_five",
        [] {
            CViewVerifyResultDlg dlg;
            dlg.SetNumberSet(&sets[0]);
            dlg.SetResults(&results[0]);
            dlg.SetSets(&sets, &results);
            dlg.SetDay(CalendarDate{2009, 10, 18});
            dlg.DoModal();
        },
        [](platform::ui::Dialog& d) {
            auto& dlg = static_cast<CViewVerifyResultDlg&>(d);
            // Rows count from 0, so 2 is the third set.
            dlg.OnLButtonDown(dlg.SetRowRect(2).center());
        });
}
