/*
 * Asks several services for lottery draw results, checks what they answer, and accepts a round
 * only when the answers match. Two DrawSource implementations do the asking: UpstreamSource sends
 * JSON requests, which are paced and retried per base address, and PageSource reads downloaded
 * HTML pages. Both turn transport, parsing and check failures into a SourceAnswer. CatchUp drives
 * the rest: it finds the newest round that the sources have in common, then fetches one round at a
 * time, handing each accepted round on as the predecessor of the next. The base address overrides
 * and the request gates are shared by all source objects.
 */
#include "update/DrawSources.h"

#include <errno.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "BuildSettings.h"
#include "KRCBL.h"
#include "base/NumberText.h"
#include "platform/BuildConfig.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Http.h"
#include "update/Download.h"
#include "update/PageParser.h"
#include "update/UpdateSources.h"
#include "update/UpstreamJson.h"

namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_baseMutex;
// Guarded by g_baseMutex. SetUpstreamBaseAddress erases an entry instead of storing an empty text,
// so an entry found here is a real override.
std::map<UpstreamKind, std::string> g_baseOverride;

// One gate per upstream: a request holds it from its first try to its last.
struct Gate {
    // Guards `next` as well: UpstreamGet reads and writes it only while holding this.
    std::mutex busy;
    // The earliest moment the next request may start. It begins at the clock's epoch, so the first
    // request to an upstream does not wait.
    Clock::time_point next{};
};

// Gates are keyed by base address, so two sources built on the same address share one pace.
// Entries are never removed and each Gate sits on the heap, so the reference stays valid after the
// map's own lock is released.
Gate& GateOf(const std::string& base) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Gate>> gates;
    std::lock_guard<std::mutex> lock(mutex);
    auto& g = gates[base];
    if (!g) g = std::make_unique<Gate>();
    return *g;
}

// An answer falls into one of three cases: no contact (not reached, status 0), a body cut short
// (not reached, status set), or a complete answer of whatever status. NotAnswered words its
// message by these cases.
struct HttpAnswer {
    bool reached = false;  // a status line and the whole announced body arrived
    int status = 0;
    std::string body;
};

// A single try without pacing or retry; UpstreamGet adds both. If the session or the request
// cannot be opened, the default answer goes back, which reads as no contact.
HttpAnswer GetOnce(const std::string& url) {
    HttpAnswer a;
    const std::u16string agent = platform::FromUtf8(UpstreamUserAgent());
    HINTERNET root = platform::InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    if (!root) return a;
    const std::u16string wurl = platform::FromUtf8(url);
    HINTERNET request = platform::InternetOpenUrlW(root, wurl.c_str(), nullptr, 0, 0, 0);
    if (!request) {
        platform::InternetCloseHandle(root);
        return a;
    }
    DWORD status = 0, size = sizeof status;
    platform::HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr);
    char16_t length[32] = {};
    // The size goes in as bytes, not characters: 32 char16_t make 64.
    DWORD lengthSize = sizeof length;
    const bool announced = platform::HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, length, &lengthSize, nullptr);
    char buffer[16384];
    for (;;) {
        DWORD got = 0;
        // A failed read and the end of the body both leave the loop here. The comparison with the
        // announced length below is what tells a cut body from a whole one.
        if (!platform::InternetReadFile(request, buffer, sizeof buffer, &got) || got == 0) break;
        a.body.append(buffer, got);
    }
    platform::InternetCloseHandle(root);
    a.status = static_cast<int>(status);
    // With 10000 bytes announced and 8000 read, reached stays false although the status is set, so
    // UpstreamGet tries again. An answer that announces no length counts as reached.
    a.reached = !announced || std::strtoull(platform::ToUtf8(length).c_str(), nullptr, 10) == a.body.size();
    return a;
}

