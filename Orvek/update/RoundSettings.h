#pragma once
// The settings that name the newest round on the device: "CurRound", "CurLottoNumber" and
// "CurLotteryDate" of the LottoInfo key. Every writer goes through here, so the three
// values always come from one record.
#include <string>

#include "store/DrawRecords.h"

// "01,10,19,20,24,40,23": the six numbers, then the bonus.
std::u16string FormatCurLottoNumber(const StatisticsInfo& numbers);

// Writes the three values from the record, in this order. At the first value that cannot
// be written the write-failure line names it and the result is false.
bool WriteRoundSettings(const DrawRecord& record);
