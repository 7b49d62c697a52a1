/*
 * Writes saved sets as CSV lines and reads them back. Export runs a saved search over the days and
 * turns its hits into lines. ParseSavedCsv and the imports share ParseRow, which accepts or
 * refuses one line; the former collects the rows in memory, while the stream import appends them
 * to a pending SavedSetsChange as they arrive. The file and text imports end in the stream import,
 * which checks the lock first, then reads, then looks at the list of imported files, and commits
 * last.
 */
#include "saved/SavedCsv.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/TextKit.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "saved/Ledger.h"
#include "saved/MonthCalendar.h"
#include "saved/SavedDay.h"
#include "saved/SavedSearch.h"
#include "store/CsvLines.h"
#include "store/DayFileStore.h"
#include "store/SavedSetsChange.h"

const char kSavedCsvHeader[] =
    "day,n1,n2,n3,n4,n5,n6,unusable,awaiting,checked,round,rank,amount,r1,r2,r3,r4,r5,r6,r7,r8,r9,registered,state";

namespace {

// One column per name in kSavedCsvHeader. ParseRow picks fields by position, so the header,
// SavedCsvLine and ParseRow have to change together.
constexpr std::size_t kColumns = 24;

std::string Quoted(const std::string& field) {
    // An amount such as 5,000원 holds a comma and is therefore quoted; a quote inside a field is
    // doubled.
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
    // The state text is for people reading the file: ParseRow requires the column but does not use
    // its content.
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
    // The text is built apart from *csv, so a failed search leaves the caller's string as it was.
    std::string out = std::string(kSavedCsvHeader) + "\n";
    for (const SavedSearchHit& hit : job.Results()) out += SavedCsvLine(hit.day, hit.Record()) + "\n";
    *csv = std::move(out);
    return true;
}

namespace {

// Checks and reads line `lineNo` (a set line, not the header).
bool ParseRow(std::string_view line, std::size_t lineNo, SavedCsvRow* row, std::u16string* error) {
    // The store serves here to pack the fields into a record; no day is loaded through it.
    DayFileStore builder;
    std::vector<std::string> f;
    std::string fault;  // any broken quote reads as a wrong number of fields
    if (!SplitCsvLine(line, CsvQuotes::Fields, &f, &fault) || f.size() != kColumns) {
        *error = LineError(lineNo, "칸의 수가 맞지 않습니다.");
        return false;
    }
    CalendarDate registered;
    if (!ParseIsoDate(f[0], &row->day) || !ParseIsoDate(f[22], &registered)) {
        *error = LineError(lineNo, "날짜가 올바르지 않습니다.");
        return false;
    }
    // Only days the calendar can show: a set on any other day could never be seen
    // or changed again.
    if (row->day < kCalendarMinDate || row->day > kCalendarMaxDate) {
        *error = LineError(lineNo, "날짜는 1950-01-01부터 2050-12-31 사이여야 합니다.");
        return false;
    }
    NumberArray numbers;
    for (std::size_t i = 1; i <= 6; ++i) {
        int n = 0;
        // Each number is looked up among those before it, so 7, 7, 12 fails at the second 7. The
        // lookup runs only after n has parsed.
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
    // One place of the record's array is kept for the terminating zero, so the text may be at most
    // its size less one.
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
    row->record = builder.CurrentRecord();
    return true;
}

}  // namespace

// Reads a whole text held in memory, all or nothing: *rows is emptied first and filled after the
// last line has passed.
bool ParseSavedCsv(std::string_view text, std::vector<SavedCsvRow>* rows, std::u16string* error) {
    rows->clear();
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<SavedCsvRow> out;
    std::size_t lineNo = 0;
    bool sawHeader = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a final newline the rest of the text is the last line, and the empty view then
        // ends the loop.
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
        // Blank lines after the header are skipped but still counted, so the line numbers in
        // errors match the file.
        if (line.empty()) continue;
        SavedCsvRow row;
        if (!ParseRow(line, lineNo, &row, error)) return false;
        out.push_back(row);
    }
    if (!sawHeader) {
        *error = LineError(1, "머리글 줄이 없습니다.");
        return false;
    }
    *rows = std::move(out);
    return true;
}

namespace {

constexpr std::size_t kMaxLineBytes = 4096;
constexpr const char16_t* kNothingImported = u" 아무 번호도 가져오지 않았습니다.";

std::u16string ImportedListPath() { return FixedText(g_appGlobals.installPath) + u"Data\\System\\imported.lst"; }

// The failure text of a change that could not be made; `day` is where it stopped.
std::u16string ChangeFailure(const SavedSetsChange& change, const CalendarDate* day) {
    // A null day means the failure belongs to no single day, as when the list or the commit fails.
    switch (change.End()) {
    case SavedChangeEnd::Busy: return kMessageBusy;
    case SavedChangeEnd::DayFull: return DayFullMessage(*day) + kNothingImported;
    case SavedChangeEnd::ReadFailed:
        return (day ? IsoDateText(*day) + u"의 저장된 번호를 읽을 수 없습니다."
                    : std::u16string(u"저장된 번호를 읽을 수 없습니다.")) +
               kNothingImported;
    default:
        return (day ? IsoDateText(*day) + u"에 쓰지 못했습니다."
                    : std::u16string(u"가져온 번호를 저장하지 못했습니다.")) +
               kNothingImported;
    }
}

}  // namespace

std::u16string ImportTooLargeMessage() { return u"CSV 파일이 너무 큽니다(64MB까지 가져올 수 있습니다)."; }

bool ImportSavedSets(std::istream& in, bool again, std::u16string* error, int* sets) {
    *sets = 0;
    SavedSetsChange change;
    // Checked before any input is read, so a busy store costs no parsing. The change lives until
    // the function returns.
    if (!change.Locked()) {
        *error = kMessageBusy;
        return false;
    }
    // The file goes through in pieces: memory holds one line and the day being appended to.
    std::uint64_t hash = 14695981039346656037ull, total = 0;
    std::string line, carry;
    std::size_t lineNo = 0;
    bool sawHeader = false, first = true;
    int count = 0;
    // Handles one complete line without its newline; a false return has set *error and ends the
    // import. Rows go into the change as they are read, before it is known whether the file was
    // imported earlier, so nothing may be committed from here.
    auto take = [&](std::string_view text) -> bool {
        if (first) {
            first = false;
            if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        }
        if (text.ends_with('\r')) text.remove_suffix(1);
        ++lineNo;
        if (!sawHeader) {
            if (text != kSavedCsvHeader) {
                *error = LineError(lineNo, "머리글 줄이 맞지 않습니다.");
                return false;
            }
            sawHeader = true;
            return true;
        }
        if (text.empty()) return true;
        SavedCsvRow row;
        if (!ParseRow(text, lineNo, &row, error)) return false;
        if (!change.AppendToDay(row.day, row.record)) {
            *error = ChangeFailure(change, &row.day);
            return false;
        }
        ++count;
        return true;
    };
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        // A short last read sets the stream's fail state, but gcount still tells how many bytes
        // arrived, so they are handled before the loop ends.
        const std::size_t n = static_cast<std::size_t>(in.gcount());
        if (n == 0) break;
        total += n;
        if (total > kImportMaxBytes) {
            *error = ImportTooLargeMessage();
            return false;
        }
        // FNV-1a over the raw bytes, byte order mark and line ends included, so the same rows
        // saved with other line ends normally count as another file.
        for (std::size_t i = 0; i < n; ++i) hash = (hash ^ static_cast<unsigned char>(buf[i])) * 1099511628211ull;
        std::string_view rest(buf, n);
        for (;;) {
            const std::size_t end = rest.find('\n');
            if (end == std::string_view::npos) {
                // The start of an unfinished line waits in carry for the next piece. The limit
                // applies here too, so input without newlines cannot fill memory: 3000 bytes
                // carried plus 1500 more are refused.
                if (carry.size() + rest.size() > kMaxLineBytes) {
                    *error = LineError(lineNo + 1, "줄이 너무 깁니다.");
                    return false;
                }
                carry.append(rest);
                break;
            }
            line = carry;
            line.append(rest.substr(0, end));
            carry.clear();
            rest.remove_prefix(end + 1);
            if (line.size() > kMaxLineBytes) {
                *error = LineError(lineNo + 1, "줄이 너무 깁니다.");
                return false;
            }
            if (!take(line)) return false;
        }
    }
    // Reaching the end of the input sets eof and fail as well; bad stands for a real read error.
    if (in.bad()) {
        *error = u"CSV 파일을 읽을 수 없습니다.";
        return false;
    }
    // A last line without a newline is still in carry at this point.
    if (!carry.empty() && !take(carry)) return false;
    if (!sawHeader) {
        *error = LineError(1, "머리글 줄이 없습니다.");
        return false;
    }