// One request to an upstream, paced and retried; the answer of the last try.
HttpAnswer UpstreamGet(const std::string& base, const std::string& path) {
    Gate& gate = GateOf(base);
    // Held through the waits and all the tries, so a second caller for the same base queues here
    // until the first has its final answer.
    std::lock_guard<std::mutex> lock(gate.busy);
    const auto interval = std::chrono::milliseconds(UpstreamIntervalMs());
    HttpAnswer a;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A stopped fetch neither waits for its turn nor tries again.
        while (Clock::now() < gate.next && !platform::HttpStopRequested())
            std::this_thread::sleep_for(
                std::min<Clock::duration>(gate.next - Clock::now(), std::chrono::milliseconds(20)));
        // A stop leaves the loop with whatever the last try gave. If no try was made that is the
        // default HttpAnswer, which NotAnswered reports as unreachable.
        if (platform::HttpStopRequested()) break;
        a = GetOnce(base + path);
        // Counted from the end of the request, so a slow answer does not use up the pause. It is
        // set after the last try too, which spaces out the next caller.
        gate.next = Clock::now() + interval;
        // Only a fault on the way is worth another try; an answer is an answer.
        if (a.reached && a.status < 500) break;
        // Replaces the plain interval with a longer one before a retry: 2 << 0 and 2 << 1 give two
        // and four intervals, so 2000 ms and then 4000 ms at the default of 1000. After the third
        // try the plain interval stands.
        if (attempt < 2) gate.next = Clock::now() + interval * (2 << attempt);
    }
    return a;
}

// Words an answer that cannot be parsed; callers come here only after ruling out a complete 200. A
// 503 that outlasted the retries becomes Unreachable, while a 403 becomes Refused. Round 0 means
// the newest round was asked for.
SourceAnswer NotAnswered(const std::u16string& name, const HttpAnswer& a, int round) {
    std::u16string what = round > 0 ? DecimalText(round) + u"회" : u"최신 회차";
    if (!a.reached && a.status == 0) return {SourceStatus::Unreachable, name + u" " + what + u": 연결 안 됨"};
    if (!a.reached) return {SourceStatus::Unreachable, name + u" " + what + u": 응답이 잘림"};
    // It answered, only not with a result: a block page, a moved address.
    return {a.status >= 500 ? SourceStatus::Unreachable : SourceStatus::Refused,
            name + u" " + what + u": HTTP " + DecimalText(a.status)};
}

// The parse and then the check of one answer for a round.
SourceAnswer Judge(const std::u16string& name, DrawFieldNamer namer, const UpstreamParse& parse, const DrawCheck& check,
                   const DrawFacts& facts) {
    // When the newest round was asked for, check.round is 0 and the round the answer itself named
    // is used. Both can be 0 if the parse failed before a round was read, hence the label without
    // a number and the separate message for a refused shape.
    const int round = check.round != 0 ? check.round : facts.round;
    const std::u16string label = round > 0 ? DecimalText(round) + u"회" : u"최신 회차";
    if (parse.shape == UpstreamShape::NotDrawn)
        return {SourceStatus::NotDrawn, name + u" 결과 " + label + u": 목록 비어 있음(추첨 전)"};
    if (parse.shape == UpstreamShape::Refused) {
        if (round > 0) return {SourceStatus::Refused, DrawRefusal(name, round, namer, parse.fault)};
        return {SourceStatus::Refused,
                name + u" 결과 최신 회차: " + namer(parse.fault.field, parse.fault.index) + u" " + parse.fault.problem};
    }
    // Reached only with a shape that is neither NotDrawn nor Refused, since the facts of a refused
    // parse may be incomplete.
    if (const auto fault = CheckDrawFacts(facts, check))
        return {SourceStatus::Refused, DrawRefusal(name, round, namer, *fault)};
    return {SourceStatus::Ok, {}};
}

// The operator and the mirror differ only in paths, parsers and field names, chosen by kind_ at
// each use; transport, checks and messages are common to both.
class UpstreamSource : public DrawSource {
public:
    // The base address is resolved once, here. An override set later reaches only sources made
    // after it.
    explicit UpstreamSource(UpstreamKind kind) : kind_(kind), base_(UpstreamBaseAddress(kind)) {}

    std::u16string Name() const override { return kind_ == UpstreamKind::Operator ? u"운영사" : u"미러"; }
    std::u16string FieldName(DrawField field, int index) const override { return Namer()(field, index); }

    // No round is set in the check, so it stays open which round comes back; the weekly and tier
    // checks are still asked for.
    SourceAnswer Newest(DrawFacts* facts) override {
        DrawCheck check;
        check.weekly = true;
        check.tiers = true;
        return Fetch(kind_ == UpstreamKind::Operator ? "/lt645/selectPstLt645Info.do" : "/results/latest.json", check,
                     facts);
    }

