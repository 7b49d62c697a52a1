/*
 * Turns the JSON bodies of two results services into draw facts and store rows, or into a refusal
 * that names the field at fault. A body goes through ParseBody, then its outer layout is checked,
 * then Take and Integer read the fields one by one; the first fault ends the parse. Both services
 * share these helpers and the row check in Store, and differ in layout and key names. The two
 * field-name functions turn a fault's field and index back into the service's own spelling.
 * Callers must go by the returned shape, since a refused draw can leave its facts half filled.
 */
#include "update/UpstreamJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "base/NumberText.h"
#include "platform/CodePage.h"

namespace {

using nlohmann::json;

UpstreamParse Refuse(DrawField field, int index, std::u16string problem) {
    return UpstreamParse{UpstreamShape::Refused, DrawFault{field, index, std::move(problem)}};
}

// The body as JSON; a maintenance or block page (HTML) or a cut-off answer is refused.
bool ParseBody(std::string_view body, json* out, UpstreamParse* refusal) {
    // Leading blanks are skipped so that an HTML page opening with empty lines is still reported
    // as HTML and not as malformed JSON.
    std::size_t start = body.find_first_not_of(" \t\r\n");
    if (start != std::string_view::npos && body[start] == '<') {
        *refusal = Refuse(DrawField::Answer, 0, u"JSON 아님(HTML 페이지)");
        return false;
    }
    *out = json::parse(body.begin(), body.end(), nullptr, false);
    // The parse call has exceptions turned off, so malformed text comes back as a discarded value
    // instead of a throw. An empty body ends up here too and gets its own wording.
    if (out->is_discarded()) {
        *refusal = Refuse(DrawField::Answer, 0, body.empty() ? u"비어 있음" : u"JSON 형식 아님");
        return false;
    }
    return true;
}

// Missing also stands for an explicit null; NotNumber also covers fractions such as 12.5 and text
// with anything after the digits.
enum class Value { Ok, Missing, NotNumber };

// A whole number given as a JSON number or as a numeric string.
Value Integer(const json& object, const char* key, std::int64_t* out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return Value::Missing;
    if (it->is_number_integer()) {
        *out = it->get<std::int64_t>();
        return Value::Ok;
    }
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT64_MAX)) return Value::NotNumber;
        *out = static_cast<std::int64_t>(v);
        return Value::Ok;
    }
    if (it->is_number_float()) {
        const double v = it->get<double>();
        // Whole values such as 12.0 pass and 12.5 does not. The 9e15 limit stays below 2^53, so
        // each whole double let through is exact and the cast to 64 bits is defined.
        if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 9e15) return Value::NotNumber;
        *out = static_cast<std::int64_t>(v);
        return Value::Ok;
    }
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        std::int64_t v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The conversion must use up the whole string: "1234" passes, while "1,234", " 12" and
        // "12a" are refused. A value too large for 64 bits sets ec and is refused as well.
        if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return Value::NotNumber;
        *out = v;
        return Value::Ok;
    }
    return Value::NotNumber;
}

// Reads a required number and turns a failure into a refusal carrying the caller's field and
// index. On false the caller returns *refusal as its own result; *out keeps its old value.
bool Take(const json& object, const char* key, DrawField field, int index, std::int64_t* out, UpstreamParse* refusal) {
    switch (Integer(object, key, out)) {
        case Value::Ok: return true;
        case Value::Missing: *refusal = Refuse(field, index, u"없음"); return false;
        case Value::NotNumber: *refusal = Refuse(field, index, u"숫자 아님"); return false;
    }
    return false;
}

// Guards the casts to uint16_t and nothing more: 70000 is stopped here, while 46 passes and is
// left to the later check of the draw.
bool SmallNumber(std::int64_t v) { return v >= 0 && v <= 65535; }

// On false *out is left as it was, so a caller that ignores the result keeps its empty string.
bool Text(const json& object, const char* key, std::u16string* out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return false;
    *out = platform::FromUtf8(it->get_ref<const std::string&>());
    return true;
}

// The match is exact, so a kind with a blank around it is refused.
bool KnownKind(const std::u16string& kind) { return kind == u"자동" || kind == u"수동" || kind == u"반자동"; }

