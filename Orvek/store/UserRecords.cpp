/*
 * Converts saved number sets and month summaries between structs and their stored bytes, and
 * derives a set's state from its flags and rank. Each Serialize and Parse pair walks the fields in
 * the same order, so a change to one side must be made in the other. DrawStateText builds on
 * GetDrawState, whereas RecordMatchesStateFilter tests the flags itself.
 */
#include "store/UserRecords.h"

#include <cstring>

#include "store/RecordBytes.h"

using store_bytes::Reader;
using store_bytes::Writer;

void SerializeUserNumberRecord(const UserNumberRecord& r, std::uint8_t* out) {
    Writer w(out);
    for (std::uint16_t n : r.numbers) w.u16(n);
    // Reserved bytes are written as zero whatever the struct holds, although parsing keeps them;
    // reading a record and saving it again clears them.
    w.zeros(2);
    for (std::uint16_t v : r.verify) w.u16(v);
    w.zeros(2);
    w.i32(r.unusable);
    w.i32(r.awaiting);
    w.i32(r.checked);
    w.u16(r.round);
    w.u16(r.rank);
    w.text(r.amount, std::size(r.amount));
    w.i16(r.year);
    w.i16(r.month);
    w.i16(r.day);
    w.zeros(sizeof r.reserved3);
}

UserNumberRecord ParseUserNumberRecord(const std::uint8_t* in) {
    UserNumberRecord r{};
    Reader rd(in);
    for (std::uint16_t& n : r.numbers) n = rd.u16();
    r.reserved1 = rd.u16();
    for (std::uint16_t& v : r.verify) v = rd.u16();
    r.reserved2 = rd.u16();
    r.unusable = rd.i32();
    r.awaiting = rd.i32();
    r.checked = rd.i32();
    r.round = rd.u16();
    r.rank = rd.u16();
    rd.text(r.amount, std::size(r.amount));
    r.year = rd.i16();
    r.month = rd.i16();
    r.day = rd.i16();
    // Copied from the cursor's position without advancing it, which is enough because this is the
    // last field.
    std::memcpy(r.reserved3, rd.pos(), sizeof r.reserved3);
    return r;
}

void SerializeMonthSummary(const MonthSummary& s, std::uint8_t* out) {
    Writer w(out);
    for (const DayCounts& d : s.days) {
        w.u16(d.all);
        w.u16(d.awaiting);
        w.u16(d.won);
        for (std::uint16_t c : d.ranks) w.u16(c);
    }
}

MonthSummary ParseMonthSummary(const std::uint8_t* in) {
    MonthSummary s{};
    Reader r(in);
    for (DayCounts& d : s.days) {
        d.all = r.u16();
        d.awaiting = r.u16();
        d.won = r.u16();
        for (std::uint16_t& c : d.ranks) c = r.u16();
    }
    return s;
}

DrawState GetDrawState(const UserNumberRecord& r) {
    DrawState state = DrawStateNotEntered;
    if (r.awaiting == 1) state = DrawStateAwaiting;
    if (r.unusable == 1) state = DrawStateUnusable;
    // Tested last, so a result overrides both flags above: awaiting 1, checked 1 and rank 3 give
    // DrawStateWon, and rank 99 gives DrawStateNotWon.
    if (r.checked == 1) state = r.rank == NoRank ? DrawStateNotWon : DrawStateWon;
    return state;
}

std::u16string DrawStateText(const UserNumberRecord& r) {
    switch (GetDrawState(r)) {
    case DrawStateNotEntered: return u"미사용";
    case DrawStateAwaiting: return u"추첨대기";
    case DrawStateUnusable: return u"사용불가";
    case DrawStateNotWon: return u"미당첨";
    case DrawStateWon: break;
    }
    // Decimal digits are ASCII, so widening each char yields valid UTF-16.
    std::string n = std::to_string(r.rank);
    return std::u16string(n.begin(), n.end()) + u"등 당첨";
}

bool RecordMatchesStateFilter(const UserNumberRecord& r, int filter) {
    switch (filter) {
    case StateFilterAll: return true;
    // Ignores checked, unlike GetDrawState, which lets a result decide even when awaiting is 0.
    case StateFilterNotEntered: return r.awaiting == 0 && r.unusable == 0;
    case StateFilterAwaiting: return r.awaiting == 1 && r.unusable == 0 && r.checked == 0;
    case StateFilterWon: return r.awaiting == 1 && r.checked == 1 && r.rank != NoRank;
    case StateFilterNotWon: return r.awaiting == 1 && r.checked == 1 && r.rank == NoRank;
    // Filters can overlap: a set with all three flags at 1 matches here and also as won or not
    // won.
    case StateFilterUnusable: return r.unusable == 1;
    default: return false;
    }
}
