#include "app/ui/LuckyNumber.h"

#include "KRCBL.h"
#include "app/MainScreen.h"
#include "app/Settings.h"
#include "combination/ui/CVerifyProcDlg.h"
#include "store/DrawFiles.h"

LuckyNumberResult GenerateLuckyNumber(QWidget* parent) {
    // The job needs at least one history record; without one it is not started at all.
    // A missing history file is not opened either, so that it is not created empty.
    std::u16string history;
    if (!GetDataFilePath(DataPathStatistics, &history) || !KB_IsFileExist(history.c_str()))
        return LuckyNumberResult::NoHistory;
    NumberArray set;
    CVerifyProcDlg dlg(parent);
    dlg.SetNumberSet(&set);
    dlg.SetMode(kVerifyModeGenerate);
    if (!dlg.LoadHistory()) return LuckyNumberResult::NoHistory;
    const int result = dlg.DoModal();
    if (result == platform::ui::IDOK) {
        const std::u16string text = FormatLuckyNumber(set);
        if (!KB_SetRegSZ(HKEY_LOCAL_MACHINE, kRegLottoInfo, u"LuckyNumber", text.c_str())) {
            ORVEK_LOG(LOG_ERROR, kLogRegWriteFailed, u"LuckyNumber");
            return LuckyNumberResult::WriteFailed;
        }
    }
    if (dlg.TimedOut()) return LuckyNumberResult::TimedOut;
    return result == platform::ui::IDOK ? LuckyNumberResult::Stored : LuckyNumberResult::NotFinished;
}

bool RefreshLuckyNumber() {
    WCHAR text[513] = {};  // 1024 bytes of value and a terminator the read never overwrites
    if (!KB_GetRegSZ(HKEY_LOCAL_MACHINE, kRegLottoInfo, u"LuckyNumber", text)) {
        ORVEK_LOG(LOG_ERROR, kLogRegReadFailed, u"LuckyNumber");
        return false;
    }
    if (text[0] != 0) return true;
    return GenerateLuckyNumber(nullptr) == LuckyNumberResult::Stored;
}