    SourceAnswer Round(const DrawCheck& check, DrawFacts* facts) override {
        const std::string n = std::to_string(check.round);
        return Fetch(kind_ == UpstreamKind::Operator ? "/lt645/selectPstLt645Info.do?srchLtEpsd=" + n
                                                     : "/results/" + n + ".json",
                     check, facts);
    }

    SourceAnswer Stores(const DrawFacts& facts, std::vector<StoreFacts>* stores) override {
        const std::string n = std::to_string(facts.round);
        const HttpAnswer a = UpstreamGet(base_, kind_ == UpstreamKind::Operator
                                                    ? "/wnprchsplcsrch/selectLtWnShp.do?srchWnShpRnk=1&srchLtEpsd=" + n +
                                                          "&srchShpLctn="
                                                    : "/winning-stores/" + n + ".json");
        // Emptied before the first return, so a failure never leaves the stores of an earlier
        // round or source in the list.
        stores->clear();
        // A round without a first-prize winner has no store file at the mirror.
        if (a.reached && a.status == 404 && facts.winners[0] == 0) return {SourceStatus::Ok, {}};
        if (!a.reached || a.status != 200) return NotAnswered(Name(), a, facts.round);
        const UpstreamParse p = kind_ == UpstreamKind::Operator ? ParseOperatorShops(a.body, facts.round, stores)
                                                                : ParseMirrorStores(a.body, facts.round, stores);
        if (p.shape != UpstreamShape::Ok) {
            // The parser writes straight into the list, so rows read before the fault are dropped
            // again.
            stores->clear();
            return {SourceStatus::Refused, Name() + u" 판매점 " + DecimalText(facts.round) + u"회: " +
                                               Namer()(p.fault.field, p.fault.index) + u" " + p.fault.problem};
        }
        return {SourceStatus::Ok, {}};
    }

private:
    DrawFieldNamer Namer() const { return kind_ == UpstreamKind::Operator ? OperatorFieldName : MirrorFieldName; }

    // Facts are filled by the parser before Judge has ruled on them, so a caller may use them only
    // when the answer is ok.
    SourceAnswer Fetch(const std::string& path, const DrawCheck& check, DrawFacts* facts) {
        const HttpAnswer a = UpstreamGet(base_, path);
        // The mirror has no file for a round not drawn yet.
        if (a.reached && a.status == 404 && kind_ == UpstreamKind::Mirror && check.round > 0)
            return {SourceStatus::NotDrawn, Name() + u" 결과 " + DecimalText(check.round) + u"회: 없음(추첨 전)"};
        if (!a.reached || a.status != 200) return NotAnswered(Name(), a, check.round);
        const UpstreamParse p =
            kind_ == UpstreamKind::Operator ? ParseOperatorResult(a.body, facts) : ParseMirrorResult(a.body, facts);
        return Judge(Name(), Namer(), p, check, *facts);
    }

    UpstreamKind kind_;
    std::string base_;
};

// Digits of a page text ("1,097,592", "1,286,712,600원").
long long PageFigure(const char16_t* text, std::size_t capacity) {
    // Everything but digits is skipped, so "1,286,712,600원" gives 1286712600 and a text without
    // digits gives 0. Once the value has 18 digits further ones are ignored, which keeps it within
    // long long. The capacity bounds the scan when the text fills its array without a terminator.
    long long v = 0;
    for (std::size_t i = 0; i < capacity && text[i]; ++i)
        if (text[i] >= u'0' && text[i] <= u'9' && v < 100000000000000000LL) v = v * 10 + (text[i] - u'0');
    return v;
}

// Reads the same pages as the update does, but parses them from memory and returns facts instead
// of writing history records.
class PageSource : public DrawSource {
public:
    // Any value other than UpdateSourceUpdateServer selects source 0.
    explicit PageSource(int source) : source_(source == UpdateSourceUpdateServer ? 1 : 0) {}

    std::u16string Name() const override { return source_ == 1 ? u"제2서버" : u"제1서버"; }
    std::u16string FieldName(DrawField field, int index) const override { return HistoryFieldName(field, index); }

