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
    // The same with the nine tolerances given instead of read from the settings tree
    // (values typed but not saved, or many rounds over one read of the settings).
    int InitVerifyFilterCommonData(const FilterRange (&ranges)[kVerifyFilterCount]);
    // The tolerances as InitVerifyFilterCommonData() reads them: the defaults, replaced by
    // every stored non-zero value; nothing is logged.
    static void ReadStoredRanges(FilterRange (&ranges)[kVerifyFilterCount]);
    // The common data for one round more (max round + 1, the history unchanged), grown
    // from the present data by that round's draw instead of recomputed over every round:
    // the answers equal those after SetMaxRound(max round + 1) and
    // InitVerifyFilterCommonData with the same tolerances. Needs a history and one
    // InitVerifyFilterCommonData first; false (nothing changed) otherwise.
    bool AddNextRound();
    // Makes the past-winner tables of the next InitVerifyFilterCommonData big enough for
    // this many rounds, so that AddNextRound up to there never makes them anew.
    void ReserveRounds(int rounds) { m_reservedRounds = rounds; }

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

    // The filters whose bit is set in `wanted` (bit i: filter i), all in one pass over the
    // selected set; bit i of the answer is set when filter i passes. The answers are those
    // of the predicates above, called one by one.
    static constexpr unsigned kAllFilters = (1u << kVerifyFilterCount) - 1;
    unsigned VerifyFilters(unsigned wanted = kAllFilters);
    // The same for the set whose numbers are the set bits of `set` (bit v: number v),
    // ascending; the selected set is not used. A mask without exactly six bits is judged
    // as the ascending list of its numbers, one by one.
    unsigned VerifyFilterMask(std::uint64_t set, unsigned wanted = kAllFilters);

    // What InitVerifyFilterCommonData computed, for screens and checks.
    int AverageSum() const { return m_nAverageSum; }
    int AverageLastDigitSum() const { return m_nAverageLastCipherSum; }
    int AverageOddCount() const { return m_nAverageOddCount; }
    int AverageEvenCount() const { return m_nAverageEvenCount; }
    int AverageSpread() const { return m_nAverageMaxMin; }
    const NumberArray& NearByNumberList() const { return m_arrNearByNumber; }
    FilterRange Range(int filter) const { return m_ranges[filter]; }

private:
    void ComputeCommonData();
    // The averages and the latest draw's derived data from the running totals.
    void DeriveFromTotals();
    void AddToTotals(const StatisticsInfo& record);
    // One record into the filter 4 tables (both built for the same length).
    void AddToOldWinnerIndex(const StatisticsInfo& record);
    int InitNearByNumberList(NumberArray& list);

    // The pass itself over six numbers below 64: `set` holds them, `sorted` lists them,
    // `facts` adds up their counters and sums (see the source).
    unsigned VerifySixNumbers(std::uint64_t set, const std::uint16_t* sorted, std::uint64_t facts, unsigned wanted);
    // The predicates one by one, for sets the fused pass does not cover.
    unsigned VerifyFiltersOneByOne(unsigned wanted);
    // Filter 4 for six ascending numbers below 64 through the mask index (the prepared
    // data must still hold).
    inline int OldWinnerNumberByRunMask(std::uint64_t set, const std::uint16_t* sorted) const;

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

    // Running totals over the rounds counted so far, from which the averages follow.
    struct Totals {
        std::int64_t sum = 0, lastDigitSum = 0, odd = 0, even = 0, spread = 0;
    };
    Totals m_totals;
    bool m_commonDataReady = false;
    std::int32_t m_totalsBonus = 0;  // the bonus choice the totals were counted with
    std::int32_t m_reservedRounds = 0;

    // Set-independent data derived once per InitVerifyFilterCommonData, so the
    // predicates stay cheap inside the generation loop.
    std::uint64_t m_nearByLowMask;     // bit v: v (< 64) is in the neighbour list
    std::uint64_t m_latestLowMask[8];  // [k]: numbers (< 64) among the latest record's first k
    std::uint16_t m_latest[7];         // the latest record, six numbers then the bonus
    int m_latestCount;                 // 7, or 0 without a history

    // The one-pass evaluation's answers by value, from the tolerances and averages of the
    // last InitVerifyFilterCommonData: bit x set when a six-number set whose measure is x
    // passes the filter.
    void PrepareAnswersByValue();
    std::uint64_t m_passSum[6];        // 0: sums 0..383
    std::uint64_t m_passLastDigitSum;  // 2: last-digit sums 0..63
    std::uint64_t m_passSpread;        // 7: highest - lowest 0..63
    std::uint8_t m_passConsecutive;    // 1: 0..7 consecutive pairs
    std::uint8_t m_passOdd;            // 3: 0..7 odd numbers
    std::uint8_t m_passNearBy;         // 5: 0..7 neighbours
    std::uint8_t m_passCarryover;      // 6: 0..7 carried over
    std::uint8_t m_passSameLastDigit;  // 8: 0..7 positions with a recurring last digit

    // Filter 4 index: for every record, its leading run of the configured length (the key)
    // and which numbers follow that run in the records sharing it. Built for the history
    // pointer and length it was made from; anything else falls back to the walk.
    struct OldWinnerSlot {
        std::uint64_t lo, hi;   // the run, 16 bits per number
        std::uint16_t next;     // the number after the run (first record seen)
        std::uint8_t manyNext;  // records with this run differ after it
        std::uint8_t used;
    };
    std::vector<OldWinnerSlot> m_oldWinnerIndex;
    std::uint32_t m_oldWinnerMask;
    // One bit per hash value (low 16 bits): clear means no record has the run, which
    // answers most sets from a small table without touching the slots.
    std::vector<std::uint64_t> m_oldWinnerSeen;
    // The same runs for the one-pass evaluation of ascending sets below 64, keyed by the
    // run's bit mask (bit v: v is in the run); only runs that are ascending and below 64
    // can equal such a set's first numbers. Built for lengths 0 to 6.
    struct RunMaskSlot {
        std::uint64_t run;
        std::uint16_t next;
        std::uint8_t manyNext;
        std::uint8_t used;
    };
    std::vector<RunMaskSlot> m_runMaskIndex;
    std::vector<std::uint64_t> m_runMaskSeen;
    std::uint32_t m_runMaskMask;
    int m_oldWinnerLength;  // kNoIndex: not built
    // The history and round count the last InitVerifyFilterCommonData saw; filters 4 and 6
    // use their prepared data only while these still hold.
    const StatisticsInfo* m_oldWinnerHistory;
    std::int32_t m_oldWinnerRounds;
};
