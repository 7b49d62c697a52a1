/*
 * No repair starts without a yes: a sound history returns true with no box shown, a refusal
 * returns false at once, and a failed repair returns false after its message.
 */
#include "app/ui/HistoryRepair.h"

#include "app/ui/MessageBox.h"
#include "update/HistoryCheck.h"

bool OfferHistoryRepair() {
    const HistoryHealth health = CheckHistory();
    if (health.ok) return true;
    if (ShowMessageBox(HistoryDamageText(health) + u"\n" + HistoryRepairQuestion(health), MessageBoxQuestion) !=
        kMessageBoxConfirmed)
        return false;
    std::u16string error;
    int round = 0;
    if (!RepairHistory(&error, &round)) {
        ShowMessageBox(error, MessageBoxNotice);
        return false;
    }
    ShowMessageBox(HistoryRepairedText(round), MessageBoxNotice);
    return true;
}
