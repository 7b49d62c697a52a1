#pragma once
// The search over the saved sets of a range of days: every set of every day from `from` to
// `to` (whole calendar days, both included) whose state matches a StateFilter, days
// ascending, file order within a day. It runs on a worker thread behind the search
// pop-up; orvek-cli, the benchmark and the tests run the same job with Run().
//
// Rules callers rely on:
// - The job collects into its own array; nothing else is touched from the worker. Read
//   Results() / FailedDay() only after Join() (or Run()) has returned.
// - The end: Done after the last day, Failed when a day file cannot be read (the results
//   are then emptied and FailedDay() names the day), Stopped when the stop flag is found
//   set before a day, so the day under way is finished first (the sets found so far
//   stay). The job logs the end's line itself.
// - Text line 0 is the day about to be read (SearchDayText), sent before it is read.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Job.h"
#include "store/CalendarDate.h"
#include "store/UserRecords.h"

// "모두", "미사용", "추첨대기", "당첨", "미당첨", "사용불가" by StateFilter; "모두" for any
// other value.
std::u16string StateFilterName(int filter);
// "검색일자 : %04d년 %02d월 %02d일".
std::u16string SearchDayText(const CalendarDate& day);
// Number of days the search covers: from ... to inclusive, 0 when to is before from.
int SearchDayCount(const CalendarDate& from, const CalendarDate& to);

// A found set: the day file it was found in and the fields of the set the screens show
// (numbers, the nine verification results, the flags, round, rank, prize amount text and
// registration date), without the record's reserved bytes.
struct SavedSearchHit {
    CalendarDate day;
    std::uint16_t numbers[6];
    std::uint16_t verify[9];
    std::int32_t unusable, awaiting, checked;
    std::uint16_t round, rank;
    char16_t amount[20];
    std::int16_t year, month, dayOfMonth;

    static SavedSearchHit From(const CalendarDate& day, const UserNumberRecord& record);
    // The set as a record again (reserved bytes zero), for the texts and the details.
    UserNumberRecord Record() const;
};

class SavedSearchJob : public Job {
public:
    SavedSearchJob() = default;
    ~SavedSearchJob() override { StopAndJoin(); }

    void SetRange(const CalendarDate& from, const CalendarDate& to) {
        from_ = from;
        to_ = to;
    }
    void SetFilter(int filter) { filter_ = filter; }
    int Filter() const { return filter_; }

    const std::vector<SavedSearchHit>& Results() const { return results_; }
    CalendarDate FailedDay() const { return failedDay_; }

private:
    void Prepare() override;
    JobEnd Work() override;
    void LogEnd(JobEnd end) override;

    CalendarDate from_, to_;
    int filter_ = StateFilterAll;
    std::vector<SavedSearchHit> results_;
    CalendarDate failedDay_;
};
