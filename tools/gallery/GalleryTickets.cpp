// Tickets and the ledger: the ticket confirmation after reading an address, the details
// sheet's "과거 당첨 이력" page and the search with its cost / winnings line (on the saved
// sets of October 2009 that the saved-numbers fixture writes).
#include <QDateEdit>
#include <QLineEdit>

#include "Gallery.h"
#include "platform/ui/PropertySheet.h"
#include "saved/ui/CLottoInfoManagerSearchDlg.h"
#include "saved/ui/CLottoNumberPropertySheet.h"
#include "saved/ui/CTicketRegisterDlg.h"
#include "store/DayFileStore.h"

using platform::ui::Dialog;

ORVEK_GALLERY_SCREEN(tickets_confirm) {
    ctx.ShootModal(
        "tickets_confirm",
        [] {
            CTicketRegisterDlg dlg;
            dlg.DoModal();
        },
        [](Dialog& dlg) {
            auto* field = dlg.GetDlgItemAs<QLineEdit>(IDC_TICKET_ADDRESS);
            if (!field) return;
            field->setText(
                QStringLiteral("https://tickets.invalid/"
                               "?v=0359q011019202440m010203040506s401019202423q111213141516m4544434241400012345678"));
            field->setCursorPosition(0);
            dlg.SendCommand(IDC_TICKET_READ);
        });
}

ORVEK_GALLERY_SCREEN(tickets_backtest) {
    // Round 359's own numbers: their first prize and every smaller win before it.
    UserNumberRecord set{};
    const std::uint16_t numbers[6] = {1, 10, 19, 20, 24, 40};
    std::copy(std::begin(numbers), std::end(numbers), set.numbers);
    set.year = 2009;
    set.month = 10;
    set.day = 17;
    ctx.ShootModal(
        "tickets_backtest", [&] { ShowSavedSetDetails(set); },
        [](Dialog& dlg) {
            if (auto* sheet = dynamic_cast<platform::ui::PropertySheet*>(&dlg)) sheet->SetActivePage(2);
        });
}

ORVEK_GALLERY_SCREEN(tickets_search_summary) {
    ctx.ShootModal(
        "tickets_search_summary",
        [] {
            CLottoInfoManagerSearchDlg dlg;
            dlg.DoModal();
        },
        [](Dialog& dlg) {
            dlg.GetDlgItemAs<QDateEdit>(IDC_SEARCH_FROM)->setDate(QDate(2009, 10, 1));
            dlg.GetDlgItemAs<QDateEdit>(IDC_SEARCH_TO)->setDate(QDate(2009, 10, 31));
            dlg.SendCommand(IDC_SEARCH_START);
        });
}