// One store row: a known selection kind and a name or an address.
bool Store(const std::u16string& name, const std::u16string& kind, const std::u16string& address, int round,
           std::vector<StoreFacts>* stores, UpstreamParse* refusal) {
    // The sequence number comes from the rows already accepted, not from the position in the
    // answer. With two stores held, the next gets seq 3, and a fault in it carries index 2, which
    // the field-name functions show as 3 again.
    const int seq = static_cast<int>(stores->size()) + 1;
    if (!KnownKind(kind)) {
        *refusal = Refuse(DrawField::Stores, seq - 1, u"'" + kind + u"': 선택 방식 아님");
        return false;
    }
    if (name.empty() && address.empty()) {
        *refusal = Refuse(DrawField::Stores, seq - 1, u"이름과 주소 없음");
        return false;
    }
    stores->push_back(StoreFacts{round, seq, name, kind, address});
    return true;
}

// "20260822" (text or number) -> the date; false for anything else.
bool CompactDate(const json& object, const char* key, DrawFacts* f) {
    const auto it = object.find(key);
    if (it == object.end()) return false;
    std::string s;
    if (it->is_string()) s = it->get<std::string>();
    else if (it->is_number_integer() || it->is_number_unsigned()) s = it->dump();
    // Exactly eight digits are required before the splitting below, which keeps std::stoi from
    // throwing. "20260822" gives 2026, 8 and 22; "20261399" passes too, as the calendar is not
    // consulted here.
    if (s.size() != 8 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    f->year = std::stoi(s.substr(0, 4));
    f->month = std::stoi(s.substr(4, 2));
    f->day = std::stoi(s.substr(6, 2));
    return true;
}

// The operator's list entries, or the refusal of the envelope.
bool OperatorList(std::string_view body, json* doc, const json** list, UpstreamParse* refusal) {
    if (!ParseBody(body, doc, refusal)) return false;
    if (!doc->is_object() || !doc->contains("data") || !(*doc)["data"].is_object()) {
        *refusal = Refuse(DrawField::Answer, 0, u"data 없음");
        return false;
    }
    const json& data = (*doc)["data"];
    const auto it = data.find("list");
    if (it == data.end() || !it->is_array()) {
        *refusal = Refuse(DrawField::Answer, 0, u"data.list 없음");
        return false;
    }
    *list = &*it;
    // *list points into *doc, so the caller has to keep doc alive and unchanged for as long as it
    // reads the entries.
    return true;
}

}  // namespace

std::u16string OperatorFieldName(DrawField field, int index) {
    // Fault indexes count from 0 and the operator's keys from 1: index 0 of Number is tm1WnNo,
    // index 4 of Prize is rnk5WnAmt.
    const std::u16string n = DecimalText(index + 1);
    switch (field) {
        case DrawField::Answer: return u"응답";
        case DrawField::Round: return u"ltEpsd";
        case DrawField::Date: return u"ltRflYmd";
        case DrawField::Number: return u"tm" + n + u"WnNo";
        case DrawField::Bonus: return u"bnsWnNo";
        case DrawField::Winners: return u"rnk" + n + u"WnNope";
        case DrawField::Prize: return u"rnk" + n + u"WnAmt";
        case DrawField::Stores: return u"판매점 " + n;
    }
    return u"";
}

std::u16string MirrorFieldName(DrawField field, int index) {
    // The mirror holds numbers and divisions in arrays, so the index is shown as it is, from 0;
    // only the store label counts from 1.
    const std::u16string n = DecimalText(index);
    switch (field) {
        case DrawField::Answer: return u"응답";
        case DrawField::Round: return u"draw_no";
        case DrawField::Date: return u"date";
        case DrawField::Number: return u"numbers[" + n + u"]";
        case DrawField::Bonus: return u"bonus_no";
        case DrawField::Winners: return u"divisions[" + n + u"].winners";
        case DrawField::Prize: return u"divisions[" + n + u"].prize";
        case DrawField::Stores: return u"판매점 " + DecimalText(index + 1);
    }
    return u"";
}

