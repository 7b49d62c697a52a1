// The wheel screens: the pool on the grid with a key and the guarantee chosen, the progress
// pop-up caught while the builder works, and the result of a small wheel with its proof.
#include "Gallery.h"
#include "combination/ui/CWheelDlg.h"
#include "combination/ui/CWheelProcDlg.h"
#include "combination/ui/CWheelResultDlg.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "platform/ui/Ui.h"

ORVEK_GALLERY_SCREEN(wheel_pool) {
    ctx.ShootModal(
        "wheel_pool",
        [] {
            CWheelDlg dlg;
            dlg.SetDay(CalendarDate{2009, 10, 18});
            dlg.SetStartNumbers(0);
            dlg.DoModal();
        },
        [](platform::ui::Dialog& d) {
            auto& dlg = static_cast<CWheelDlg&>(d);
            for (int n : {3, 7, 11, 12, 15, 19, 23, 27, 30, 34, 38, 42}) dlg.TapNumber(n);
            dlg.HoldNumber(7);
            dlg.SelectGuarantee(WheelGuarantee{3, 4});
        });
}

ORVEK_GALLERY_SCREEN(wheel_progress) {
    ctx.ShootModal("wheel_progress", [] {
        WheelBuildRequest request;
        ParseNumberList("1-30", &request.spec.pool);
        request.spec.guarantee = WheelGuarantee{3, 6};
        request.seconds = 5;
        CWheelProcDlg dlg;
        dlg.Job().SetRequest(request);
        dlg.DoModal();
        dlg.FinishJob();
    });
}

ORVEK_GALLERY_SCREEN(wheel_result) {
    static WheelOutcome outcome;
    WheelBuildRequest request;
    ParseNumberList("3,7,11,12,15,19,23,27,30,34", &request.spec.pool);
    request.spec.guarantee = WheelGuarantee{3, 4};
    request.effort = 0.06;  // a proven wheel is all the picture needs
    outcome = MakeWheel(request);
    ctx.ShootModal("wheel_result", [] {
        CWheelResultDlg dlg;
        dlg.SetOutcome(&outcome);
        dlg.SetDay(CalendarDate{2009, 10, 18});
        dlg.DoModal();
    });
}
