#pragma once
// The search over the saved sets of a range of days: every set of every day from `from` to
// `to` (whole calendar days, both included) whose state matches a StateFilter, days
// ascending, file order within a day. It runs on a worker thread behind the search
// pop-up; orvek-cli, the benchmark and the tests run the same job with Run().
//
// Rules callers rely on:
// - The job collects into its own array; nothing else is touched from the worker. Read
//   Results() / FailedDay() only after Wait() (or Run()) has returned.
// - Exactly one end per started job: Done after the last day, Failed when a day file
//   cannot be read (the results are then emptied and FailedDay() names the day), Stopped
//   when the job's stop flag (Stop()) is found set before a day, so the day under way
//   is finished first (the sets found so far stay).
//   The job logs the end's line itself.
// - The sink's OnDay runs on the worker before each day is read; OnEnd runs once on the
//   worker as it ends. Both must not block.
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/StopFlag.h"
#include "platform/WinTypes.h"
#include "store/CalendarDate.h"
#include "store/UserRecords.h"

// Messages of the search pop-up: the worker's normal and failed end, and the pop-up's own
// stop.
constexpr UINT WM_SEARCH_DONE = 2026;
constexpr UINT WM_SEARCH_FAILED = 2027;
constexpr UINT WM_SEARCH_STOP = 2028;

enum class SearchEnd { None, Done, Failed, Stopped };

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

class SearchSink {
public:
    virtual ~SearchSink() = default;
    virtual void OnDay(const CalendarDate& day, std::u16string_view text) {}
    virtual void OnEnd(SearchEnd end) {}
};

class SavedSearchJob {
public:
    SavedSearchJob() = default;
    ~SavedSearchJob();  // sets the stop flag and waits for a worker still running
    SavedSearchJob(const SavedSearchJob&) = delete;
    SavedSearchJob& operator=(const SavedSearchJob&) = delete;

    void SetRange(const CalendarDate& from, const CalendarDate& to) {
        from_ = from;
        to_ = to;
    }
    void SetFilter(int filter) { filter_ = filter; }

    // Clears the stop flag and the results and starts the worker; false when one runs.
    bool Start(SearchSink* sink);
    void Wait();
    bool IsRunning() const { return worker_.joinable(); }
    // Any thread: the worker ends before its next day with the Stopped end. Start() and
    // Run() clear it, so a stop asked for before the job starts is dropped.
    void Stop() { stop_.Set(); }
    // The same search on the calling thread (orvek-cli, the benchmark, tests): clears the
    // stop flag and the results, searches, returns the end.
    SearchEnd Run(SearchSink* sink = nullptr);

    SearchEnd End() const { return end_; }
    const std::vector<SavedSearchHit>& Results() const { return results_; }
    CalendarDate FailedDay() const { return failedDay_; }

private:
    void Reset();
    void Work(SearchSink* sink);

    CalendarDate from_, to_;
    int filter_ = StateFilterAll;
    StopFlag stop_;
    std::thread worker_;
    std::vector<SavedSearchHit> results_;
    CalendarDate failedDay_;
    SearchEnd end_ = SearchEnd::None;
};
