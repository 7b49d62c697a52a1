/*
 * Saves one draw record as three settings, joining its numbers into a single comma-separated text.
 */
#include "update/RoundSettings.h"

#include "base/Settings.h"
#include "base/TextKit.h"
#include "platform/CodePage.h"

std::u16string FormatCurLottoNumber(const StatisticsInfo& n) {
    return FormatText("%02d,%02d,%02d,%02d,%02d,%02d,%02d", n.numbers[0], n.numbers[1], n.numbers[2], n.numbers[3],
                      n.numbers[4], n.numbers[5], n.bonus);
}

bool WriteRoundSettings(const DrawRecord& record) {
    // The && chain stops at the first failed write and undoes nothing: if the date fails, the new
    // round and numbers stay stored.
    return WriteRegDword(setting::kCurRound, static_cast<DWORD>(record.round)) &&
           WriteRegText(setting::kCurLottoNumber, FormatCurLottoNumber(record.numbers)) &&
           WriteRegText(setting::kCurLotteryDate, FixedText(record.date));
}
