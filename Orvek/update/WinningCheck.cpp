#include "update/WinningCheck.h"

#include <cstring>

#include "KRCBL.h"
#include "base/CurrentRound.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/TextKit.h"
#include "platform/CodePage.h"
#include "store/DayFileStore.h"
#include "store/DrawFiles.h"
#include "store/SavedSetsChange.h"

std::u16string FormatSetNumbers(const UserNumberRecord& r) { return SixNumbersText(r.numbers); }

std::u16string SearchDateText(const CalendarDate& day) {
    return FormatText("검색일자 : %04d년 %02d월 %02d일", day.year, day.month, day.day);
}

// The month summary a run last read, kept until the run itself writes that month: most
// days of most weeks have no day file, and for those the recount only has to confirm that
// their summary entry is already zero.
struct WinningCheckJob::SummaryCache {
    int month = -1;  // year * 100 + month, -1 for none
    MonthSummary summary{};

    // True when `day` has no day file and its summary entry is zero, so that loading,
    // rewriting and recounting the day would change no count. A month without a summary
    // file reads as all zero: its empty days are passed over rather than recounted into
    // a new file of zeros (the check walks every week since the last update, mostly weeks
    // nobody saved a set for).
    bool DayIsUntouched(const CalendarDate& day) {
        if (KB_IsFileExist(DayFileStore::GetDayFilePath(day, false).c_str())) return false;
        if (day.day < 1 || day.day > 31) return false;
        const int key = day.year * 100 + day.month;
        if (key != month) {
            DayFileStore store;
            if (!store.LoadMonthSummary(day)) {
                month = -1;
                return false;
            }
            month = key;
            summary = store.Summary();
        }
        static const DayCounts kZero{};
        return std::memcmp(&summary.days[day.day - 1], &kZero, sizeof kZero) == 0;
    }
    void Forget(const CalendarDate& day) {
        if (day.year * 100 + day.month == month) month = -1;
    }
};

void WinningCheckJob::SetRounds(int first, int last) {
    first_ = first;
    last_ = last;
}

JobEnd WinningCheckJob::Work() {
    SummaryCache cache;
    JobEnd end = JobEnd::Done;
    SavedSetsChange change;
    if (!change.Locked()) end = JobEnd::Failed;
    int round = first_;
    for (; end == JobEnd::Done && round <= last_; ++round) {
        bool stopped = false;
        if (!CheckWeek(round, &stopped, &cache, &change)) {
            end = stopped ? JobEnd::Stopped : JobEnd::Failed;
            break;
        }
    }
    // The owed check is paid for the rounds this run covered.
    const int owed = RoundsToCheckFrom();
    if (end != JobEnd::Failed && owed >= first_ && owed <= last_) {
        int newest = 0;
        const int next = end == JobEnd::Stopped ? round : last_ + 1;
        change.SetRoundsToCheck(ReadCurrentRound(&newest) && next <= newest ? next : 0);
    }
    if (end != JobEnd::Failed && change.Commit() != SavedChangeEnd::Done) end = JobEnd::Failed;
    // No partial result is shown after a failure.
    if (end == JobEnd::Failed) results_.clear();
    return end;
}

void WinningCheckJob::LogEnd(JobEnd end) {
    switch (end) {
    case JobEnd::Done: ORVEK_LOG(LOG_PROGRESS, u"당첨번호 확인처리가 정상 종료되었습니다.\n"); break;
    case JobEnd::Failed: ORVEK_LOG(LOG_PROGRESS, u"당첨번호 확인처리가 비정상 종료되었습니다.\n"); break;
    default: ORVEK_LOG(LOG_PROGRESS, u"사용자에 의해 당첨번호 확인처리가 종료되었습니다.\n"); break;
    }
}