    SourceAnswer Newest(DrawFacts* facts) override { return Fetch(DrawCheck{}, facts); }
    SourceAnswer Round(const DrawCheck& check, DrawFacts* facts) override { return Fetch(check, facts); }

    SourceAnswer Stores(const DrawFacts& facts, std::vector<StoreFacts>* stores) override {
        stores->clear();
        std::string body;
        const DownloadResult r = DownloadStorePage(facts.round, source_, &body);
        // Deleted before the result is looked at, so none of the returns below can leave the page
        // file behind. The parsing works on `body`.
        KB_DeleteFile(PageFilePath(true, 0).c_str(), 1);
        if (r != DownloadOk) return {SourceStatus::Unreachable, Name() + u" " + DecimalText(facts.round) + u"회: 연결 안 됨"};
        std::u16string text;
        DrawDetailRecord detail{};
        // The winner count tells the parser how many stores to expect, capped at 20: 23 winners
        // give 20, and 0 winners give 0.
        const int count = static_cast<int>(std::min<long long>(facts.winners[0], 20));
        if (!ConvertPageBytes(body, &text) || !ParseStorePage(text, count, &detail))
            return {SourceStatus::Refused, Name() + u" 판매점 " + DecimalText(facts.round) + u"회: 페이지 형식 아님"};
        for (const StoreEntry& e : detail.entries) {
            // The number comes from the stores kept so far, not from the entry's position: if the
            // second of three entries is blank, the other two become 1 and 2.
            StoreFacts s{facts.round, static_cast<int>(stores->size()) + 1, Field(e.name), Field(e.kind),
                         Field(e.address)};
            if (!s.name.empty() || !s.address.empty()) stores->push_back(std::move(s));
        }
        return {SourceStatus::Ok, {}};
    }

private:
    template <std::size_t N>
    static std::u16string Field(const char16_t (&text)[N]) {
        // The array may be filled to its last character with no terminator, so the view is bounded
        // by N; find then gives npos and the whole array is taken.
        std::u16string_view v(text, N);
        return std::u16string(v.substr(0, v.find(u'\0')));
    }

    // Round 0 asks for the newest page. The facts are written before the check, so they count only
    // when the answer is ok.
    SourceAnswer Fetch(const DrawCheck& check, DrawFacts* facts) {
        std::string body;
        const DownloadResult r = DownloadResultPage(check.round, source_, &body);
        KB_DeleteFile(PageFilePath(false, 0).c_str(), 1);
        const std::u16string label = check.round > 0 ? DecimalText(check.round) + u"회" : u"최신 회차";
        if (r != DownloadOk) return {SourceStatus::Unreachable, Name() + u" " + label + u": 연결 안 됨"};
        std::u16string text;
        DrawRecord record{};
        if (!ConvertPageBytes(body, &text) || !ParseResultPage(text, &record))
            return {SourceStatus::Refused, Name() + u" 결과 " + label + u": 페이지 형식 아님"};
        DrawFactsOfRecord(record, facts);
        // The record keeps the tier figures as page text. They have to be numbers before
        // CheckDrawFacts runs on the facts below.
        for (int t = 0; t < 5; ++t) {
            facts->winners[t] = PageFigure(record.tiers[t].winners, 16);
            facts->prize[t] = PageFigure(record.tiers[t].amount, 20);
        }
        if (const auto fault = CheckDrawFacts(*facts, check))
            return {SourceStatus::Refused,
                    DrawRefusal(Name(), check.round != 0 ? check.round : facts->round, HistoryFieldName, *fault)};
        return {SourceStatus::Ok, {}};
    }

    int source_;
};

std::u16string Iso(const DrawFacts& f) { return platform::FromUtf8(FormatIsoDate(CalendarDate{f.year, f.month, f.day})); }

