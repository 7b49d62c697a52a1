// The statistics sheet, one picture per page (on the shipped history).
#include <QComboBox>
#include <QPoint>

#include "Gallery.h"
#include "controls/CKRC_BarChart.h"
#include "platform/ui/PropertySheet.h"
#include "statistics/ui/CViewStatisticsSheet.h"

namespace {

// The page as a list, or as its chart with one column tapped (what a tap shows).
void ShootPage(GalleryContext& ctx, const std::string& name, int page, bool chart) {
    ctx.ShootModal(
        name, [] { OpenStatisticsSheet(nullptr); },
        [page, chart](platform::ui::Dialog& dlg) {
            auto* sheet = dynamic_cast<platform::ui::PropertySheet*>(&dlg);
            if (!sheet) return;
            sheet->SetActivePage(page);
            if (!chart) return;
            auto* p = dynamic_cast<CStatisticsPage*>(sheet->GetPage(page));
            if (!p) return;
            p->SendCommand(ID_STATISTICS_SHOW_CHART, platform::ui::Notify::Command);
            GalleryContext::ProcessEvents();
            if (CKRC_BarChart* c = p->Chart()) c->TapAt(QPoint(c->width() * 2 / 5, c->height() / 2));
        });
}

}  // namespace

ORVEK_GALLERY_SCREEN(statistics_pages) {
    const char* names[] = {"statistics_count",   "statistics_sum",    "statistics_lastdigit",
                           "statistics_oddeven", "statistics_spread", "statistics_recent"};
    for (int i = 0; i < 6; ++i) ShootPage(ctx, names[i], i, false);
    for (int i = 0; i < 6; ++i) ShootPage(ctx, std::string(names[i]) + "_chart", i, true);
}

// The round list of the first page dropped down: it opens inside the screen, however long.
ORVEK_GALLERY_SCREEN(statistics_rounds_open) {
    ctx.ShootModal(
        "statistics_rounds_open", [] { OpenStatisticsSheet(nullptr); },
        [](platform::ui::Dialog& dlg) {
            auto* sheet = dynamic_cast<platform::ui::PropertySheet*>(&dlg);
            auto* page = sheet ? dynamic_cast<CStatisticsPage*>(sheet->GetPage(0)) : nullptr;
            if (!page) return;
            if (auto* rounds = page->GetDlgItemAs<QComboBox>(page->Ids().firstCombo)) rounds->showPopup();
        });
}
