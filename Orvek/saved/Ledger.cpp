/*
 * Ranks number sets against the stored draws and adds up what saved sets cost and won.
 * BacktestSets does the ranking in one pass over the draws, and BacktestSet is the same call with
 * a list of one. LedgerForRange runs a saved search over the days and hands its hits to SumLedger.
 * The text functions format values that are already known.
 */
#include "saved/Ledger.h"

#include <algorithm>

#include "base/TextKit.h"
#include "platform/CodePage.h"
#include "store/DayFileStore.h"
#include "store/DrawCsv.h"
#include "store/DrawFiles.h"
#include "store/SetRanking.h"

bool BacktestSet(const std::uint16_t (&numbers)[6], BacktestResult* result, std::u16string* error) {
    *result = BacktestResult{};
    std::vector<BacktestResult> results;
    int rounds = 0;
    if (!BacktestSets({{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]}}, &results, &rounds,
                      error))
        return false;
    *result = std::move(results.front());
    return true;
}

bool BacktestSets(const std::vector<std::array<std::uint16_t, 6>>& sets, std::vector<BacktestResult>* results,
                  int* rounds, std::u16string* error) {
    results->clear();
    *rounds = 0;
    std::vector<StatisticsInfo> history;
    // The history is loaded for its length alone: its size is taken as the newest round, so an
    // empty one leaves nothing to rank and counts as a failure.
    if (!LoadStatisticsInfo(&history) || history.empty()) {
        *error = u"추첨 이력을 읽을 수 없습니다.";
        return false;
    }
    // Hits gather here and move to *results after the whole read has succeeded, so a failure
    // leaves *results empty.
    std::vector<BacktestResult> r(sets.size());
    int failed = 0;
    const bool ok = ReadDrawRecords(
        1, static_cast<int>(history.size()),
        [&](const DrawRecord& draw) {
            for (std::size_t i = 0; i < sets.size(); ++i) {
                int rank = NoRank;
                std::u16string amount;
                std::uint16_t numbers[6];
                std::copy(sets[i].begin(), sets[i].end(), numbers);
                RankAgainstDraw(numbers, draw, &rank, &amount);
                if (rank == NoRank) continue;
                BacktestHit hit;
                hit.round = draw.round;
                ParseLotteryDate(FixedText(draw.date), &hit.date);
                hit.rank = rank;
                hit.amount = amount;
                r[i].hits.push_back(hit);
                // Rank 1 goes to index 0 and rank 5 to index 4.
                ++r[i].rankCounts[static_cast<std::size_t>(rank - 1)];
            }
        },
        &failed);
    if (!ok) {
        *error = FormatText("%d회차의 추첨 정보를 읽을 수 없습니다.", failed);
        return false;
    }
    *results = std::move(r);
    *rounds = static_cast<int>(history.size());
    return true;
}

std::u16string IsoDateText(const CalendarDate& d) { return platform::FromUtf8(FormatIsoDate(d)); }

std::u16string RankText(int rank) { return RankLabel(rank); }

LedgerSums SumLedger(const std::vector<SavedSearchHit>& sets) {
    LedgerSums sums;
    for (const SavedSearchHit& set : sets) {
        // A checked set keeps awaiting at 1, so this one test finds both kinds that cost money.
        // Three such sets with one 5,000원 win give spent 3000, won 5000 and a balance of 2000.
        if (set.awaiting != 1) continue;
        sums.spent += kSetPrice;
        std::int64_t amount = 0;
        if (set.checked == 1 && set.rank >= 1 && set.rank <= 5 && ParseAmountText(FixedText(set.amount), &amount))
            sums.won += amount;
    }
    return sums;
}

bool LedgerForRange(const CalendarDate& from, const CalendarDate& to, LedgerSums* sums, CalendarDate* failedDay) {
    SavedSearchJob job;
    job.SetRange(from, to);
    job.SetFilter(StateFilterAll);
    if (job.Run() != JobEnd::Done) {
        *failedDay = job.FailedDay();
        return false;
    }
    *sums = SumLedger(job.Results());
    return true;
}

std::u16string AmountText(std::int64_t value) { return FormatAmount(value); }

std::u16string LedgerSummaryText(const LedgerSums& sums) {
    return u"구입 " + AmountText(sums.spent) + u" · 당첨 " + AmountText(sums.won) + u" · 손익 " +
           AmountText(sums.Balance());
}
