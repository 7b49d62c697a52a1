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
    if (!TryReadRegText(kRegLottoInfo, u"LuckyNumber", &text)) {
        ORVEK_LOG(LOG_ERROR, kLogRegReadFailed, u"LuckyNumber");
        return false;
    }
    if (!text.empty()) return true;
    return GenerateLuckyNumber(nullptr) == LuckyNumberResult::Stored;
}