    // The same file twice adds nothing unless asked: the list of imported files goes in
    // with the sets, so it never names a file whose sets are not there.
    char fingerprint[48];
    // A 16 digit hash, a space, up to 20 digits of length, the newline and the terminating zero
    // come to 39 bytes, within the 48.
    std::snprintf(fingerprint, sizeof fingerprint, "%016llx %llu\n", static_cast<unsigned long long>(hash),
                  static_cast<unsigned long long>(total));
    std::string list;
    {
        std::ifstream known(platform::ToNativePath(ImportedListPath()), std::ios::binary);
        std::ostringstream text;
        if (known) text << known.rdbuf();
        list = text.str();
    }
    // The match must begin a line, so the tail of a longer entry does not count; the newline
    // inside the fingerprint fixes its end.
    const bool seen = list.find(fingerprint) != std::string::npos &&
                      (list.find(fingerprint) == 0 || list[list.find(fingerprint) - 1] == '\n');
    // Returns before Commit, so the sets appended to the change above are not committed.
    if (seen && !again) {
        *error = u"이미 가져온 파일입니다. 다시 가져오려면 --again을 붙이십시오.";
        return false;
    }
    // A known file imported again is not listed a second time.
    if (!seen) list += fingerprint;
    // The list joins the same change as the sets, and a PutFile that fails stops the import before
    // Commit is tried.
    if (!change.PutFile(ImportedListPath(), list) || change.Commit() != SavedChangeEnd::Done) {
        *error = ChangeFailure(change, nullptr);
        return false;
    }
    // Reached after a successful Commit; on every earlier return *sets is still 0.
    ORVEK_LOG(LOG_PROGRESS, u"가져오기가 정상적으로 종료되었습니다.[%d개]\n", count);
    *sets = count;
    return true;
}

bool ImportSavedSets(std::string_view text, bool again, std::u16string* error, int* sets) {
    std::istringstream in{std::string(text)};
    return ImportSavedSets(in, again, error, sets);
}

bool ImportSavedSetsFile(const std::string& nativePath, bool again, std::u16string* error, int* sets) {
    *sets = 0;
    std::error_code ec;
    // Refused before it is read: a regular file larger than the limit. Anything else (a
    // pipe, a device) is counted as it is read and refused at the limit.
    const auto size = std::filesystem::file_size(nativePath, ec);
    // file_size reports a failure through ec instead of throwing, and ec is tested first because
    // size means nothing after an error.
    if (!ec && std::filesystem::is_regular_file(nativePath, ec) && size > kImportMaxBytes) {
        *error = ImportTooLargeMessage();
        return false;
    }
    // Binary mode hands over the bytes as stored; text mode on Windows would drop carriage returns
    // and change the hash and the length.
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) {
        *error = u"CSV 파일을 읽을 수 없습니다.";
        return false;
    }
    return ImportSavedSets(in, again, error, sets);
}
