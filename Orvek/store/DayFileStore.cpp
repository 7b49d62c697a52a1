/*
 * Reads the day files and month summaries into records_ and summary_, and changes days through
 * ChangeDay. A change works on records read afresh from the file, not on records_, so after an
 * append, a write by index or a delete the loaded list is stale until LoadDay runs; WriteDay and
 * RecountDay bring it up to date themselves. current_ is the record being built for the next
 * write, and lastEnd_ keeps the outcome of the latest change.
 */
#include "store/DayFileStore.h"

#include <algorithm>
#include <cstring>

#include "base/Globals.h"
#include "base/Settings.h"
#include "base/TextKit.h"
#include "store/FixedRecordFile.h"

namespace {

constexpr const char16_t* kOpenFailed = u"사용자정보파일 열기에 실패했습니다.[파일경로:%s]\n";
constexpr const char16_t* kReadFailed = u"사용자정보파일 읽기에 실패했습니다.[파일경로:%s]\n";
constexpr const char16_t* kWriteFailed = u"사용자정보파일 쓰기에 실패했습니다.[파일경로:%s]\n";
// Opens a user file; a failure is logged with the file's path.
bool OpenLogged(CFixedRecordFile& file) {
    if (file.Open()) return true;
    ORVEK_LOG(LOG_ERROR, kOpenFailed, file.GetFilePath().c_str());
    return false;
}

// Blanks as the C library's conversions skip them.
bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The number value of a text as the C library's text-to-number conversion gives it:
// leading blanks, an optional sign, the digits that follow; 0 when there are none, and
// INT_MAX / INT_MIN when the digits do not fit (never a wrapped-around small value).
int NumberValue(std::u16string_view s) {
    // The limit is one more than INT_MAX so that -2147483648 can still come through; std::min
    // lowers a positive 2147483648 to 2147483647, which keeps the cast in range.
    constexpr long long kLimit = 2147483648LL;  // -INT_MIN
    const long long v = LeadingInteger(Trim(s), u"", kLimit);
    return static_cast<int>(std::min(v, kLimit - 1));
}

// Takes the number before `marker` and moves the text past it.
bool TakePart(std::u16string_view* rest, char16_t marker, int* value) {
    // From "2009년 10월 17일" the marker 년 takes 2009 and leaves "10월 17일" for the next call. Without
    // the marker neither output changes.
    std::size_t at = rest->find(marker);
    if (at == std::u16string_view::npos) return false;
    *value = NumberValue(rest->substr(0, at));
    *rest = Trim(rest->substr(at + 1));
    return true;
}

}  // namespace

DayFileStore::DayFileStore() = default;

// No separator is put after installPath, so it has to end with one. 2009-10-18 gives
// Data\User\2009\10\18.udf, and its month summary 00.udf in the same folder, whatever the day is.
std::u16string DayFileStore::GetDayFilePath(const CalendarDate& date, bool monthSummary) {
    return FixedText(g_appGlobals.installPath) +
           FormatText("Data\\User\\%04d\\%02d\\%02d.udf", date.year, date.month, monthSummary ? 0 : date.day);
}

bool DayFileStore::LoadDay(const CalendarDate& date) {
    // Cleared before anything can fail, so an error never leaves another day's records behind.
    records_.clear();
    const std::u16string path = GetDayFilePath(date, false);
    // One open and one read of everything: the search reads a year of days this way.
    CFixedRecordFile file;
    file.SetFilePath(path);
    bool missing = false;
    if (!file.OpenForReading(&missing)) {
        // A day without a file is a day without sets, which is success and is not logged.
        if (missing) return true;
        ORVEK_LOG(LOG_ERROR, kOpenFailed, path.c_str());
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!file.ReadToEnd(&bytes)) {
        ORVEK_LOG(LOG_ERROR, kReadFailed, path.c_str());
        return false;
    }
    // Whole records only; a torn tail is not a set.
    const std::size_t count = bytes.size() / kUserNumberRecordSize;
    records_.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        records_.push_back(ParseUserNumberRecord(bytes.data() + i * kUserNumberRecordSize));
    return true;
}

// The steps run in order and stop at the first that fails, so an edit that returns false keeps the
// day from being put or committed. This is how the callers below refuse a bad index.
template <class Edit>
bool DayFileStore::ChangeDay(const CalendarDate& date, Edit edit) {
    SavedSetsChange change;
    std::vector<UserNumberRecord> records;
    bool ok = change.ReadDay(date, &records) && edit(records) && change.PutDay(date, records) &&
              change.Commit() == SavedChangeEnd::Done;
    lastEnd_ = change.End();
    if (!ok) {
        // An edit that refuses is no failure of the change itself, so End may still say Done; this
        // keeps LastChangeEnd from reporting success after a false result.
        if (lastEnd_ == SavedChangeEnd::Done) lastEnd_ = SavedChangeEnd::WriteFailed;
        ORVEK_LOG(LOG_ERROR, kWriteFailed, GetDayFilePath(date, false).c_str());
        return false;
    }
    return true;
}

