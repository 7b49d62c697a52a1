#pragma once
// The saved-number day files and month summaries: reading them, and the small changes of
// the screens' and tests' own (one set saved, one record written or deleted). Each change
// here is one SavedSetsChange: the day written once, its month summary recounted inside
// the same change, all or nothing. Larger changes use SavedSetsChange directly.
//
//   listing          LoadDay;  the calendar reads LoadMonthSummary
//   repairing        RecountDay: the day's summary entry counted again from its file
#include <string>
#include <string_view>
#include <vector>

#include "store/CalendarDate.h"
#include "store/SavedSetsChange.h"
#include "store/UserRecords.h"

class DayFileStore {
public:
    DayFileStore();

    // Sources of the set for AppendDayRecord; they stay the caller's.
    void SetNumberSource(const NumberArray* numbers) { numberSource_ = numbers; }
    void SetVerifySource(const NumberArray* verifyResults) { verifySource_ = verifyResults; }

    UserNumberRecord& CurrentRecord() { return current_; }
    const UserNumberRecord& CurrentRecord() const { return current_; }
    const std::vector<UserNumberRecord>& Records() const { return records_; }
    int RecordCount() const { return static_cast<int>(records_.size()); }
    const MonthSummary& Summary() const { return summary_; }

    // "<install>Data\User\YYYY\MM\DD.udf"; the month summary is day 00.
    static std::u16string GetDayFilePath(const CalendarDate& date, bool monthSummary);

    // Loads the records of the day (none when the file is missing or empty). A failed read
    // leaves no records.
    bool LoadDay(const CalendarDate& date);
    // Writes the current record as record `index` of the day file (created when missing).
    bool WriteDayRecord(const CalendarDate& date, int index);
    // Builds the current record from the sources (usable or not by "CurLotteryDate", not
    // awaiting, not checked, the date as registration date) and appends it.
    bool AppendDayRecord(const CalendarDate& date);
    // Several sets (six numbers each) with their results appended in one write; the last
    // becomes the current record. Nothing is written when one cannot be filled.
    bool AppendDayRecords(const CalendarDate& date, const std::vector<NumberArray>& sets,
                          const std::vector<NumberArray>& verifyResults);
    bool DeleteDayRecord(const CalendarDate& date, int index);
    // Replaces the whole day file with `records` in one write (the file as it was, or the
    // new one, never a mix); they become the loaded records.
    bool WriteDay(const CalendarDate& date, const std::vector<UserNumberRecord>& records);

    // All zero, without creating a file, when the month has no summary.
    bool LoadMonthSummary(const CalendarDate& date);
    // Counts the date's day file into its entry of the month summary and saves it.
    bool RecountDay(const CalendarDate& date);
    // How the last change ended (Busy: another writer kept the install).
    SavedChangeEnd LastChangeEnd() const { return lastEnd_; }

    // Sets every field of the current record. Fails unless `numbers` holds exactly six;
    // at most 30 verify results are kept. A null amount stores an empty text.
    bool FillCurrentRecord(const NumberArray& numbers, const NumberArray& verifyResults, int unusable, int awaiting,
                           int checked, int round, int rank, const char16_t* amount, int year, int month, int day);
    // The same from the raw fields of another record (six numbers, thirty verify values).
    bool FillCurrentRecord(const std::uint16_t* numbers, const std::uint16_t* verifyResults, int unusable, int awaiting,
                           int checked, int round, int rank, const char16_t* amount, int year, int month, int day);

    // On a loaded record; false / empty for an index outside the records.
    bool MatchesStateFilter(int index, int filter) const;
    std::u16string GetAmountText(int index) const;

private:
    // Runs `edit` on the day's records inside one change and commits it.
    template <class Edit>
    bool ChangeDay(const CalendarDate& date, Edit edit);

    const NumberArray* numberSource_ = nullptr;
    const NumberArray* verifySource_ = nullptr;
    UserNumberRecord current_{};
    std::vector<UserNumberRecord> records_;
    MonthSummary summary_{};
    SavedChangeEnd lastEnd_ = SavedChangeEnd::Done;
};

// 0 when a set registered on `date` can take part in the coming draw (the date is later
// than "CurLotteryDate"), 1 when it cannot, or when the draw date cannot be read or parsed.
int IsRegistrationUsable(const CalendarDate& date);

// "2009년 10월 17일" -> 2009-10-17. Fails when a "년", "월" or "일" is missing; the numbers
// are taken as they stand, so the date may be invalid (see CalendarDate::IsValid).
bool ParseLotteryDate(std::u16string_view text, CalendarDate* date);
