#pragma once
// Saved number sets ("Data\User\YYYY\MM\DD.udf") and the month summaries ("...\MM\00.udf").
// Layouts as on disk: little-endian, UTF-16LE texts zero-terminated in fixed fields,
// reserved bytes zero. The structs are pinned by static_asserts; Serialize / Parse write and
// read the bytes explicitly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/DrawRecords.h"

constexpr std::uint16_t NoRank = 99;  // compared with a draw and not won
constexpr std::size_t kVerifySlots = 30;

// One saved set, 540 bytes.
struct UserNumberRecord {
    std::uint16_t numbers[6];  // ascending as saved
    std::uint16_t reserved1;
    std::uint16_t verify[kVerifySlots];  // VerifyResult per filter, nine in use
    std::uint16_t reserved2;
    std::int32_t unusable;  // 1: can no longer take part in a draw
    std::int32_t awaiting;  // 1: entered for the coming draw
    std::int32_t checked;   // 1: compared with a draw
    std::uint16_t round;    // round of that draw, 0 before
    std::uint16_t rank;     // 1-5 prize rank, NoRank, 0 before
    char16_t amount[20];    // prize amount text of the won rank, empty when not won
    std::int16_t year;      // registration date: the day file it was saved into
    std::int16_t month;
    std::int16_t day;
    std::uint8_t reserved3[402];
};

// Counts of one day in a month summary, 16 bytes.
struct DayCounts {
    std::uint16_t all;
    std::uint16_t awaiting;  // awaiting 1, unusable 0, checked 0
    std::uint16_t won;       // checked 1, rank not NoRank
    std::uint16_t ranks[5];  // rank 1 to 5
};

// 31 DayCounts, day d at offset (d - 1) * 16; 496 bytes.
struct MonthSummary {
    DayCounts days[31];
};

constexpr std::size_t kUserNumberRecordSize = 540;
constexpr std::size_t kDayCountsSize = 16;
constexpr std::size_t kMonthSummarySize = 496;

static_assert(sizeof(UserNumberRecord) == kUserNumberRecordSize);
static_assert(offsetof(UserNumberRecord, reserved1) == 12);
static_assert(offsetof(UserNumberRecord, verify) == 14);
static_assert(offsetof(UserNumberRecord, reserved2) == 74);
static_assert(offsetof(UserNumberRecord, unusable) == 76);
static_assert(offsetof(UserNumberRecord, awaiting) == 80);
static_assert(offsetof(UserNumberRecord, checked) == 84);
static_assert(offsetof(UserNumberRecord, round) == 88);
static_assert(offsetof(UserNumberRecord, rank) == 90);
static_assert(offsetof(UserNumberRecord, amount) == 92);
static_assert(offsetof(UserNumberRecord, year) == 132);
static_assert(offsetof(UserNumberRecord, month) == 134);
static_assert(offsetof(UserNumberRecord, day) == 136);
static_assert(offsetof(UserNumberRecord, reserved3) == 138);
static_assert(sizeof(DayCounts) == kDayCountsSize);
static_assert(sizeof(MonthSummary) == kMonthSummarySize);

void SerializeUserNumberRecord(const UserNumberRecord& record, std::uint8_t* out);  // 540 bytes
UserNumberRecord ParseUserNumberRecord(const std::uint8_t* in);
void SerializeMonthSummary(const MonthSummary& summary, std::uint8_t* out);  // 496 bytes
MonthSummary ParseMonthSummary(const std::uint8_t* in);

// The state shown for a saved set.
enum DrawState : int {
    DrawStateNotEntered = 0,  // "미사용"
    DrawStateAwaiting = 1,    // "추첨대기"
    DrawStateUnusable = 2,    // "사용불가"
    DrawStateNotWon = 3,      // "미당첨"
    DrawStateWon = 4,         // "%d등 당첨"
};
// Later rules win: awaiting, then unusable, then a known result.
DrawState GetDrawState(const UserNumberRecord& record);
// "미사용", "추첨대기", "사용불가", "미당첨" or "3등 당첨".
std::u16string DrawStateText(const UserNumberRecord& record);

// Selection of saved sets by state (search and winning check).
enum StateFilter : int {
    StateFilterAll = 0,
    StateFilterNotEntered = 1,  // awaiting 0, unusable 0
    StateFilterAwaiting = 2,    // awaiting 1, unusable 0, checked 0
    StateFilterWon = 3,         // awaiting 1, checked 1, rank not NoRank
    StateFilterNotWon = 4,      // awaiting 1, checked 1, rank NoRank
    StateFilterUnusable = 5,    // unusable 1
};
// Any other filter value matches nothing.
bool RecordMatchesStateFilter(const UserNumberRecord& record, int filter);
