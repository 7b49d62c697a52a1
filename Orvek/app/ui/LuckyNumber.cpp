/*
 * Start-up fills an empty lucky number setting by running the generation behind the verification
 * screen; a stored text is kept whatever it holds, and a failed read ends before generating.
 */
#include "app/ui/LuckyNumber.h"

#include "app/MainScreen.h"
#include "base/Settings.h"
#include "combination/ui/CVerifyProcDlg.h"

LuckyNumberResult GenerateLuckyNumber(QWidget* parent) {
    VerifyOnScreen frontEnd(parent);
    return GenerateLuckyNumber(frontEnd);
}

bool RefreshLuckyNumber() {
    std::u16string text;
    if (!TryReadRegText(setting::kLuckyNumber, &text)) {
        ORVEK_LOG(LOG_ERROR, kLogRegReadFailed, setting::kLuckyNumber.name);
        return false;
    }
    if (!text.empty()) return true;
    return GenerateLuckyNumber(nullptr) == LuckyNumberResult::Stored;
}
