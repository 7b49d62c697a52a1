// The draw details screen (a round with its stores, one without) and its round entry.
#include "Gallery.h"
#include "update/ui/CViewLottoInfoDlg.h"

ORVEK_GALLERY_SCREEN(draw_details) {
    ctx.ShootModal("draw_details", [] {
        CViewLottoInfoDlg dlg;
        dlg.DoModal();
    });
    ctx.ShootModal(
        "draw_details_no_store",
        [] {
            CViewLottoInfoDlg dlg;
            dlg.DoModal();
        },
        [](platform::ui::Dialog& dlg) {
            if (auto* details = dynamic_cast<CViewLottoInfoDlg*>(&dlg)) details->ShowRound(100);
        });
    ctx.ShootModal("draw_details_search", [] {
        CViewLottoInfoSearchDlg dlg;
        dlg.DoModal();
    });
}