// The first field in which two answers for the same round differ, as "A 필드 값, B 필드 값".
std::u16string Difference(DrawSource& a, const DrawFacts& fa, DrawSource& b, const DrawFacts& fb) {
    auto both = [&](DrawField field, int index, const std::u16string& va, const std::u16string& vb) {
        return a.Name() + u" " + a.FieldName(field, index) + u" " + va + u", " + b.Name() + u" " +
               b.FieldName(field, index) + u" " + vb;
    };
    // Numbers are compared position by position, so the same six in another order count as a
    // difference. An empty result means agreement; tier figures are left out of the comparison.
    for (int i = 0; i < 6; ++i)
        if (fa.numbers[i] != fb.numbers[i])
            return both(DrawField::Number, i, DecimalText(fa.numbers[i]), DecimalText(fb.numbers[i]));
    if (fa.bonus != fb.bonus) return both(DrawField::Bonus, 0, DecimalText(fa.bonus), DecimalText(fb.bonus));
    if (fa.year != fb.year || fa.month != fb.month || fa.day != fb.day)
        return both(DrawField::Date, 0, Iso(fa), Iso(fb));
    return {};
}

}  // namespace

// The match is exact and case-sensitive; on an unknown name *kind keeps its value.
bool ParseUpstreamKind(const std::string& name, UpstreamKind* kind) {
    if (name == "operator") *kind = UpstreamKind::Operator;
    else if (name == "mirror") *kind = UpstreamKind::Mirror;
    else return false;
    return true;
}

