/*
 * Loads one round's history records, formats them as display texts, and decides which round a step
 * or a search may show. LoadDrawDetails fills the two records that the text and row functions
 * read. ReadNewestDetailsRound supplies the upper limit for StepDetailsRound and CheckRoundSearch,
 * and the latter judges the number ParseRoundEntry made of the typed text.
 */
#include "update/DrawDetails.h"

#include <cstring>
#include <string>

#include "base/CurrentRound.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/TextKit.h"
#include "store/DrawFiles.h"

int ReadNewestDetailsRound() {
    int round = 0;
    if (!ReadCurrentRound(&round)) return kDetailsRoundWhenUnknown;
    return round;
}

bool LoadDrawDetails(int round, DrawDetails* out) {
    out->round = round;
    std::memset(&out->record, 0, sizeof out->record);
    std::memset(&out->detail, 0, sizeof out->detail);
    // Both records must be readable: if only the detail record fails, the draw record already read
    // is cleared as well, so callers never see half a round.
    if (!ReadDrawRecord(round, &out->record) || !ReadDrawDetailRecord(round, &out->detail)) {
        std::memset(&out->record, 0, sizeof out->record);
        std::memset(&out->detail, 0, sizeof out->detail);
        ORVEK_LOG(LOG_ERROR, u"Lotto정보 취득처리가 비정상적으로 종료되었습니다.\n");
        return false;
    }
    return true;
}

std::u16string DrawTitleText(const DrawRecord& record) {
    return DecimalText(record.round) + u"회 당첨결과 " + FixedText(record.date);
}

std::u16string DrawNumbersText(const DrawRecord& record) {
    std::u16string line;
    for (std::uint16_t n : record.numbers.numbers) line += (line.empty() ? u"" : u" ") + TwoDigitText(n);
    return line + u" + " + TwoDigitText(record.numbers.bonus);
}

std::vector<TierRow> DrawTierRows(const DrawRecord& record) {
    std::vector<TierRow> rows;
    for (const PrizeTier& t : record.tiers)
        rows.push_back({FixedText(t.rank), FixedText(t.winners) + u"명", FixedText(t.amount)});
    return rows;
}

std::vector<StoreRow> DrawStoreRows(const DrawDetailRecord& detail) {
    std::vector<StoreRow> rows;
    for (const StoreEntry& e : detail.entries) {
        if (!IsStoreEntryInUse(e)) break;
        rows.push_back({FixedText(e.name), FixedText(e.kind), FixedText(e.address)});
    }
    return rows;
}

int StepDetailsRound(int shown, int delta, int newest) {
    // Added in 64 bits so that a large delta cannot overflow int before the range test. With
    // newest 262, a step of +1 from 262 gives 263 and 262 stays.
    const long long target = static_cast<long long>(shown) + delta;
    if (target < 1 || target > newest) return shown;
    return static_cast<int>(target);
}

int ParseRoundEntry(std::u16string_view text) {
    if (text.empty() || text == kRoundEntryHint) return kRoundEntryNone;
    std::uint64_t value = 0;  // at most nine digits: fits
    if (!ParseDigitField(text, 1, static_cast<std::size_t>(kRoundEntryMaxDigits), &value)) return kRoundEntryNone;
    return static_cast<int>(value);
}

RoundSearchOutcome CheckRoundSearch(int entered, int newest, std::u16string* message) {
    message->clear();
    // Tested before the range, because -1 is also below 1 and would otherwise be reported as a
    // round that does not exist. An entered 0 does get that message.
    if (entered == kRoundEntryNone) {
        *message = u"당첨회차가 입력되지 않았습니다.";
        return RoundSearchOutcome::NoEntry;
    }
    if (entered > newest || entered < 1) {
        *message =
            DecimalText(entered) + u"회차 당첨정보는 존재하지 않습니다.\r\n(최신회차:" + DecimalText(newest) + u")";
        return RoundSearchOutcome::NoSuchRound;
    }
    return RoundSearchOutcome::Show;
}
