#include "update/RoundSettings.h"

#include <cstdio>

#include "base/Settings.h"
#include "platform/CodePage.h"

std::u16string FormatCurLottoNumber(const StatisticsInfo& n) {
    char text[64];
    std::snprintf(text, sizeof text, "%02d,%02d,%02d,%02d,%02d,%02d,%02d", n.numbers[0], n.numbers[1], n.numbers[2],
                  n.numbers[3], n.numbers[4], n.numbers[5], n.bonus);
    return platform::FromUtf8(text);
}

bool WriteRoundSettings(const DrawRecord& record) {
    return WriteRegDword(setting::kCurRound, static_cast<DWORD>(record.round)) &&
           WriteRegText(setting::kCurLottoNumber, FormatCurLottoNumber(record.numbers)) &&
           WriteRegText(setting::kCurLotteryDate, FixedText(record.date));
}
