// The application shell's screens: the home screen and the about box.
#include "Gallery.h"
#include "app/ui/CMainDlg.h"
#include "app/ui/CVersionInfoDlg.h"

ORVEK_GALLERY_SCREEN(main_screen) {
    ctx.ShootModal("main", [] {
        CMainDlg dlg;
        dlg.DoModal();
    });
}

ORVEK_GALLERY_SCREEN(main_about) {
    ctx.ShootModal("about", [] {
        CVersionInfoDlg dlg;
        dlg.DoModal();
    });
}
