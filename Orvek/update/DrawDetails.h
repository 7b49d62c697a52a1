#pragma once
// The result of one round as the draw details screen and "orvek-cli draw" show it: the
// title, the seven numbers, the five prize tiers and the first-prize stores, read from the
// history files; stepping between rounds and the round search's rules.
#include <string>
#include <string_view>
#include <vector>

#include "store/DrawRecords.h"

// The upper limit of navigation: "CurRound", or 262 when it cannot be read.
int ReadNewestDetailsRound();
constexpr int kDetailsRoundWhenUnknown = 262;

struct DrawDetails {
    int round = 0;  // the round asked for
    DrawRecord record{};
    DrawDetailRecord detail{};
};
// Clears both records and reads the round's DrawRecord and DrawDetailRecord. A failed read
// logs "Lotto정보 취득처리가 비정상적으로 종료되었습니다." and leaves the cleared values.
bool LoadDrawDetails(int round, DrawDetails* out);

// "%d회 당첨결과 %s" with the round and date of the record (a cleared record gives round 0).
std::u16string DrawTitleText(const DrawRecord& record);
// "NN NN NN NN NN NN + BB".
std::u16string DrawNumbersText(const DrawRecord& record);

struct TierRow {
    std::u16string rank, winners, amount;  // winners carries "명"
};
std::vector<TierRow> DrawTierRows(const DrawRecord& record);

struct StoreRow {
    std::u16string name, kind, address;
};
// The stores, in order, while an entry has a name or an address (at most 20); none when the
// first entry is empty, whatever follows it.
std::vector<StoreRow> DrawStoreRows(const DrawDetailRecord& detail);
inline constexpr const char16_t* kNoStoreText = u"판매점정보가 존재하지 않습니다.";

// The round a previous (-1) or next (+1) step shows: only rounds 1 to newest; otherwise the
// shown round stays.
int StepDetailsRound(int shown, int delta, int newest);

// ---- round search --------------------------------------------------------------------------

inline constexpr const char16_t* kRoundEntryHint = u"회차를 입력해주세요...";
// A round has at most this many digits (so the number always fits in an int).
constexpr int kRoundEntryMaxDigits = 9;
constexpr int kRoundEntryNone = -1;
// The round entry's result: the number of a text of digits only, or -1 for an empty text,
// the hint, anything else, or a number too large for a round.
int ParseRoundEntry(std::u16string_view text);

// What the search does with the entered round: show it, or tell the user why not (the
// message box text).
enum class RoundSearchOutcome { Show, NoEntry, NoSuchRound };
RoundSearchOutcome CheckRoundSearch(int entered, int newest, std::u16string* message);