std::string UpstreamBaseAddress(UpstreamKind kind) {
    std::string base;
    {
        // The lock covers only the copy out of the map; the build setting is looked up after it is
        // released.
        std::lock_guard<std::mutex> lock(g_baseMutex);
        if (const auto it = g_baseOverride.find(kind); it != g_baseOverride.end()) base = it->second;
    }
    if (base.empty())
        base = kind == UpstreamKind::Operator ? platform::BuildSetting("ORVEK_OPERATOR_BASE", ORVEK_DEFAULT_OPERATOR_BASE)
                                              : platform::BuildSetting("ORVEK_MIRROR_BASE", ORVEK_DEFAULT_MIRROR_BASE);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

void SetUpstreamBaseAddress(UpstreamKind kind, const std::string& base) {
    std::lock_guard<std::mutex> lock(g_baseMutex);
    if (base.empty()) g_baseOverride.erase(kind);
    else g_baseOverride[kind] = base;
}

int UpstreamIntervalMs() {
    if (const char* v = std::getenv("ORVEK_UPSTREAM_INTERVAL_MS"); v && *v) {
        char* end = nullptr;
        const long ms = std::strtol(v, &end, 10);
        // The whole text must be a number from 0 to 600000. "250" gives 250, while "250ms", "-1"
        // or an overflowing number falls back to 1000.
        if (*end == 0 && ms >= 0 && ms <= 600000) return static_cast<int>(ms);
    }
    return 1000;
}

std::string UpstreamUserAgent() {
    // The product and version first, then which of its programs asks.
    return std::string("Orvek/") + ORVEK_VERSION_TEXT + " (" + program_invocation_short_name +
           "; Lotto 6/45 number manager)";
}

std::unique_ptr<DrawSource> MakeUpstreamSource(UpstreamKind kind) { return std::make_unique<UpstreamSource>(kind); }
std::unique_ptr<DrawSource> MakePageSource(int source) { return std::make_unique<PageSource>(source); }

// Takes the minimum, so newest rounds of 1101 and 1100 give 1100. One failing source fails the
// whole call, and *newest goes back to 0 so that no partial minimum is left.
SourceAnswer NewestAgreedRound(const std::vector<DrawSource*>& sources, int* newest) {
    *newest = 0;
    if (sources.empty()) return {SourceStatus::Unreachable, u"결과 출처 없음"};
    for (DrawSource* s : sources) {
        DrawFacts f;
        const SourceAnswer a = s->Newest(&f);
        if (!a.ok()) {
            *newest = 0;
            return a;
        }
        *newest = *newest == 0 ? f.round : std::min(*newest, f.round);
    }
    return {SourceStatus::Ok, {}};
}

// Needs at least one source, since answers[0] is read without a test; CatchUp returns early on an
// empty list.
SourceAnswer FetchAgreedRound(const std::vector<DrawSource*>& sources, const DrawFacts& previous, DrawFacts* taken,
                              std::vector<StoreFacts>* stores) {
    stores->clear();
    const int round = previous.round + 1;
    DrawCheck check;
    check.round = round;
    // With no previous round there is no date to follow, so check.previous is left unset.
    if (previous.round > 0) check.previous = CalendarDate{previous.year, previous.month, previous.day};
    check.weekly = true;
    check.tiers = true;
    std::vector<DrawFacts> answers(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const SourceAnswer a = sources[i]->Round(check, &answers[i]);
        // The first failure ends the round, and the sources after it are not asked.
        if (!a.ok()) return a;
    }
    // Comparing each answer with the first is enough: those that equal it in numbers, bonus and
    // date equal one another.
    for (std::size_t i = 1; i < sources.size(); ++i) {
        const std::u16string diff = Difference(*sources[0], answers[0], *sources[i], answers[i]);
        if (!diff.empty())
            return {SourceStatus::Refused, DecimalText(round) + u"회 보류: " + sources[0]->Name() + u"와 " +
                                               sources[i]->Name() + u"의 결과가 다릅니다(" + diff + u")"};
    }
    // Numbers, bonus and date agree; the tiers come from the first source, the way the
    // first-prize numbers were chosen from the first that tells it.
    *taken = answers[0];
    // The three figures are copied together from one answer, so they never mix two sources. Once
    // auto1 is set, later answers change nothing.
    for (const DrawFacts& f : answers)
        if (!taken->auto1 && f.auto1) {
            taken->auto1 = f.auto1;
            taken->semi1 = f.semi1;
            taken->manual1 = f.manual1;
        }
    SourceAnswer storeAnswer;
    // Sources are asked in order until one succeeds. If none does, the last one's failure is
    // returned and the round counts as failed, although *taken is already filled.
    for (DrawSource* s : sources) {
        storeAnswer = s->Stores(*taken, stores);
        if (storeAnswer.ok()) break;
    }
    return storeAnswer;
}

// Rounds accepted before a failure stay in the result, and the reason goes into notes. An empty
// source list gives an empty result without a note.
CatchUpResult CatchUp(const std::vector<DrawSource*>& sources, const DrawFacts& held, int maxRounds,
                      const std::function<void(const DrawFacts&)>& onRound) {
    CatchUpResult result;
    if (sources.empty()) return result;
    int newest = 0;
    if (const SourceAnswer a = NewestAgreedRound(sources, &newest); !a.ok()) {
        result.notes.push_back(a.message);
        return result;
    }
    result.newestOffered = newest;
    DrawFacts previous = held;
    // With round 1100 held, 1105 offered and maxRounds 2, this takes 1101 and 1102 and stops at
    // 1103, as 3 exceeds 2. When nothing newer is offered the loop does not run.
    for (int round = held.round + 1; round <= newest && (maxRounds == 0 || round - held.round <= maxRounds); ++round) {
        DrawFacts taken;
        std::vector<StoreFacts> stores;
        if (const SourceAnswer a = FetchAgreedRound(sources, previous, &taken, &stores); !a.ok()) {
            result.notes.push_back(a.message);
            return result;
        }
        // A round without stores gets no entry in the map, so a lookup by round must allow for a
        // missing key.
        if (!stores.empty()) result.stores[round] = std::move(stores);
        result.rounds.push_back(taken);
        if (onRound) onRound(taken);
        // FetchAgreedRound derives its round and the expected date from `previous`, so this has to
        // move on together with the loop counter.
        previous = taken;
    }
    return result;
}

// Unlike CatchUp, a failing source does not end the loop: each gets its line, with four
// tab-separated fields for name, connection, newest round and shape. NotDrawn and Refused share a
// line because in both the source did answer.
std::vector<SourceLine> DescribeSources(const std::vector<DrawSource*>& sources) {
    std::vector<SourceLine> lines;
    for (DrawSource* s : sources) {
        DrawFacts f;
        const SourceAnswer a = s->Newest(&f);
        switch (a.status) {
            case SourceStatus::Ok:
                lines.push_back({s->Name() + u"\t연결됨\t" + DecimalText(f.round) + u"회\t형식 정상", true});
                break;
            case SourceStatus::Unreachable: lines.push_back({s->Name() + u"\t연결 안 됨\t-\t-", false}); break;
            case SourceStatus::NotDrawn:
            case SourceStatus::Refused:
                lines.push_back({s->Name() + u"\t연결됨\t-\t형식 다름: " + a.message, false});
                break;
        }
    }
    return lines;
}