bool WinningCheckJob::CheckWeek(int round, bool* stopped, SummaryCache* cache, SavedSetsChange* change) {
    DrawRecord draw;
    if (!ReadDrawRecord(round, &draw)) return false;
    const std::u16string dateText = FixedText(draw.date);
    CalendarDate drawDate;
    // A date that names no real day has no week to walk.
    if (!ParseLotteryDate(dateText, &drawDate) || !drawDate.IsValid()) {
        ORVEK_LOG(LOG_ERROR, u"추첨일자를 해석할 수 없습니다.[%d회차:%s]\n", round, dateText.c_str());
        return false;
    }

    // The week's days go into the change together once they are checked; a stop keeps the
    // days done so far.
    DayFileStore store;
    std::vector<std::pair<CalendarDate, std::vector<UserNumberRecord>>> week;
    std::vector<UserNumberRecord> weekResults;
    for (int offset = -6; offset <= 0; ++offset) {
        if (StopRequested()) {
            // The days done so far are kept; the round stays owed for the rest.
            *stopped = true;
            break;
        }
        const CalendarDate day = drawDate.AddDays(offset);
        Text(0, SearchDateText(day));
        if (cache->DayIsUntouched(day)) continue;
        cache->Forget(day);
        std::vector<UserNumberRecord> old;
        if (!change->ReadDay(day, &old)) return false;
        if (old.empty()) {
            // No sets, yet a summary entry that says otherwise: put right with the rest.
            if (!change->RecountDay(day)) return false;
            continue;
        }
        std::vector<UserNumberRecord> updated;
        updated.reserve(old.size());
        std::vector<UserNumberRecord> checked;
        for (std::size_t i = 0; i < old.size(); ++i) {
            const UserNumberRecord& r = old[i];
            int unusable = r.unusable, isChecked = r.checked, setRound = r.round, rank = r.rank;
            std::u16string amount = FixedText(r.amount);
            if (r.checked == 1 && r.round == round) {
                // Checked against this draw already (a check run again after it was cut
                // off): stays as it is.
            } else if (RecordMatchesStateFilter(r, StateFilterAwaiting)) {
                RankAgainstDraw(r.numbers, draw, &rank, &amount);
                isChecked = 1;
                setRound = round;
            } else {
                unusable = 1;
            }
            store.FillCurrentRecord(r.numbers, r.verify, unusable, r.awaiting, isChecked, setRound, rank,
                                    amount.c_str(), r.year, r.month, r.day);
            updated.push_back(store.CurrentRecord());
            if (isChecked == 1) {
                // The list shows this check's round for every set in it.
                UserNumberRecord copy = store.CurrentRecord();
                copy.round = static_cast<std::uint16_t>(round);
                for (std::size_t v = kVerifyFilterCount; v < kVerifySlots; ++v) copy.verify[v] = 0;
                checked.push_back(copy);
            }
        }
        week.emplace_back(day, std::move(updated));
        weekResults.insert(weekResults.end(), checked.begin(), checked.end());
    }
    for (const auto& [day, records] : week)
        if (!change->PutDay(day, records)) {
            *stopped = false;
            return false;
        }
    results_.insert(results_.end(), weekResults.begin(), weekResults.end());
    return !*stopped;
}

JobEnd RunOwedWinningCheck() {
    const int owed = RoundsToCheckFrom();
    if (owed <= 0) return JobEnd::Done;
    int newest = 0;
    if (!ReadCurrentRound(&newest)) return JobEnd::Failed;
    if (owed > newest) {
        // A commit that never happened: only the mark goes.
        SavedSetsChange change;
        change.SetRoundsToCheck(0);
        return change.Commit() == SavedChangeEnd::Done ? JobEnd::Done : JobEnd::Failed;
    }
    ORVEK_LOG(LOG_PROGRESS, u"밀린 당첨번호 확인을 시작합니다.[%d회~%d회]\n", owed, newest);
    WinningCheckJob job;
    job.SetRounds(owed, newest);
    return job.Run(nullptr);
}
