#include "saved/SavedCsv.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/TextKit.h"
#include "platform/CodePage.h"
#include "saved/Ledger.h"
#include "saved/MonthCalendar.h"
#include "saved/SavedSearch.h"
#include "store/CsvLines.h"
#include "store/DayFileStore.h"

const char kSavedCsvHeader[] =
    "day,n1,n2,n3,n4,n5,n6,unusable,awaiting,checked,round,rank,amount,r1,r2,r3,r4,r5,r6,r7,r8,r9,registered,state";

namespace {

constexpr std::size_t kColumns = 24;

std::string Quoted(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::u16string LineError(std::size_t line, const char* what) { return FormatText("%zu번째 줄: %s", line, what); }

}  // namespace

std::string SavedCsvLine(const CalendarDate& day, const UserNumberRecord& r) {
    std::string line = FormatIsoDate(day);
    for (std::uint16_t n : r.numbers) line += "," + std::to_string(n);
    line += "," + std::to_string(r.unusable) + "," + std::to_string(r.awaiting) + "," + std::to_string(r.checked);
    line += "," + std::to_string(r.round) + "," + std::to_string(r.rank);
    line += "," + Quoted(platform::ToUtf8(FixedText(r.amount)));
    for (std::size_t v = 0; v < kVerifyFilterCount; ++v) line += "," + std::to_string(r.verify[v]);
    line += "," + FormatIsoDate(CalendarDate{r.year, r.month, r.day});
    line += "," + Quoted(platform::ToUtf8(DrawStateText(r)));
    return line;
}

bool ExportSavedSets(const CalendarDate& from, const CalendarDate& to, std::string* csv, CalendarDate* failedDay) {
    SavedSearchJob job;
    job.SetRange(from, to);
    job.SetFilter(StateFilterAll);
    if (job.Run() != JobEnd::Done) {
        *failedDay = job.FailedDay();
        return false;
    }
    std::string out = std::string(kSavedCsvHeader) + "\n";
    for (const SavedSearchHit& hit : job.Results()) out += SavedCsvLine(hit.day, hit.Record()) + "\n";
    *csv = std::move(out);
    return true;
}

bool ParseSavedCsv(std::string_view text, std::vector<SavedCsvRow>* rows, std::u16string* error) {
    rows->clear();
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<SavedCsvRow> out;
    std::size_t lineNo = 0;
    bool sawHeader = false;
    DayFileStore builder;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        ++lineNo;
        if (!sawHeader) {
            if (line != kSavedCsvHeader) {
                *error = LineError(lineNo, "머리글 줄이 맞지 않습니다.");
                return false;
            }
            sawHeader = true;
            continue;
        }
        if (line.empty()) continue;
        std::vector<std::string> f;
        std::string fault;  // any broken quote reads as a wrong number of fields
        if (!SplitCsvLine(line, CsvQuotes::Fields, &f, &fault) || f.size() != kColumns) {
            *error = LineError(lineNo, "칸의 수가 맞지 않습니다.");
            return false;
        }
        SavedCsvRow row;
        CalendarDate registered;
        if (!ParseIsoDate(f[0], &row.day) || !ParseIsoDate(f[22], &registered)) {
            *error = LineError(lineNo, "날짜가 올바르지 않습니다.");
            return false;
        }
        // Only days the calendar can show: a set on any other day could never be seen
        // or changed again.
        if (row.day < kCalendarMinDate || row.day > kCalendarMaxDate) {
            *error = LineError(lineNo, "날짜는 1950-01-01부터 2050-12-31 사이여야 합니다.");
            return false;
        }
        NumberArray numbers;
        for (std::size_t i = 1; i <= 6; ++i) {
            int n = 0;
            if (!ParseDecimalInt(f[i], 1, 45, &n) ||
                std::find(numbers.begin(), numbers.end(), static_cast<std::uint16_t>(n)) != numbers.end()) {
                *error = LineError(lineNo, "번호는 1부터 45 사이의 서로 다른 여섯 숫자여야 합니다.");
                return false;
            }
            numbers.push_back(static_cast<std::uint16_t>(n));
        }
        // A saved set lists its numbers from the smallest, as every screen expects.
        if (!std::is_sorted(numbers.begin(), numbers.end())) {
            *error = LineError(lineNo, "번호는 작은 수부터 차례로 적어야 합니다.");
            return false;
        }
        int flags[3] = {};
        for (int i = 0; i < 3; ++i) {
            if (!ParseDecimalInt(f[7 + static_cast<std::size_t>(i)], 0, 1, &flags[i])) {
                *error = LineError(lineNo, "unusable, awaiting, checked는 0 또는 1이어야 합니다.");
                return false;
            }
        }
        int round = 0, rank = 0;
        if (!ParseDecimalInt(f[10], 0, 65535, &round) || !ParseDecimalInt(f[11], 0, NoRank, &rank) ||
            (rank > 5 && rank != NoRank)) {
            *error = LineError(lineNo, "회차 또는 순위가 올바르지 않습니다.");
            return false;
        }
        // Only what the program itself writes: a set is compared with a draw only while it
        // awaits one, and only a compared set has a rank.
        if ((flags[2] == 1 && flags[1] != 1) || (flags[2] == 0 && rank != 0)) {
            *error = LineError(lineNo, "awaiting, checked와 순위가 서로 맞지 않습니다.");
            return false;
        }
        const std::u16string amount = platform::FromUtf8(f[12]);
        if (amount.size() >= std::size(UserNumberRecord{}.amount)) {
            *error = LineError(lineNo, "당첨금액이 너무 깁니다.");
            return false;
        }
        NumberArray verify;
        for (std::size_t i = 13; i < 22; ++i) {
            int v = 0;
            if (!ParseDecimalInt(f[i], 0, 2, &v)) {
                *error = LineError(lineNo, "검증 결과는 0, 1, 2 중 하나여야 합니다.");
                return false;
            }
            verify.push_back(static_cast<std::uint16_t>(v));
        }
        builder.FillCurrentRecord(numbers, verify, flags[0], flags[1], flags[2], round, rank, amount.c_str(),
                                  registered.year, registered.month, registered.day);
        row.record = builder.CurrentRecord();
        out.push_back(row);
    }
    if (!sawHeader) {
        *error = LineError(1, "머리글 줄이 없습니다.");
        return false;
    }
    *rows = std::move(out);
    return true;
}

