/*
 * Walks a range of calendar days, loads each day's file and collects the sets that match a state
 * filter. Prepare clears what an earlier run left, Work fills the results and LogEnd writes the
 * line for the way it ended. Range and filter have to be set before the run, because Work reads
 * them without a lock. Each hit is a copy that can be turned back into a record for code that
 * expects one.
 */
#include "saved/SavedSearch.h"

#include <algorithm>
#include <chrono>

#include "base/Globals.h"
#include "saved/SavedDay.h"
#include "store/DayFileStore.h"

std::u16string StateFilterName(int filter) {
    switch (filter) {
    case StateFilterNotEntered: return u"미사용";
    case StateFilterAwaiting: return u"추첨대기";
    case StateFilterWon: return u"당첨";
    case StateFilterNotWon: return u"미당첨";
    case StateFilterUnusable: return u"사용불가";
    default: return u"모두";
    }
}

std::u16string SearchDayText(const CalendarDate& d) { return u"검색일자 : " + DayDateText(d); }

// An invalid date or a reversed range gives 0, so a search over it ends as Done with no hits.
// Going through sys_days takes care of month lengths and leap years: 2024-02-28 to 2024-03-01 is a
// difference of 2, plus 1, so 3 days.
int SearchDayCount(const CalendarDate& from, const CalendarDate& to) {
    if (!from.IsValid() || !to.IsValid() || to < from) return 0;
    using namespace std::chrono;
    auto days = [](const CalendarDate& d) {
        return sys_days{
            year_month_day{year{d.year}, month{static_cast<unsigned>(d.month)}, day{static_cast<unsigned>(d.day)}}};
    };
    return static_cast<int>((days(to) - days(from)).count()) + 1;
}

// `day` is the file the set was found in, while year, month and dayOfMonth are the registration
// date inside the record; the two can differ.
SavedSearchHit SavedSearchHit::From(const CalendarDate& day, const UserNumberRecord& r) {
    SavedSearchHit h{};
    h.day = day;
    std::copy_n(r.numbers, 6, h.numbers);
    std::copy_n(r.verify, 9, h.verify);
    h.unusable = r.unusable;
    h.awaiting = r.awaiting;
    h.checked = r.checked;
    h.round = r.round;
    h.rank = r.rank;
    std::copy_n(r.amount, 20, h.amount);
    h.year = r.year;
    h.month = r.month;
    h.dayOfMonth = r.day;
    return h;
}

UserNumberRecord SavedSearchHit::Record() const {
    UserNumberRecord r{};
    std::copy_n(numbers, 6, r.numbers);
    std::copy_n(verify, 9, r.verify);
    r.unusable = unusable;
    r.awaiting = awaiting;
    r.checked = checked;
    r.round = round;
    r.rank = rank;
    std::copy_n(amount, 20, r.amount);
    r.year = year;
    r.month = month;
    r.day = dayOfMonth;
    return r;
}

void SavedSearchJob::Prepare() {
    results_.clear();
    failedDay_ = CalendarDate{};
}

JobEnd SavedSearchJob::Work() {
    const int count = SearchDayCount(from_, to_);
    DayFileStore store;
    CalendarDate day = from_;
    for (int n = 0; n < count; ++n, day = day.AddDays(1)) {
        if (StopRequested()) return JobEnd::Stopped;
        Text(0, SearchDayText(day));
        if (!store.LoadDay(day)) {
            results_.clear();
            failedDay_ = day;
            return JobEnd::Failed;
        }
        // One store serves the whole range, so hits are copied out before the next LoadDay.
        const std::vector<UserNumberRecord>& records = store.Records();
        for (int i = 0; i < store.RecordCount(); ++i)
            if (store.MatchesStateFilter(i, filter_))
                results_.push_back(SavedSearchHit::From(day, records[static_cast<std::size_t>(i)]));
    }
    return JobEnd::Done;
}

void SavedSearchJob::LogEnd(JobEnd end) {
    switch (end) {
    case JobEnd::Done: ORVEK_LOG(LOG_PROGRESS, u"번호조회처리가 정상 종료되었습니다.\n"); break;
    case JobEnd::Failed: ORVEK_LOG(LOG_PROGRESS, u"번호조회처리가 비정상 종료되었습니다.\n"); break;
    default: ORVEK_LOG(LOG_PROGRESS, u"사용자에 의해 번호조회처리가 종료되었습니다.\n"); break;
    }
}
