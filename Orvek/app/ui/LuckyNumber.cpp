#include "app/ui/LuckyNumber.h"

#include "KRCBL.h"
#include "app/MainScreen.h"
#include "base/Settings.h"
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
        if (!StoreLuckyNumber(set)) return LuckyNumberResult::WriteFailed;
    }
    if (dlg.TimedOut()) return LuckyNumberResult::TimedOut;
    return result == platform::ui::IDOK ? LuckyNumberResult::Stored : LuckyNumberResult::NotFinished;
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
