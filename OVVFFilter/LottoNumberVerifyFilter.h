#pragma once
// CLottoNumberVerifyFilter: judges a set of lottery numbers against the nine statistical
// filters, each comparing one property of the set with the same property measured over the
// whole draw history, within the tolerance configured in the settings tree.
//
// Use: construct; SetStatisticsInfo, SetMaxRound, SetIncludeBonusNumber; call
// InitVerifyFilterCommonData once; then for each set SetSelectedLottoNum and call any
// predicates, in any order, as often as wanted. Predicates answer 1 (pass) or 0 (fail),
// only read, and allocate nothing. Calling InitVerifyFilterCommonData again re-reads the
// tolerances and recomputes everything.
//
// The history and the set are owned by the caller and must stay valid (and the history
// unchanged) while the object uses them. The set is ascending; the six winning numbers of
// each record are ascending. One object is used by one thread at a time.
//
// With no history (max round 0) the averages are 0, the neighbour list is empty and there
// is no latest draw: filter 4 passes every set, filters 5 and 6 count no matches.
#include <cstdint>
#include <vector>

#include "LottoTypes.h"
#include "platform/WinTypes.h"

#define OVVFFILTER_API __attribute__((visibility("default")))

class OVVFFILTER_API CLottoNumberVerifyFilter {
public:
    CLottoNumberVerifyFilter();
    ~CLottoNumberVerifyFilter();
    CLottoNumberVerifyFilter(const CLottoNumberVerifyFilter&) = delete;
    CLottoNumberVerifyFilter& operator=(const CLottoNumberVerifyFilter&) = delete;

    void SetSelectedLottoNum(NumberArray* set);
    void SetStatisticsInfo(StatisticsInfo* history);
    void SetMaxRound(int maxRound);
    void SetIncludeBonusNumber(int includeBonus);

    // Loads the tolerances, then computes the averages and the neighbour list. Always 1.
    int InitVerifyFilterCommonData();

    // 0 "모든수합산": average sum - min < sum < average sum + min.
    int IsSelectNumberInAverageRangeAddingUpAllNumber();
    // 1 "번호간격조회": min <= count of consecutive pairs <= max.
    int IsCollectIntervalSelectNumber();
    // 2 "끝자리수합산": average last-digit sum -/+ min, strict.
    int IsAddingUpNumberOfLastCiphersInCollectRange();
    // 3 "홀짝비율": odd and even counts each strictly within min of their averages.
    int IsCollectOddEvenRatio();
    // 4 "과거당첨번호": no past record shares a leading run of exactly min numbers.
    int IsOldWinnerNumber();
    // 5 "이웃숫자": min <= count of numbers found in the neighbour list <= max.
    int IsCollectRangeNearByNumber();
    // 6 "이월수": 1 <= count of numbers drawn in the latest round <= min.
    int IsCollectRangeCarryoverNumber();
    // 7 "최고최저차": six numbers and average spread - min <= highest - lowest <= + min.
    int IsMaxMinNumberInCollectRange();
    // 8 "끝자리수일치": count of positions whose last digit recurs later >= min.
    int IsSameNumberOfLastCiphersInCollectRange();

    // What InitVerifyFilterCommonData computed, for screens and checks.
    int AverageSum() const { return m_nAverageSum; }
    int AverageLastDigitSum() const { return m_nAverageLastCipherSum; }
    int AverageOddCount() const { return m_nAverageOddCount; }
    int AverageEvenCount() const { return m_nAverageEvenCount; }
    int AverageSpread() const { return m_nAverageMaxMin; }
    const NumberArray& NearByNumberList() const { return m_arrNearByNumber; }
    FilterRange Range(int filter) const { return m_ranges[filter]; }

private:
    int AverageAddingUpAllNumber();
    int AverageAddingUpNumberOfLastCiphers();
    int AverageOddEvenRatio(int& odd, int& even);
    int InitNearByNumberList(NumberArray& list);
    int AverageMaxMinNumber();

    // Filter 4 without the index: the walk over every record.
    int OldWinnerNumberByWalk() const;
    void BuildOldWinnerIndex();
    int NumbersPerDraw() const { return m_bIncludeBonus ? 7 : 6; }

    NumberArray* m_pSelectedNumber;
    std::int32_t m_nAverageSum;
    std::int32_t m_nAverageLastCipherSum;
    std::int32_t m_nAverageOddCount;
    std::int32_t m_nAverageEvenCount;
    NumberArray m_arrNearByNumber;
    std::int32_t m_nAverageMaxMin;
    StatisticsInfo* m_pStatisticsInfo;
    std::int32_t m_nMaxRound;
    std::int32_t m_bIncludeBonus;
    FilterRange m_ranges[kVerifyFilterCount];

    // Set-independent data derived once per InitVerifyFilterCommonData, so the
    // predicates stay cheap inside the generation loop.
    std::uint64_t m_nearByLowMask;        // bit v: v (< 64) is in the neighbour list
    std::uint64_t m_latestLowMask[8];     // [k]: numbers (< 64) among the latest record's first k
    std::uint16_t m_latest[7];            // the latest record, six numbers then the bonus
    int m_latestCount;                    // 7, or 0 without a history

    // Filter 4 index: for every record, its leading run of the configured length (the key)
    // and which numbers follow that run in the records sharing it. Built for the history
    // pointer and length it was made from; anything else falls back to the walk.
    struct OldWinnerSlot {
        std::uint64_t lo, hi;  // the run, 16 bits per number
        std::uint16_t next;    // the number after the run (first record seen)
        std::uint8_t manyNext; // records with this run differ after it
        std::uint8_t used;
    };
    std::vector<OldWinnerSlot> m_oldWinnerIndex;
    std::uint32_t m_oldWinnerMask;
    // One bit per hash value (low 16 bits): clear means no record has the run, which
    // answers most sets from a small table without touching the slots.
    std::vector<std::uint64_t> m_oldWinnerSeen;
    int m_oldWinnerLength;                     // kNoIndex: not built
    // The history and round count the last InitVerifyFilterCommonData saw; filters 4 and 6
    // use their prepared data only while these still hold.
    const StatisticsInfo* m_oldWinnerHistory;
    std::int32_t m_oldWinnerRounds;
};
