#pragma once
// Records of the draw history files ("stcs.lif", "info.lif", "infod.lif").
//
// The structs mirror the on-disk layout field for field; the static_asserts below pin every
// size and offset, so a struct can be copied to and from its bytes on a little-endian
// machine. The Serialize / Parse functions write and read the bytes explicitly (little-endian,
// UTF-16LE texts) and are what our own file code uses.
//
// Texts live in fixed-capacity fields: zero-terminated, zero after the terminator, cut to
// capacity - 1 characters when longer.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "LottoTypes.h"

// One prize tier inside a DrawRecord, 82 bytes.
struct PrizeTier {
    char16_t rank[5];      // "1등" ... "5등"
    char16_t winners[16];  // "1,097,592", "0"
    char16_t amount[20];   // "1,286,712,600원", "0원"
};

// The result of one round, 464 bytes (one record of "info.lif").
struct DrawRecord {
    PrizeTier tiers[5];  // first prize first
    std::uint16_t reserved1;
    std::int32_t round;
    char16_t date[16];  // "2009년 10월 17일"
    StatisticsInfo numbers;
    std::uint16_t reserved2;
};

// One first-prize store, 128 bytes. In use when its name or address is not empty.
struct StoreEntry {
    char16_t name[20];
    char16_t kind[4];  // selection kind ("자동", "수동", ...)
    char16_t address[40];
};

// The first-prize stores of one round, 2560 bytes (one record of "infod.lif").
struct DrawDetailRecord {
    StoreEntry entries[20];
};

constexpr std::size_t kStatisticsInfoSize = 14;
constexpr std::size_t kPrizeTierSize = 82;
constexpr std::size_t kDrawRecordSize = 464;
constexpr std::size_t kStoreEntrySize = 128;
constexpr std::size_t kStoreEntryCount = 20;
constexpr std::size_t kDrawDetailRecordSize = 2560;
// Rounds before this one have no detail record; "infod.lif" starts with it.
constexpr int FirstDetailRound = 262;

static_assert(std::endian::native == std::endian::little,
              "the structs are the on-disk bytes only on little-endian machines");
static_assert(sizeof(StatisticsInfo) == kStatisticsInfoSize);
static_assert(offsetof(StatisticsInfo, bonus) == 12);
static_assert(sizeof(PrizeTier) == kPrizeTierSize);
static_assert(offsetof(PrizeTier, winners) == 10);
static_assert(offsetof(PrizeTier, amount) == 42);
static_assert(sizeof(DrawRecord) == kDrawRecordSize);
static_assert(offsetof(DrawRecord, reserved1) == 410);
static_assert(offsetof(DrawRecord, round) == 412);
static_assert(offsetof(DrawRecord, date) == 416);
static_assert(offsetof(DrawRecord, numbers) == 448);
static_assert(offsetof(DrawRecord, reserved2) == 462);
static_assert(sizeof(StoreEntry) == kStoreEntrySize);
static_assert(offsetof(StoreEntry, kind) == 40);
static_assert(offsetof(StoreEntry, address) == 48);
static_assert(sizeof(DrawDetailRecord) == kDrawDetailRecordSize);

// ---- fixed-capacity texts ----------------------------------------------------------------

// Stores text in a field of `capacity` characters: cut to capacity - 1 (never inside a
// surrogate pair), zero-terminated,
// the rest zero.
void SetFixedText(char16_t* field, std::size_t capacity, std::u16string_view text);
template <std::size_t N>
void SetFixedText(char16_t (&field)[N], std::u16string_view text) {
    SetFixedText(field, N, text);
}
// The text of a field, up to its terminator (or the whole field when it has none).
std::u16string FixedText(const char16_t* field, std::size_t capacity);
template <std::size_t N>
std::u16string FixedText(const char16_t (&field)[N]) {
    return FixedText(field, N);
}

// ---- bytes ---------------------------------------------------------------------------------

void SerializeStatisticsInfo(const StatisticsInfo& info, std::uint8_t* out);  // 14 bytes
StatisticsInfo ParseStatisticsInfo(const std::uint8_t* in);
void SerializeDrawRecord(const DrawRecord& record, std::uint8_t* out);  // 464 bytes
DrawRecord ParseDrawRecord(const std::uint8_t* in);
void SerializeDrawDetailRecord(const DrawDetailRecord& record, std::uint8_t* out);  // 2560 bytes
DrawDetailRecord ParseDrawDetailRecord(const std::uint8_t* in);

// True when the store entry shows a store.
bool IsStoreEntryInUse(const StoreEntry& entry);
