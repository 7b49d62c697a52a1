// The number combination screens: the board with picks, the verification progress pop-up
// caught while its job searches, the result, the option guide; and the settings screens
// (both pages of the settings sheet and the verify-filter range screen).
#include <QComboBox>

#include "Gallery.h"
#include "app/ui/COptionSheet.h"
#include "app/ui/COptionVerifyFilterRangeDlg.h"
#include "combination/CombinationBoard.h"
#include "combination/ui/CCombinationLottoNumberDlg.h"
#include "combination/ui/CCombinationNumberOptionGuideDlg.h"
#include "combination/ui/CVerifyProcDlg.h"
#include "combination/ui/CViewVerifyResultDlg.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/Ui.h"

ORVEK_GALLERY_SCREEN(combination_board) {
    ctx.ShootModal(
        "combination_board",
        [] {
            CCombinationLottoNumberDlg dlg;
            dlg.SetDay(CalendarDate{2009, 10, 18});
            dlg.DoModal();
        },
        [](platform::ui::Dialog& d) {
            auto& dlg = static_cast<CCombinationLottoNumberDlg&>(d);
            const int f = platform::ui::Factor();
            for (int n : {3, 14, 27, 35, 45}) {
                const BoardRect r = BoardCellRect(n - 1, f);
                // A number waits for the pen-up (a hold would exclude it).
                const QPoint p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                dlg.OnLButtonDown(p);
                dlg.OnLButtonUp(p);
            }
            // The automatic pick over the five picks (the question is answered yes).
            const BoardRect a = BoardCellRect(kBoardAutoCell, f);
            dlg.OnLButtonDown(QPoint((a.left + a.right) / 2, (a.top + a.bottom) / 2));
        });
}

ORVEK_GALLERY_SCREEN(verify_progress) {
    ctx.ShootModal("verify_progress", [] {
        NumberArray set{3, 14, 27};
        CVerifyProcDlg dlg;
        dlg.SetNumberSet(&set);
        dlg.SetMode(kVerifyModeGenerate);
        if (dlg.LoadHistory()) dlg.DoModal();
    });
}

ORVEK_GALLERY_SCREEN(verify_result) {
    ctx.ShootModal("verify_result", [] {
        const NumberArray set{5, 11, 23, 30, 41, 44};
        const NumberArray results{2, 1, 2, 2, 2, 0, 0, 1, 2};
        CViewVerifyResultDlg dlg;
        dlg.SetNumberSet(&set);
        dlg.SetResults(&results);
        dlg.SetDay(CalendarDate{2009, 10, 18});
        dlg.DoModal();
    });
}

ORVEK_GALLERY_SCREEN(option_guide) {
    ctx.ShootModal("option_guide", [] {
        CCombinationNumberOptionGuideDlg dlg;
        dlg.SetTitle(kVerifyFilterNames[5]);
        dlg.SetFilterNumber(5);
        dlg.DoModal();
    });
}

ORVEK_GALLERY_SCREEN(settings_verify_option) {
    ctx.ShootModal("settings_verify_option", [] { RunOptionSheet(nullptr); });
}

ORVEK_GALLERY_SCREEN(settings_log) {
    ctx.ShootModal(
        "settings_log", [] { RunOptionSheet(nullptr); },
        [](platform::ui::Dialog& d) { static_cast<platform::ui::PropertySheet&>(d).SetActivePage(1); });
}

ORVEK_GALLERY_SCREEN(settings_filter_range) {
    ctx.ShootModal(
        "settings_filter_range",
        [] {
            COptionVerifyFilterRangeDlg dlg;
            dlg.DoModal();
        },
        [](platform::ui::Dialog& d) {
            // A filter with a minimum and a maximum.
            auto* list = d.GetDlgItemAs<QComboBox>(IDC_RANGE_FILTER_LIST);
            list->setCurrentIndex(1);
            emit list->activated(1);
        });
}
