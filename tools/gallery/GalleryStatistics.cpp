// The statistics sheet, one picture per page (on the shipped history).
#include "Gallery.h"
#include "platform/ui/PropertySheet.h"
#include "statistics/ui/CViewStatisticsSheet.h"

namespace {

// OpenStatisticsSheet takes no page, so the prepare step, which runs before the picture is taken,
// switches the shown sheet to it.
void ShootPage(GalleryContext& ctx, const std::string& name, int page) {
    ctx.ShootModal(
        name, [] { OpenStatisticsSheet(nullptr); },
        [page](platform::ui::Dialog& dlg) {
            if (auto* sheet = dynamic_cast<platform::ui::PropertySheet*>(&dlg)) sheet->SetActivePage(page);
        });
}

}  // namespace

ORVEK_GALLERY_SCREEN(statistics_pages) {
    const char* names[] = {"statistics_count",   "statistics_sum",    "statistics_lastdigit",
                           "statistics_oddeven", "statistics_spread", "statistics_recent"};
    // The index i picks both name and page, so names must stay in the sheet's page order.
    for (int i = 0; i < 6; ++i) ShootPage(ctx, names[i], i);
}