bool DayFileStore::WriteDayRecord(const CalendarDate& date, int index) {
    return ChangeDay(date, [&](std::vector<UserNumberRecord>& records) {
        if (index < 0) return false;
        // Writing past the end extends the day with empty records, as a file write would.
        if (records.size() <= static_cast<std::size_t>(index)) records.resize(static_cast<std::size_t>(index) + 1);
        // With two records on file and index 4, the day now has five: 2 and 3 are empty and 4 is
        // the current record.
        records[static_cast<std::size_t>(index)] = current_;
        return true;
    });
}

bool DayFileStore::AppendDayRecord(const CalendarDate& date) {
    current_ = UserNumberRecord{};
    // Despite the function's name, 0 means the set can take part and 1 that it cannot. A 1 does
    // not stop the append; it is stored in the record.
    const int unusable = IsRegistrationUsable(date);
    static const NumberArray kNone;
    // Without a number source the empty kNone fails the test for six numbers, so nothing is
    // written. Without a verify source the results are simply all zero.
    if (!FillCurrentRecord(numberSource_ ? *numberSource_ : kNone, verifySource_ ? *verifySource_ : kNone, unusable, 0,
                           0, 0, 0, nullptr, date.year, date.month, date.day)) {
        ORVEK_LOG(LOG_ERROR, u"사용자정보 설정처리에 실패했습니다.\n");
        return false;
    }
    return ChangeDay(date, [&](std::vector<UserNumberRecord>& records) {
        records.push_back(current_);
        return true;
    });
}

bool DayFileStore::AppendDayRecords(const CalendarDate& date, const std::vector<NumberArray>& sets,
                                    const std::vector<NumberArray>& verifyResults) {
    current_ = UserNumberRecord{};
    // Asked once, since all the sets share one registration date.
    const int unusable = IsRegistrationUsable(date);
    static const NumberArray kNone;
    std::vector<UserNumberRecord> added;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        // Filling happens entirely before ChangeDay, so one bad set returns with the file
        // untouched. Sets beyond the end of verifyResults get zero results.
        if (!FillCurrentRecord(sets[i], i < verifyResults.size() ? verifyResults[i] : kNone, unusable, 0, 0, 0, 0,
                               nullptr, date.year, date.month, date.day)) {
            ORVEK_LOG(LOG_ERROR, u"사용자정보 설정처리에 실패했습니다.\n");
            return false;
        }
        added.push_back(current_);
    }
    return ChangeDay(date, [&](std::vector<UserNumberRecord>& records) {
        records.insert(records.end(), added.begin(), added.end());
        return true;
    });
}

bool DayFileStore::WriteDay(const CalendarDate& date, const std::vector<UserNumberRecord>& records) {
    // The records read from the file are discarded for the new ones; records_ follows only after
    // the commit, so a failed write keeps the loaded list.
    if (!ChangeDay(date, [&](std::vector<UserNumberRecord>& day) {
            day = records;
            return true;
        }))
        return false;
    records_ = records;
    return true;
}

bool DayFileStore::DeleteDayRecord(const CalendarDate& date, int index) {
    return ChangeDay(date, [&](std::vector<UserNumberRecord>& records) {
        if (index < 0 || static_cast<std::size_t>(index) >= records.size()) return false;
        // Later records move up by one: after deleting 1 of four, the old 2 and 3 are 1 and 2.
        // Indexes a caller kept from before no longer fit.
        records.erase(records.begin() + index);
        return true;
    });
}

bool DayFileStore::LoadMonthSummary(const CalendarDate& date) {
    summary_ = MonthSummary{};
    const std::u16string path = GetDayFilePath(date, true);
    const LONG size = KB_GetFileSize(path.c_str());
    // Returns before any Open, leaving the zeroed summary as the answer for a month without one.
    if (size <= 0) return true;
    CFixedRecordFile file(path, size);
    if (!OpenLogged(file)) return false;
    std::uint8_t bytes[kMonthSummarySize];
    if (!file.ReadAt(bytes, 0, static_cast<LONG>(kMonthSummarySize))) {
        ORVEK_LOG(LOG_ERROR, kReadFailed, path.c_str());
        return false;
    }
    summary_ = ParseMonthSummary(bytes);
    return true;
}

