#include "update/WinningCheck.h"

#include <cstring>

#include "KRCBL.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/TextKit.h"
#include "platform/CodePage.h"
#include "store/DayFileStore.h"
#include "store/DrawFiles.h"

void RankAgainstDraw(const std::uint16_t (&numbers)[6], const DrawRecord& draw, int* rank, std::u16string* amount) {
    int matches = 0;
    bool bonus = false;
    for (std::uint16_t n : numbers) {
        for (std::uint16_t w : draw.numbers.numbers) matches += n == w;
        bonus = bonus || n == draw.numbers.bonus;
    }
    switch (matches) {
    case 6: *rank = 1; break;
    case 5: *rank = bonus ? 2 : 3; break;
    case 4: *rank = 4; break;
    case 3: *rank = 5; break;
    default: *rank = NoRank; break;
    }
    *amount = *rank == NoRank ? std::u16string() : FixedText(draw.tiers[*rank - 1].amount);
}

bool RankFromMatches(const std::vector<UserNumberRecord>& records, int index, int round, int* rank,
                     std::u16string* amount) {
    if (index < 0 || static_cast<std::size_t>(index) >= records.size()) return false;
    DrawRecord draw;
    if (!ReadDrawRecord(round, &draw)) return false;
    RankAgainstDraw(records[static_cast<std::size_t>(index)].numbers, draw, rank, amount);
    return true;
}

std::u16string FormatSetNumbers(const UserNumberRecord& r) {
    return SixNumbersText(r.numbers);
}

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
    for (int round = first_; round <= last_; ++round) {
        bool stopped = false;
        if (!CheckWeek(round, &stopped, &cache)) {
            // No partial result is shown after a failure.
            if (!stopped) results_.clear();
            return stopped ? JobEnd::Stopped : JobEnd::Failed;
        }
    }
    return JobEnd::Done;
}

void WinningCheckJob::LogEnd(JobEnd end) {
    switch (end) {
    case JobEnd::Done: ORVEK_LOG(LOG_PROGRESS, u"당첨번호 확인처리가 정상 종료되었습니다.\n"); break;
    case JobEnd::Failed: ORVEK_LOG(LOG_PROGRESS, u"당첨번호 확인처리가 비정상 종료되었습니다.\n"); break;
    default: ORVEK_LOG(LOG_PROGRESS, u"사용자에 의해 당첨번호 확인처리가 종료되었습니다.\n"); break;
    }
}

bool WinningCheckJob::CheckWeek(int round, bool* stopped, SummaryCache* cache) {
    DrawRecord draw;
    if (!ReadDrawRecord(round, &draw)) return false;
    const std::u16string dateText = FixedText(draw.date);
    CalendarDate drawDate;
    // A date that names no real day has no week to walk.
    if (!ParseLotteryDate(dateText, &drawDate) || !drawDate.IsValid()) {
        ORVEK_LOG(LOG_ERROR, u"추첨일자를 해석할 수 없습니다.[%d회차:%s]\n", round, dateText.c_str());
        return false;
    }

    DayFileStore store;
    for (int offset = -6; offset <= 0; ++offset) {
        if (StopRequested()) {
            *stopped = true;
            return false;
        }
        const CalendarDate day = drawDate.AddDays(offset);
        Text(0, SearchDateText(day));
        if (cache->DayIsUntouched(day)) continue;
        cache->Forget(day);
        if (!store.LoadDay(day)) return false;

        // The day's new records are built first and written in one go, so a failure
        // leaves the day file as it was.
        const std::vector<UserNumberRecord> old = store.Records();
        std::vector<UserNumberRecord> updated;
        updated.reserve(old.size());
        std::vector<UserNumberRecord> checked;
        for (std::size_t i = 0; i < old.size(); ++i) {
            const UserNumberRecord& r = old[i];
            int unusable = r.unusable, isChecked = r.checked, setRound = r.round, rank = r.rank;
            std::u16string amount = FixedText(r.amount);
            if (RecordMatchesStateFilter(r, StateFilterAwaiting)) {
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
        if (!updated.empty() && !store.WriteDay(day, updated)) return false;
        if (!store.RecountDay(day)) return false;
        results_.insert(results_.end(), checked.begin(), checked.end());
    }
    return true;
}
