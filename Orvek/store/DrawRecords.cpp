/*
 * Converts the history records between structs and their on-disk bytes, and moves texts in and out
 * of fixed-capacity fields. Each Serialize function and its Parse partner walk the fields in the
 * same order through a Writer or Reader, so a change to one must be made in the other. Buffer
 * lengths are not passed in: the caller provides the full record size.
 */
#include "store/DrawRecords.h"

#include <algorithm>

#include "store/RecordBytes.h"

using store_bytes::Reader;
using store_bytes::Writer;

void SetFixedText(char16_t* field, std::size_t capacity, std::u16string_view text) {
    // Without this test capacity - 1 would wrap around to a huge value.
    if (capacity == 0) return;
    std::fill(field, field + capacity, u'\0');
    // One place stays free for the terminator, which the fill above has already written: capacity
    // 5 keeps at most 4 characters.
    std::size_t n = std::min(text.size(), capacity - 1);
    // A text may itself hold a terminator; nothing after it is kept.
    std::size_t nul = text.find(u'\0');
    if (nul != std::u16string_view::npos) n = std::min(n, nul);
    // A cut never splits a surrogate pair: half a character would show as garbage.
    if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), field);
}

std::u16string FixedText(const char16_t* field, std::size_t capacity) {
    std::size_t n = 0;
    while (n < capacity && field[n] != u'\0') ++n;
    return std::u16string(field, n);
}

namespace {

// Seven 16-bit values, 14 bytes, used both for a record of its own and inside a DrawRecord.
void WriteStatistics(Writer& w, const StatisticsInfo& info) {
    for (std::uint16_t n : info.numbers) w.u16(n);
    w.u16(info.bonus);
}

StatisticsInfo ReadStatistics(Reader& r) {
    StatisticsInfo info{};
    for (std::uint16_t& n : info.numbers) n = r.u16();
    info.bonus = r.u16();
    return info;
}

}  // namespace

void SerializeStatisticsInfo(const StatisticsInfo& info, std::uint8_t* out) {
    Writer w(out);
    WriteStatistics(w, info);
}

StatisticsInfo ParseStatisticsInfo(const std::uint8_t* in) {
    Reader r(in);
    return ReadStatistics(r);
}

void SerializeDrawRecord(const DrawRecord& record, std::uint8_t* out) {
    Writer w(out);
    for (const PrizeTier& t : record.tiers) {
        w.text(t.rank, std::size(t.rank));
        w.text(t.winners, std::size(t.winners));
        w.text(t.amount, std::size(t.amount));
    }
    // The five tiers end at byte 410; these two bytes bring round to 412. They are written as zero
    // whatever reserved1 holds.
    w.zeros(2);
    w.i32(record.round);
    w.text(record.date, std::size(record.date));
    WriteStatistics(w, record.numbers);
    w.zeros(2);
}

DrawRecord ParseDrawRecord(const std::uint8_t* in) {
    DrawRecord record{};
    Reader r(in);
    for (PrizeTier& t : record.tiers) {
        r.text(t.rank, std::size(t.rank));
        r.text(t.winners, std::size(t.winners));
        r.text(t.amount, std::size(t.amount));
    }
    // The reserved values are kept in the struct, though SerializeDrawRecord does not write them
    // back.
    record.reserved1 = r.u16();
    record.round = r.i32();
    r.text(record.date, std::size(record.date));
    record.numbers = ReadStatistics(r);
    record.reserved2 = r.u16();
    return record;
}

void SerializeDrawDetailRecord(const DrawDetailRecord& record, std::uint8_t* out) {
    Writer w(out);
    // An entry takes 40 + 8 + 80 = 128 bytes with no padding, so 20 of them fill the 2560 exactly.
    for (const StoreEntry& e : record.entries) {
        w.text(e.name, std::size(e.name));
        w.text(e.kind, std::size(e.kind));
        w.text(e.address, std::size(e.address));
    }
}

DrawDetailRecord ParseDrawDetailRecord(const std::uint8_t* in) {
    DrawDetailRecord record{};
    Reader r(in);
    for (StoreEntry& e : record.entries) {
        r.text(e.name, std::size(e.name));
        r.text(e.kind, std::size(e.kind));
        r.text(e.address, std::size(e.address));
    }
    return record;
}

// The kind is not looked at: an entry with only a kind counts as unused.
bool IsStoreEntryInUse(const StoreEntry& entry) { return entry.name[0] != u'\0' || entry.address[0] != u'\0'; }