UpstreamParse ParseOperatorResult(std::string_view body, DrawFacts* f) {
    *f = DrawFacts{};
    json doc;
    const json* list = nullptr;
    UpstreamParse r;
    if (!OperatorList(body, &doc, &list, &r)) return r;
    // An empty list is the one answer reported as NotDrawn; a missing list has already been
    // refused by OperatorList.
    if (list->empty()) return UpstreamParse{UpstreamShape::NotDrawn, {}};
    const json& e = (*list)[0];
    if (!e.is_object()) return Refuse(DrawField::Answer, 0, u"data.list[0] 객체 아님");
    std::int64_t v = 0;
    if (!Take(e, "ltEpsd", DrawField::Round, 0, &v, &r)) return r;
    // The range is checked before the cast, so the 64-bit value fits an int.
    if (v <= 0 || v > 1000000) return Refuse(DrawField::Round, 0, DecimalText(v) + u": 회차 아님");
    f->round = static_cast<int>(v);
    // Absent and null are told apart from an unreadable date here, because CompactDate returns the
    // same false for both.
    if (!e.contains("ltRflYmd") || e["ltRflYmd"].is_null()) return Refuse(DrawField::Date, 0, u"없음");
    if (!CompactDate(e, "ltRflYmd", f)) return Refuse(DrawField::Date, 0, u"날짜 아님");
    for (int i = 0; i < 6; ++i) {
        const std::string key = "tm" + std::to_string(i + 1) + "WnNo";
        if (!Take(e, key.c_str(), DrawField::Number, i, &v, &r)) return r;
        if (!SmallNumber(v)) return Refuse(DrawField::Number, i, DecimalText(v) + u": 1~45 밖");
        f->numbers[i] = static_cast<std::uint16_t>(v);
    }
    if (!Take(e, "bnsWnNo", DrawField::Bonus, 0, &v, &r)) return r;
    if (!SmallNumber(v)) return Refuse(DrawField::Bonus, 0, DecimalText(v) + u": 1~45 밖");
    f->bonus = static_cast<std::uint16_t>(v);
    for (int t = 0; t < 5; ++t) {
        const std::string n = std::to_string(t + 1);
        if (!Take(e, ("rnk" + n + "WnNope").c_str(), DrawField::Winners, t, &f->winners[t], &r)) return r;
        if (!Take(e, ("rnk" + n + "WnAmt").c_str(), DrawField::Prize, t, &f->prize[t], &r)) return r;
    }
    return UpstreamParse{UpstreamShape::Ok, {}};
}

namespace {

UpstreamParse OperatorShops(std::string_view body, int round, std::vector<StoreFacts>* stores) {
    json doc;
    const json* list = nullptr;
    UpstreamParse r;
    if (!OperatorList(body, &doc, &list, &r)) return r;
    for (const json& e : *list) {
        if (!e.is_object()) return Refuse(DrawField::Stores, static_cast<int>(stores->size()), u"객체 아님");
        std::int64_t rank = 1;
        // A missing or null rank leaves the preset 1, so the row counts as first prize. A rank of
        // 2 is passed over below, and one that is no number refuses the whole list.
        if (Integer(e, "wnShpRnk", &rank) == Value::NotNumber)
            return Refuse(DrawField::Stores, static_cast<int>(stores->size()), u"wnShpRnk 숫자 아님");
        if (rank != 1) continue;  // asked for first prize only; anything else is not ours
        std::u16string name, kind, address;
        // The results for name and address are ignored on purpose: either may be absent, and Store
        // refuses the row only when both are empty.
        Text(e, "shpNm", &name);
        Text(e, "shpAddr", &address);
        if (!Text(e, "atmtPsvYnTxt", &kind))
            return Refuse(DrawField::Stores, static_cast<int>(stores->size()), u"atmtPsvYnTxt 없음");
        if (!Store(name, kind, address, round, stores, &r)) return r;
    }
    return UpstreamParse{UpstreamShape::Ok, {}};
}

// A refused list hands over no store at all.
UpstreamParse WholeListOrNothing(UpstreamParse r, std::vector<StoreFacts>* stores) {
    // Rows are appended while they are read, so a fault in the fourth row would otherwise leave
    // three stores behind.
    if (r.shape != UpstreamShape::Ok) stores->clear();
    return r;
}

}  // namespace

UpstreamParse ParseOperatorShops(std::string_view body, int round, std::vector<StoreFacts>* stores) {
    // The list must start empty, because sequence numbers and fault indexes are taken from its
    // size.
    stores->clear();
    return WholeListOrNothing(OperatorShops(body, round, stores), stores);
}