bool ImportSavedSets(std::string_view text, std::u16string* error, std::vector<CalendarDate>* written, int* sets) {
    written->clear();
    *sets = 0;
    std::vector<SavedCsvRow> rows;
    if (!ParseSavedCsv(text, &rows, error)) return false;
    std::map<CalendarDate, std::vector<UserNumberRecord>> byDay;
    for (const SavedCsvRow& row : rows) byDay[row.day].push_back(row.record);

    auto failure = [&](const CalendarDate& day, const char16_t* what) {
        std::u16string done;
        for (const CalendarDate& d : *written) done += (done.empty() ? u"" : u", ") + IsoDateText(d);
        *error = IsoDateText(day) + what + u" 이미 저장한 날: " + (done.empty() ? u"없음" : done);
        ORVEK_LOG(LOG_ERROR, u"가져오기에 실패했습니다.[%s]\n", IsoDateText(day).c_str());
        return false;
    };
    DayFileStore store;
    for (const auto& [day, records] : byDay) {
        if (!store.LoadDay(day)) return failure(day, u"의 저장된 번호를 읽을 수 없습니다.");
        std::vector<UserNumberRecord> all = store.Records();
        all.insert(all.end(), records.begin(), records.end());
        if (!store.WriteDay(day, all)) return failure(day, u"에 쓰지 못했습니다.");
        written->push_back(day);
        if (!store.RecountDay(day)) return failure(day, u"의 월별 요약을 갱신하지 못했습니다.");
        *sets += static_cast<int>(records.size());
    }
    return true;
}
