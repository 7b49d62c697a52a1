// The update screens: the update screen before and after an update, the fetch's progress
// pop-up and the winning-check result list. Our update server runs in-process on a free
// port, pretending the rounds up to 362 (and for the progress shot, many more) exist.
#include <cstdlib>
#include <memory>
#include <string>

#include "Gallery.h"
#include "UpdatePages.h"
#include "UpdateServer.h"
#include "controls/CKRC_ColorListCtrl.h"
#include "controls/CKRC_ColorProgressCtrl.h"
#include "platform/ui/Dialog.h"
#include "store/DayFileStore.h"
#include "store/DrawCsv.h"
#include "update/UpdateSequence.h"
#include "update/ui/CUpdateDlg.h"
#include "update/ui/CUpdateProcDlg.h"
#include "update/ui/CWinNumberResultDlg.h"

namespace {

// Serves rounds up to `last` and points both sources at the server while it lives.
class GalleryServer {
public:
    explicit GalleryServer(int last) {
        std::vector<DrawFacts> facts;
        std::string error;
        UpdatePages pages;
        if (!ReadDrawCsv(ORVEK_DRAWS_CSV, &facts, &error) || !pages.Load(facts, last, &error)) {
            std::fprintf(stderr, "orvek-gallery: update pages: %s\n", error.c_str());
            return;
        }
        server_ = std::make_unique<UpdateServer>(std::move(pages));
        if (!server_->Start("127.0.0.1", 0, &error)) {
            std::fprintf(stderr, "orvek-gallery: update server: %s\n", error.c_str());
            server_.reset();
            return;
        }
        setenv("ORVEK_RESULTS_SITE", server_->BaseAddress().c_str(), 1);
        setenv("ORVEK_UPDATE_SERVER", server_->BaseAddress().c_str(), 1);
    }
    ~GalleryServer() {
        unsetenv("ORVEK_RESULTS_SITE");
        unsetenv("ORVEK_UPDATE_SERVER");
    }

private:
    std::unique_ptr<UpdateServer> server_;
};

UserNumberRecord Checked(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d, std::uint16_t e,
                         std::uint16_t f, int rank, const char16_t* amount) {
    const std::uint16_t numbers[6] = {a, b, c, d, e, f};
    const std::uint16_t verify[kVerifySlots] = {2, 2, 2, 2, 1, 2, 2, 2, 2};
    DayFileStore store;
    store.FillCurrentRecord(numbers, verify, 0, 1, 1, 362, rank, amount, 2009, 11, 2);
    return store.CurrentRecord();
}

// The screen as it reads once its check has answered.
void ShowCheckResult(platform::ui::Dialog& d) {
    if (auto* update = dynamic_cast<CUpdateDlg*>(&d)) update->WaitForCheck();
}

}  // namespace

ORVEK_GALLERY_SCREEN(update_1_before) {
    GalleryServer server(362);
    ctx.ShootModal(
        "update_before",
        [] {
            CUpdateDlg dlg;
            dlg.DoModal();
        },
        ShowCheckResult);
}

ORVEK_GALLERY_SCREEN(update_2_progress) {
    // Enough rounds that the shot catches the fetch under way.
    GalleryServer server(1100);
    ctx.ShootModal(
        "update_progress",
        [] {
            UpdateFetchJob fetch(StoredSourceChoice(), 359, 1100);
            CUpdateProcDlg dlg(&fetch);
            dlg.DoModal();
        },
        [](platform::ui::Dialog& d) {
            // As a short update looks half way through.
            if (auto* proc = dynamic_cast<CUpdateProcDlg*>(&d))
                proc->Progress()->SetPos(proc->Progress()->GetUpper() / 2);
        });
}

ORVEK_GALLERY_SCREEN(update_3_after) {
    GalleryServer server(362);
    {
        // The whole update, headless, as orvek-cli runs it.
        UpdateFrontEnd plain;
        RunUpdate(StoredSourceChoice(), plain);
    }
    ctx.ShootModal(
        "update_after",
        [] {
            CUpdateDlg dlg;
            dlg.DoModal();
        },
        ShowCheckResult);
}

ORVEK_GALLERY_SCREEN(update_4_result) {
    const std::vector<UserNumberRecord> results = {
        Checked(2, 3, 22, 27, 30, 40, 1, u"1,729,424,650원"),
        Checked(2, 3, 22, 27, 29, 30, 2, u"58,540,522원"),
        Checked(1, 2, 5, 6, 7, 8, NoRank, u""),
        Checked(3, 9, 22, 27, 30, 41, 4, u"50,000원"),
        Checked(2, 11, 22, 33, 40, 44, 5, u"5,000원"),
    };
    ctx.ShootModal(
        "update_result",
        [&] {
            CWinNumberResultDlg dlg(results);
            dlg.DoModal();
        },
        [](platform::ui::Dialog& d) {
            if (auto* list = dynamic_cast<CWinNumberResultDlg*>(&d)) list->List()->SetCheck(1, true);
        });
}