UpstreamParse ParseMirrorResult(std::string_view body, DrawFacts* f) {
    *f = DrawFacts{};
    json doc;
    UpstreamParse r;
    if (!ParseBody(body, &doc, &r)) return r;
    if (!doc.is_object()) return Refuse(DrawField::Answer, 0, u"객체 아님");
    std::int64_t v = 0;
    if (!Take(doc, "draw_no", DrawField::Round, 0, &v, &r)) return r;
    if (v <= 0 || v > 1000000) return Refuse(DrawField::Round, 0, DecimalText(v) + u": 회차 아님");
    f->round = static_cast<int>(v);
    const auto date = doc.find("date");
    if (date == doc.end() || date->is_null()) return Refuse(DrawField::Date, 0, u"없음");
    CalendarDate d;
    // The length is tested before the cut to ten characters, so a longer stamp such as
    // "2026-08-22T00:00:00" is read by its date part and a shorter text is refused.
    if (!date->is_string() || date->get_ref<const std::string&>().size() < 10 ||
        !ParseIsoDate(std::string_view(date->get_ref<const std::string&>()).substr(0, 10), &d))
        return Refuse(DrawField::Date, 0, u"날짜 아님");
    f->year = d.year;
    f->month = d.month;
    f->day = d.day;
    const auto numbers = doc.find("numbers");
    if (numbers == doc.end() || !numbers->is_array()) return Refuse(DrawField::Number, 0, u"없음");
    if (numbers->size() != 6) return Refuse(DrawField::Number, 0, DecimalText(numbers->size()) + u"개: 6개 아님");
    for (int i = 0; i < 6; ++i) {
        // Take looks values up by key, so the array element is wrapped in a one-field object; a
        // null element is then reported as missing like any other field.
        const json holder = {{"n", (*numbers)[i]}};
        if (!Take(holder, "n", DrawField::Number, i, &v, &r)) return r;
        if (!SmallNumber(v)) return Refuse(DrawField::Number, i, DecimalText(v) + u": 1~45 밖");
        f->numbers[i] = static_cast<std::uint16_t>(v);
    }
    if (!Take(doc, "bonus_no", DrawField::Bonus, 0, &v, &r)) return r;
    if (!SmallNumber(v)) return Refuse(DrawField::Bonus, 0, DecimalText(v) + u": 1~45 밖");
    f->bonus = static_cast<std::uint16_t>(v);
    const auto divisions = doc.find("divisions");
    // Five divisions are the minimum and further ones are ignored, unlike the numbers, which must
    // be exactly six.
    if (divisions == doc.end() || !divisions->is_array() || divisions->size() < 5)
        return Refuse(DrawField::Winners, 0, u"divisions 5개 없음");
    for (int t = 0; t < 5; ++t) {
        const json& d5 = (*divisions)[t];
        if (!d5.is_object()) return Refuse(DrawField::Winners, t, u"객체 아님");
        if (!Take(d5, "winners", DrawField::Winners, t, &f->winners[t], &r)) return r;
        if (!Take(d5, "prize", DrawField::Prize, t, &f->prize[t], &r)) return r;
    }
    // How the first-prize numbers were chosen; the record keeps them when given.
    const auto combination = doc.find("winners_combination");
    if (combination != doc.end() && combination->is_object()) {
        std::int64_t a = 0, s = 0, m = 0;
        // The split is optional and taken whole or not at all. It is read into locals first, so
        // with "auto" and "manual" given but "semi_auto" absent, none of the three reaches the
        // facts, and the draw is still accepted.
        if (Integer(*combination, "auto", &a) == Value::Ok && Integer(*combination, "semi_auto", &s) == Value::Ok &&
            Integer(*combination, "manual", &m) == Value::Ok && a >= 0 && s >= 0 && m >= 0) {
            f->auto1 = a;
            f->semi1 = s;
            f->manual1 = m;
        }
    }
    return UpstreamParse{UpstreamShape::Ok, {}};
}

namespace {

UpstreamParse MirrorStores(std::string_view body, int round, std::vector<StoreFacts>* stores) {
    json doc;
    UpstreamParse r;
    if (!ParseBody(body, &doc, &r)) return r;
    if (!doc.is_array()) return Refuse(DrawField::Answer, 0, u"목록 아님");
    // No rank is read here, so each row has to pass Store. An empty array gives Ok with no stores.
    for (const json& e : doc) {
        if (!e.is_object()) return Refuse(DrawField::Stores, static_cast<int>(stores->size()), u"객체 아님");
        std::u16string name, kind, address;
        Text(e, "name", &name);
        Text(e, "address", &address);
        if (!Text(e, "combination", &kind))
            return Refuse(DrawField::Stores, static_cast<int>(stores->size()), u"combination 없음");
        if (!Store(name, kind, address, round, stores, &r)) return r;
    }
    return UpstreamParse{UpstreamShape::Ok, {}};
}

}  // namespace

UpstreamParse ParseMirrorStores(std::string_view body, int round, std::vector<StoreFacts>* stores) {
    stores->clear();
    return WholeListOrNothing(MirrorStores(body, round, stores), stores);
}
