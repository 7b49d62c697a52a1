/*
 * Builds the two texts of a draw's notice from the draw and the sets compared with it, and gathers
 * such sets from the day files. BuildDrawNotice works on its arguments alone and tallies winners,
 * prize sums and the best match in one pass before it writes the body. CheckedSetsOfRounds reads
 * the store and returns records in the form BuildDrawNotice takes.
 */
#include "saved/DrawNotice.h"

#include <algorithm>

#include "base/NumberText.h"
#include "saved/Ledger.h"
#include "store/DayFileStore.h"
#include "store/DrawFiles.h"

DrawNoticeText BuildDrawNotice(const DrawRecord& draw, const std::vector<UserNumberRecord>& checked) {
    DrawNoticeText notice;
    notice.round = draw.round;
    notice.summary = DecimalText(draw.round) + u"회";
    for (int i = 0; i < 6; ++i) notice.summary += u" " + DecimalText(draw.numbers.numbers[i]);
    notice.summary += u" + " + DecimalText(draw.numbers.bonus);

    // Index 0 stays unused so that a rank from 1 to 5 is its own index.
    int games = 0, notWon = 0, perRank[6] = {};
    std::int64_t wonPerRank[6] = {};
    for (const UserNumberRecord& set : checked) {
        if (!set.checked || set.round != draw.round) continue;
        ++games;
        int matches = 0;
        // The bonus is not in this array, so five main numbers plus the bonus count as 5 matches.
        for (std::uint16_t n : set.numbers)
            matches += std::count(std::begin(draw.numbers.numbers), std::end(draw.numbers.numbers), n) > 0 ? 1 : 0;
        notice.bestMatches = std::max(notice.bestMatches, matches);
        if (set.rank >= 1 && set.rank <= 5) {
            ++perRank[set.rank];
            std::int64_t amount = 0;
            // An amount text that does not parse adds nothing to the sum, yet its set still counts
            // in perRank.
            if (ParseAmountText(FixedText(set.amount), &amount)) wonPerRank[set.rank] += amount;
        } else {
            ++notWon;
        }
    }
    if (games == 0) {
        notice.body = u"저장한 게임 없음";
        return notice;
    }
    notice.body = u"저장한 " + DecimalText(games) + u"게임: ";
    bool first = true;
    auto part = [&](const std::u16string& text) {
        if (!first) notice.body += u", ";
        notice.body += text;
        first = false;
    };
    for (int rank = 1; rank <= 5; ++rank)
        if (perRank[rank] > 0)
            part(DecimalText(rank) + u"등 " + DecimalText(perRank[rank]) + u" (" + AmountText(wonPerRank[rank]) + u")");
    if (notWon > 0) part(u"미당첨 " + DecimalText(notWon));
    notice.body += u" · 최고 " + DecimalText(notice.bestMatches) + u"개 일치";
    return notice;
}

bool CheckedSetsOfRounds(int first, int last, std::vector<UserNumberRecord>* sets) {
    sets->clear();
    for (int round = first; round <= last; ++round) {
        DrawRecord draw{};
        CalendarDate drawDate;
        if (!ReadDrawRecord(round, &draw) || !ParseLotteryDate(FixedText(draw.date), &drawDate) || !drawDate.IsValid())
            return false;
        DayFileStore store;
        // The week is the six days before the draw and the draw day itself: a draw on the 17th
        // loads the 11th to the 17th.
        for (int offset = -6; offset <= 0; ++offset) {
            if (!store.LoadDay(drawDate.AddDays(offset))) return false;
            for (const UserNumberRecord& r : store.Records())
                if (r.checked && r.round == round) sets->push_back(r);
        }
    }
    return true;
}