bool DayFileStore::RecountDay(const CalendarDate& date) {
    // Day 0 would name the month summary file itself, so it must not be counted as a day.
    if (date.day < 1 || date.day > 31) return false;
    SavedSetsChange change;
    const bool ok = change.RecountDay(date) && change.Commit() == SavedChangeEnd::Done;
    lastEnd_ = change.End();
    // Both reloads run only after a commit, so the summary and the records then belong to this
    // date. If a reload fails the result is false although lastEnd_ says Done.
    return ok && LoadMonthSummary(date) && LoadDay(date);
}

bool DayFileStore::FillCurrentRecord(const NumberArray& numbers, const NumberArray& verifyResults, int unusable,
                                     int awaiting, int checked, int round, int rank, const char16_t* amount, int year,
                                     int month, int day) {
    if (numbers.size() != 6) return false;
    // The raw overload reads exactly kVerifySlots values, so shorter results are padded here: 12
    // results leave slots 12 to 29 at zero.
    std::uint16_t verify[kVerifySlots] = {};
    std::copy_n(verifyResults.begin(), std::min(verifyResults.size(), kVerifySlots), verify);
    return FillCurrentRecord(numbers.data(), verify, unusable, awaiting, checked, round, rank, amount, year, month,
                             day);
}

bool DayFileStore::FillCurrentRecord(const std::uint16_t* numbers, const std::uint16_t* verifyResults, int unusable,
                                     int awaiting, int checked, int round, int rank, const char16_t* amount, int year,
                                     int month, int day) {
    // Everything is gathered in r and assigned at the end, so the pointers may refer to fields of
    // current_ itself.
    UserNumberRecord r{};
    std::copy_n(numbers, 6, r.numbers);
    std::copy_n(verifyResults, kVerifySlots, r.verify);
    r.unusable = unusable;
    r.awaiting = awaiting;
    r.checked = checked;
    r.round = static_cast<std::uint16_t>(round);
    r.rank = static_cast<std::uint16_t>(rank);
    // A string view must not be built from a null pointer, hence the separate empty view.
    SetFixedText(r.amount, amount ? std::u16string_view(amount) : std::u16string_view());
    r.year = static_cast<std::int16_t>(year);
    r.month = static_cast<std::int16_t>(month);
    r.day = static_cast<std::int16_t>(day);
    current_ = r;
    return true;
}

bool DayFileStore::MatchesStateFilter(int index, int filter) const {
    if (index < 0 || index >= RecordCount()) return false;
    return RecordMatchesStateFilter(records_[static_cast<std::size_t>(index)], filter);
}

std::u16string DayFileStore::GetAmountText(int index) const {
    if (index < 0 || index >= RecordCount()) return {};
    return FixedText(records_[static_cast<std::size_t>(index)].amount);
}

int IsRegistrationUsable(const CalendarDate& date) {
    std::u16string text;
    if (!TryReadRegText(setting::kCurLotteryDate, &text)) {
        ORVEK_LOG(LOG_ERROR, u"레지스트리 값을 가져오는 중 에러가 발생했습니다.[취득항목:%s]\n",
                  setting::kCurLotteryDate.name);
        return 1;
    }
    // A full date such as "2009년 10월 17일" has 13 characters and is not cut.
    if (text.size() > 15) text.resize(15);  // the value's capacity is 16 characters
    CalendarDate drawDate;
    if (!ParseLotteryDate(text, &drawDate)) return 1;
    const bool regValid = date.IsValid();
    const bool drawValid = drawDate.IsValid();
    ORVEK_LOG(LOG_PROGRESS, u"번호등록 일자:%04d년%02d월%02d일 / 마지막 추첨일자:%04d년%02d월%02d일\n",
              regValid ? date.year : -1, regValid ? date.month : -1, regValid ? date.day : -1,
              drawValid ? drawDate.year : -1, drawValid ? drawDate.month : -1, drawValid ? drawDate.day : -1);
    // The comparison goes by year, then month, then day, and is strict: with a draw on 2009-10-17,
    // a set registered that same day gets 1 and one from 2009-10-18 gets 0. An invalid date on
    // either side also gives 1.
    return regValid && drawValid && date > drawDate ? 0 : 1;
}

bool ParseLotteryDate(std::u16string_view text, CalendarDate* date) {
    std::u16string_view rest = Trim(text);
    CalendarDate d;
    // The markers must come in this order, and text after 일 is ignored. *date is set only when all
    // three were found.
    if (!TakePart(&rest, u'년', &d.year) || !TakePart(&rest, u'월', &d.month) || !TakePart(&rest, u'일', &d.day))
        return false;
    *date = d;
    return true;
}
