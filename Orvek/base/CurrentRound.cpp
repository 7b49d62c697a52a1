/*
 * Reads the stored newest round from the registry; when that fails it logs an error line and
 * leaves the caller's value untouched.
 */
#include "base/CurrentRound.h"

#include "KRCBL.h"
#include "base/Globals.h"
#include "base/Settings.h"

bool ReadCurrentRound(int* round) {
    ORVEK_LOG(LOG_PROGRESS, u"단말기의 최종회차 확인을 시작합니다.\n");
    DWORD value = 0;
    if (!KB_GetRegDW(HKEY_LOCAL_MACHINE, setting::kCurRound.key, setting::kCurRound.name, &value)) {
        ORVEK_LOG(LOG_ERROR, kLogRegReadFailed, setting::kCurRound.name);
        return false;
    }
    *round = static_cast<int>(value);
    ORVEK_LOG(LOG_PROGRESS, u"단말기의 최종회차 확인이 정상적으로 종료되었습니다.[%d회]\n", *round);
    return true;
}
