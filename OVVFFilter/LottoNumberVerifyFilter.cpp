/*
 * Judges a selected set of numbers by nine filters, most of them measured against a history of
 * draws. The setters store the inputs; InitVerifyFilterCommonData then turns the history into
 * totals, averages, answer masks and hash tables of past runs, and must run before the filters are
 * asked. Each predicate answers one filter, while VerifyFilters and VerifyFilterMask answer
 * several at once as bits, by table lookup for six ascending numbers below 64 and through the
 * predicates otherwise. AddNextRound extends the prepared data by one draw. The history pointer
 * and round count kept with the tables show whether they still fit the current inputs.
 */
#include "LottoNumberVerifyFilter.h"

#include <algorithm>
#include <climits>

#include "KRCBL.h"
#include "SettingsCatalog.h"

namespace {

// Stands in m_oldWinnerLength until the first build. Being negative, it makes the table lookups
// answer before they touch an empty table.
constexpr int kNoIndex = INT_MIN;

// Number p of a record: the six winning numbers, then the bonus.
inline std::uint16_t RecordNumber(const StatisticsInfo& r, int p) { return p < 6 ? r.numbers[p] : r.bonus; }

// A leading run of up to seven 16-bit numbers packed into two words.
struct RunKey {
    // Positions 0 to 3 go to lo and 4 to 6 to hi: position 5 lands in hi, shifted by 16. Unused
    // positions stay zero, which is unambiguous only because one table holds runs of a single
    // length.
    std::uint64_t lo = 0, hi = 0;
    void Add(int position, std::uint16_t v) {
        if (position < 4) lo |= std::uint64_t(v) << (16 * position);
        else hi |= std::uint64_t(v) << (16 * (position - 4));
    }
};

// The final shift mixes upper bits into the lower ones, because the presence table reads the low
// 16 bits and the slot choice the high 32.
inline std::uint64_t HashRun(const RunKey& k) {
    std::uint64_t h = k.lo * 0x9E3779B97F4A7C15ull ^ (k.hi + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 29);
}

inline std::uint64_t HashMask(std::uint64_t run) {
    const std::uint64_t h = run * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// Where a run's hash lands: its bit in the presence table and its first slot.
inline std::size_t SeenWord(std::uint64_t h) { return (h & 0xFFFF) >> 6; }
// The low 16 bits of the hash choose one of 65536 presence bits: 133 is word 2, bit 5.
inline std::uint64_t SeenBit(std::uint64_t h) { return std::uint64_t(1) << (h & 63); }
// The mask must be a power of two minus one. Taking the high half of the hash keeps the slot
// independent of the presence bit.
inline std::uint32_t FirstSlot(std::uint64_t h, std::uint32_t mask) {
    return static_cast<std::uint32_t>(h >> 32) & mask;
}

// Range values are stored unsigned but compared signed, so 0xFFFFFFFF acts as -1.
inline std::int32_t AsSigned(DWORD v) { return static_cast<std::int32_t>(v); }

// low < value < high with 64-bit bounds, so extreme tolerances cannot overflow.
inline bool StrictlyWithin(std::int64_t value, std::int64_t centre, std::int32_t tolerance) {
    // Both ends are excluded: centre 138 with tolerance 10 accepts 129 to 147, and a tolerance of
    // 0 or less accepts nothing.
    return centre - tolerance < value && value < centre + tolerance;
}

}  // namespace

CLottoNumberVerifyFilter::CLottoNumberVerifyFilter()
    : m_pSelectedNumber(nullptr),
      m_nAverageSum(0),
      m_nAverageLastCipherSum(0),
      m_nAverageOddCount(0),
      m_nAverageEvenCount(0),
      m_nAverageMaxMin(0),
      m_pStatisticsInfo(nullptr),
      m_nMaxRound(0),
      m_bIncludeBonus(0),
      m_nearByLowMask(0),
      m_latestLowMask{},
      m_latest{},
      m_latestCount(0),
      m_passSum{},
      m_passLastDigitSum(0),
      m_passSpread(0),
      m_passConsecutive(0),
      m_passOdd(0),
      m_passNearBy(0),
      m_passCarryover(0),
      m_passSameLastDigit(0),
      m_oldWinnerMask(0),
      m_runMaskMask(0),
      m_oldWinnerLength(kNoIndex),
      m_oldWinnerHistory(nullptr),
      m_oldWinnerRounds(0) {
    // The predicates read m_ranges directly, so it holds usable values even before an Init call.
    std::copy(std::begin(kVerifyFilterRangeDefaults), std::end(kVerifyFilterRangeDefaults), m_ranges);
}

CLottoNumberVerifyFilter::~CLottoNumberVerifyFilter() = default;

// Only the pointer is kept and the destructor frees nothing, so the caller's array must outlive
// its use here.
void CLottoNumberVerifyFilter::SetSelectedLottoNum(NumberArray* set) { m_pSelectedNumber = set; }
// Records run from oldest to latest, with the latest at index m_nMaxRound - 1. Staleness is
// noticed by pointer and round count, not by content: after editing records in place, the common
// data must be made again.
void CLottoNumberVerifyFilter::SetStatisticsInfo(StatisticsInfo* history) { m_pStatisticsInfo = history; }
void CLottoNumberVerifyFilter::SetMaxRound(int maxRound) { m_nMaxRound = maxRound; }
// The averages and the near-by list follow this choice only when the common data is next made;
// until then a changed value makes AddNextRound refuse.
void CLottoNumberVerifyFilter::SetIncludeBonusNumber(int includeBonus) { m_bIncludeBonus = includeBonus; }

// Each bound is read on its own over the defaults. A failed read or a stored 0 leaves the default
// standing, so 0 cannot be set through the registry.
void CLottoNumberVerifyFilter::ReadStoredRanges(FilterRange (&ranges)[kVerifyFilterCount]) {
    std::copy(std::begin(kVerifyFilterRangeDefaults), std::end(kVerifyFilterRangeDefaults), ranges);
    for (int i = 0; i < kVerifyFilterCount; ++i) {
        DWORD value = 0;
        const char16_t* key = setting::kFilterRangeKey;
        if (KB_GetRegDW(HKEY_LOCAL_MACHINE, key, setting::FilterRangeName(i, false).data(), &value) && value != 0)
            ranges[i].min = value;
        value = 0;
        if (KB_GetRegDW(HKEY_LOCAL_MACHINE, key, setting::FilterRangeName(i, true).data(), &value) && value != 0)
            ranges[i].max = value;
    }
}

int CLottoNumberVerifyFilter::InitVerifyFilterCommonData() {
    ReadStoredRanges(m_ranges);
    ComputeCommonData();
    return 1;
}

// Takes the caller's ranges as they are; unlike in the stored ranges, a zero here counts as a real
// bound.
int CLottoNumberVerifyFilter::InitVerifyFilterCommonData(const FilterRange (&ranges)[kVerifyFilterCount]) {
    std::copy(std::begin(ranges), std::end(ranges), m_ranges);
    ComputeCommonData();
    return 1;
}

// The order matters: the averages need the totals, and both the answer masks and the table's run
// length need m_ranges, which the callers fill first.
void CLottoNumberVerifyFilter::ComputeCommonData() {
    m_totals = Totals{};
    if (m_pStatisticsInfo)
        for (int r = 0; r < m_nMaxRound; ++r) AddToTotals(m_pStatisticsInfo[r]);
    // Remembers which bonus choice the totals were counted with, so AddNextRound never mixes
    // six-number and seven-number draws.
    m_totalsBonus = m_bIncludeBonus;
    DeriveFromTotals();
    BuildOldWinnerIndex();
    m_commonDataReady = true;
}

void CLottoNumberVerifyFilter::AddToTotals(const StatisticsInfo& record) {
    const int k = NumbersPerDraw();
    for (int p = 0; p < k; ++p) {
        const std::uint16_t v = RecordNumber(record, p);
        m_totals.sum += v;
        m_totals.lastDigitSum += v % 10;
        if (v % 2) ++m_totals.odd;
        else ++m_totals.even;
    }
    // The bonus never enters the spread.
    m_totals.spread += int(record.numbers[5]) - int(record.numbers[0]);
}

// Remakes everything that depends on the totals and the latest draw, but not the past-run tables.
// Averages are whole numbers per draw, cut off rather than rounded: a total of 1000 over 7 rounds
// gives 142. Without history they are all 0, which also avoids dividing by zero.
void CLottoNumberVerifyFilter::DeriveFromTotals() {
    const bool any = m_pStatisticsInfo && m_nMaxRound > 0;
    auto average = [&](std::int64_t total) { return any ? static_cast<int>(total / m_nMaxRound) : 0; };
    m_nAverageSum = average(m_totals.sum);
    m_nAverageLastCipherSum = average(m_totals.lastDigitSum);
    m_nAverageOddCount = average(m_totals.odd);
    m_nAverageEvenCount = average(m_totals.even);
    m_nAverageMaxMin = average(m_totals.spread);
    InitNearByNumberList(m_arrNearByNumber);

    // Only values below 64 get a bit, since a wider shift is undefined. Larger ones, such as the
    // 65535 that a drawn 0 yields as its lower neighbour, are found in the list itself.
    m_nearByLowMask = 0;
    for (std::uint16_t v : m_arrNearByNumber)
        if (v < 64) m_nearByLowMask |= std::uint64_t(1) << v;

    // Entry i of m_latestLowMask covers the first i numbers of the latest draw: entry 0 is empty,
    // entry 6 holds the winning numbers and entry 7 adds the bonus. A lookup can thus pick any
    // prefix without a loop.
    m_latestCount = 0;
    std::fill(std::begin(m_latest), std::end(m_latest), 0);
    std::fill(std::begin(m_latestLowMask), std::end(m_latestLowMask), 0);
    if (any) {
        const StatisticsInfo& latest = m_pStatisticsInfo[m_nMaxRound - 1];
        m_latestCount = 7;
        for (int p = 0; p < 7; ++p) {
            m_latest[p] = RecordNumber(latest, p);
            m_latestLowMask[p + 1] = m_latestLowMask[p];
            if (m_latest[p] < 64) m_latestLowMask[p + 1] |= std::uint64_t(1) << m_latest[p];
        }
    }
    // Must come after the averages, which are built into these answers.
    PrepareAnswersByValue();
}

// Adds one draw without recounting the history. The caller must already have stored the new record
// at index m_nMaxRound of the same array. On false nothing has changed, and a full
// InitVerifyFilterCommonData is needed instead.
bool CLottoNumberVerifyFilter::AddNextRound() {
    // Only on top of data made for exactly this history, length and bonus choice.
    if (!m_commonDataReady || !m_pStatisticsInfo || m_pStatisticsInfo != m_oldWinnerHistory ||
        m_nMaxRound != m_oldWinnerRounds || m_bIncludeBonus != m_totalsBonus || m_nMaxRound == INT32_MAX)
        return false;
    const StatisticsInfo& record = m_pStatisticsInfo[m_nMaxRound];
    ++m_nMaxRound;
    AddToTotals(record);
    // Runs after the round count has grown, because it divides by that count and takes the latest
    // draw from it.
    DeriveFromTotals();
    // The tables keep at least twice as many slots as records; past that they are made
    // anew at double the size, which keeps a run of rounds linear.
    const std::size_t needed = std::size_t(m_nMaxRound) * 2;
    // The index is also empty when the run length needs no table; the rebuild then merely renews
    // the recorded history and round count.
    if (m_oldWinnerIndex.empty() || m_oldWinnerIndex.size() < needed) {
        BuildOldWinnerIndex();
    } else {
        AddToOldWinnerIndex(record);
        // Without this the lookups would take the tables for stale and fall back to the slow
        // paths.
        m_oldWinnerRounds = m_nMaxRound;
    }
    return true;
}

void CLottoNumberVerifyFilter::PrepareAnswersByValue() {
    // Each answer is the predicate's own comparison, made once for every possible value.
    std::fill(std::begin(m_passSum), std::end(m_passSum), 0);
    // Six distinct numbers below 64 add up to at most 363, so 384 bits in six words cover every
    // sum. Sum 138 is bit 10 of word 2.
    for (int sum = 0; sum < 384; ++sum)
        if (StrictlyWithin(sum, m_nAverageSum, AsSigned(m_ranges[0].min)))
            m_passSum[sum >> 6] |= std::uint64_t(1) << (sum & 63);
    m_passLastDigitSum = m_passSpread = 0;
    // One word is enough for both measures: six last digits add up to at most 54, and the spread
    // of numbers below 64 is at most 63.
    for (int x = 0; x < 64; ++x) {
        if (StrictlyWithin(x, m_nAverageLastCipherSum, AsSigned(m_ranges[2].min)))
            m_passLastDigitSum |= std::uint64_t(1) << x;
        // Unlike the sums, the spread accepts both end values. The 64-bit tolerance keeps the
        // bounds from overflowing.
        const std::int64_t tol = AsSigned(m_ranges[7].min);
        if (m_nAverageMaxMin - tol <= x && x <= m_nAverageMaxMin + tol) m_passSpread |= std::uint64_t(1) << x;
    }
    m_passConsecutive = m_passOdd = m_passNearBy = m_passCarryover = m_passSameLastDigit = 0;
    auto inRange = [](int n, DWORD min, DWORD max) { return AsSigned(min) <= n && n <= AsSigned(max); };
    // Bit n answers for a count of n. Six numbers give counts of 0 to 6; bit 7 merely fills the
    // byte.
    for (int n = 0; n < 8; ++n) {
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << n);
        if (inRange(n, m_ranges[1].min, m_ranges[1].max)) m_passConsecutive |= bit;
        const std::int32_t tol = AsSigned(m_ranges[3].min);
        if (StrictlyWithin(n, m_nAverageOddCount, tol) && StrictlyWithin(6 - n, m_nAverageEvenCount, tol))
            m_passOdd |= bit;
        if (inRange(n, m_ranges[5].min, m_ranges[5].max)) m_passNearBy |= bit;
        // At least one carried-over number is required whatever the setting, so bit 0 is never
        // set.
        if (1 <= n && n <= AsSigned(m_ranges[6].min)) m_passCarryover |= bit;
        if (n >= AsSigned(m_ranges[8].min)) m_passSameLastDigit |= bit;
    }
}

// Lists both neighbours of each number in the latest draw, with the bonus among them when
// NumbersPerDraw covers it. Without history the list stays empty.
int CLottoNumberVerifyFilter::InitNearByNumberList(NumberArray& list) {
    list.clear();
    if (!m_pStatisticsInfo || m_nMaxRound <= 0) return 1;
    // No clamping and no de-duplication: 1 gives 0, 45 gives 46, and two numbers two
    // apart give their shared neighbour twice.
    const StatisticsInfo& latest = m_pStatisticsInfo[m_nMaxRound - 1];
    const int k = NumbersPerDraw();
    for (int p = 0; p < k; ++p) {
        const std::uint16_t n = RecordNumber(latest, p);
        list.push_back(static_cast<std::uint16_t>(n - 1));
        list.push_back(static_cast<std::uint16_t>(n + 1));
    }
    return 1;
}

// ---- the predicates -------------------------------------------------------------------

namespace {
struct SetView {
    const std::uint16_t* s;
    int c;
};
// A borrowed view, valid only while the array is unchanged. A null set becomes an empty one, so
// the callers' loops simply do not run.
inline SetView View(const NumberArray* set) {
    if (!set) return {nullptr, 0};
    return {set->data(), static_cast<int>(set->size())};
}

// Count of numbers of the set found in list[0..count), each number counted once; numbers
// below 64 are looked up in the list's bit mask.
inline int CountInList(const SetView& v, const std::uint16_t* list, std::size_t count, std::uint64_t lowMask) {
    int n = 0;
    for (int i = 0; i < v.c; ++i) {
        const std::uint16_t x = v.s[i];
        // lowMask must describe the same leading entries as list and count, or small and large
        // numbers would be checked against different lists.
        if (x < 64) {
            n += static_cast<int>((lowMask >> x) & 1);
        } else {
            for (std::size_t j = 0; j < count; ++j)
                if (list[j] == x) {
                    ++n;
                    break;
                }
        }
    }
    return n;
}
}  // namespace

int CLottoNumberVerifyFilter::IsSelectNumberInAverageRangeAddingUpAllNumber() {
    const SetView v = View(m_pSelectedNumber);
    std::int64_t sum = 0;
    for (int i = 0; i < v.c; ++i) sum += v.s[i];
    return StrictlyWithin(sum, m_nAverageSum, AsSigned(m_ranges[0].min)) ? 1 : 0;
}

// Counts neighbouring positions that differ by one, so 3, 4, 5 counts as two. The set must be
// ascending for this to find every pair.
int CLottoNumberVerifyFilter::IsCollectIntervalSelectNumber() {
    const SetView v = View(m_pSelectedNumber);
    int n = 0;
    for (int i = 0; i + 1 < v.c; ++i)
        if (int(v.s[i]) + 1 == int(v.s[i + 1])) ++n;
    return AsSigned(m_ranges[1].min) <= n && n <= AsSigned(m_ranges[1].max) ? 1 : 0;
}

int CLottoNumberVerifyFilter::IsAddingUpNumberOfLastCiphersInCollectRange() {
    const SetView v = View(m_pSelectedNumber);
    std::int64_t sum = 0;
    for (int i = 0; i < v.c; ++i) sum += v.s[i] % 10;
    return StrictlyWithin(sum, m_nAverageLastCipherSum, AsSigned(m_ranges[2].min)) ? 1 : 0;
}

// Odd and even counts must both lie strictly within the same tolerance. With averages 3 and 3 and
// tolerance 2, four odd and two even pass, five odd and one even fail.
int CLottoNumberVerifyFilter::IsCollectOddEvenRatio() {
    const SetView v = View(m_pSelectedNumber);
    int odd = 0;
    for (int i = 0; i < v.c; ++i) odd += v.s[i] & 1;
    const int even = v.c - odd;
    const std::int32_t tol = AsSigned(m_ranges[3].min);
    return StrictlyWithin(odd, m_nAverageOddCount, tol) && StrictlyWithin(even, m_nAverageEvenCount, tol) ? 1 : 0;
}

// Compares the set with each record from the front and fails it when some record agrees in exactly
// the wanted count of leading numbers, not in more. With 3 wanted, 3 8 15 21 fails against a
// record starting 3 8 15 20, but 3 8 15 20 does not fail because of that record.
int CLottoNumberVerifyFilter::OldWinnerNumberByWalk() const {
    const SetView v = View(m_pSelectedNumber);
    const int length = std::min(v.c, 7);  // a record has seven numbers
    const std::int32_t wanted = AsSigned(m_ranges[4].min);
    if (!m_pStatisticsInfo) return 1;
    for (int r = 0; r < m_nMaxRound; ++r) {
        int j = 0;
        while (j < length && v.s[j] == RecordNumber(m_pStatisticsInfo[r], j)) ++j;
        if (j == wanted) return 0;
    }
    return 1;
}

// Files each past draw under its first m numbers, so a lookup replaces the walk over all rounds.
// The history, round count and length are recorded even when no table is needed, so that lookups
// know the empty table is current.
void CLottoNumberVerifyFilter::BuildOldWinnerIndex() {
    m_oldWinnerIndex.clear();
    m_oldWinnerSeen.clear();
    m_oldWinnerMask = 0;
    m_oldWinnerHistory = m_pStatisticsInfo;
    m_oldWinnerRounds = m_nMaxRound;
    const std::int32_t m = AsSigned(m_ranges[4].min);
    m_oldWinnerLength = m;
    m_runMaskIndex.clear();
    m_runMaskSeen.clear();
    m_runMaskMask = 0;
    // Runs are never shorter than 0 or longer than 7: such lengths need no table.
    if (m < 0 || m > 7 || !m_pStatisticsInfo || m_nMaxRound <= 0) return;

    // A power of two at least twice the rounds: 1200 rounds give 4096 slots. At least half the
    // slots stay free, so every probe ends. Reserved rounds leave room for AddNextRound to add
    // without a rebuild.
    std::size_t capacity = 16;
    while (capacity < std::size_t(std::max(m_nMaxRound, m_reservedRounds)) * 2) capacity *= 2;
    m_oldWinnerIndex.assign(capacity, OldWinnerSlot{0, 0, 0, 0, 0});
    m_oldWinnerMask = static_cast<std::uint32_t>(capacity - 1);
    m_oldWinnerSeen.assign(65536 / 64, 0);
    // The second table serves sets of six numbers given as bit masks; a run of seven can never be
    // matched by such a set.
    if (m <= 6) {
        m_runMaskIndex.assign(capacity, RunMaskSlot{0, 0, 0, 0});
        m_runMaskMask = static_cast<std::uint32_t>(capacity - 1);
        m_runMaskSeen.assign(65536 / 64, 0);
    }
    for (int r = 0; r < m_nMaxRound; ++r) AddToOldWinnerIndex(m_pStatisticsInfo[r]);
}

void CLottoNumberVerifyFilter::AddToOldWinnerIndex(const StatisticsInfo& rec) {
    const int m = m_oldWinnerLength;
    if (m_oldWinnerIndex.empty()) return;
    {
        RunKey key;
        for (int p = 0; p < m; ++p) key.Add(p, RecordNumber(rec, p));
        // The number after the run is what tells a match of exactly m from a longer one. After
        // seven numbers there is none, and 0 fills the field.
        const std::uint16_t next = m < 7 ? RecordNumber(rec, m) : 0;
        const std::uint64_t hash = HashRun(key);
        m_oldWinnerSeen[SeenWord(hash)] |= SeenBit(hash);
        for (std::uint32_t i = FirstSlot(hash, m_oldWinnerMask);; i = (i + 1) & m_oldWinnerMask) {
            OldWinnerSlot& slot = m_oldWinnerIndex[i];
            if (!slot.used) {
                slot = OldWinnerSlot{key.lo, key.hi, next, 0, 1};
                break;
            }
            if (slot.lo == key.lo && slot.hi == key.hi) {
                // Two records share the run but go on differently. A set's next number can equal
                // at most one of them, so some record always stops at exactly m, whatever the set
                // holds.
                if (slot.next != next) slot.manyNext = 1;
                break;
            }
        }
    }

    if (m_runMaskIndex.empty()) return;
    // A bit mask loses order, so only runs of strictly ascending numbers below 64 are entered.
    // Other records can be left out because an ascending set below 64 cannot begin with their run.
    // Starting from -1 lets a 0 come first.
    std::uint64_t run = 0;
    int previous = -1;
    bool usable = true;
    for (int p = 0; p < m && usable; ++p) {
        const int v = RecordNumber(rec, p);
        usable = v < 64 && v > previous;
        previous = v;
        if (usable) run |= std::uint64_t(1) << v;
    }
    if (!usable) return;
    const std::uint16_t next = RecordNumber(rec, m);
    const std::uint64_t hash = HashMask(run);
    m_runMaskSeen[SeenWord(hash)] |= SeenBit(hash);
    for (std::uint32_t i = FirstSlot(hash, m_runMaskMask);; i = (i + 1) & m_runMaskMask) {
        RunMaskSlot& slot = m_runMaskIndex[i];
        if (!slot.used) {
            slot = RunMaskSlot{run, next, 0, 1};
            break;
        }
        if (slot.run == run) {
            if (slot.next != next) slot.manyNext = 1;
            break;
        }
    }
}

__attribute__((always_inline)) inline int CLottoNumberVerifyFilter::OldWinnerNumberByRunMask(
    std::uint64_t set, const std::uint16_t* sorted) const {
    // The set's first m numbers are its m lowest bits: those below its (m+1)-th number.
    const int m = m_oldWinnerLength;
    if (m < 0 || m > 6 || m_runMaskIndex.empty()) return 1;
    // With m = 2 and a set starting 3, 8, 15, keeping the bits below 15 leaves 3 and 8. For m = 6
    // the whole set is the run, and sorted[6] must not be read.
    const std::uint64_t run = m == 6 ? set : set & ((std::uint64_t(1) << sorted[m]) - 1);
    const std::uint64_t hash = HashMask(run);
    // A clear bit proves that the run was never entered. A set bit may come from another run with
    // the same low hash bits, so the table still has to be probed.
    if (!(m_runMaskSeen[SeenWord(hash)] & SeenBit(hash))) return 1;
    for (std::uint32_t i = FirstSlot(hash, m_runMaskMask);; i = (i + 1) & m_runMaskMask) {
        const RunMaskSlot& slot = m_runMaskIndex[i];
        if (!slot.used) return 1;
        if (slot.run == run) {
            if (m == 6) return 0;
            // The set fails when at least one record with this run has a different next number,
            // since the match then ends at exactly m.
            return slot.manyNext || slot.next != sorted[m] ? 0 : 1;
        }
    }
}

// Gives the walk's answer from the table, and takes the walk itself whenever the length, history
// or round count differs from what the table was built for.
int CLottoNumberVerifyFilter::IsOldWinnerNumber() {
    const std::int32_t m = AsSigned(m_ranges[4].min);
    if (m != m_oldWinnerLength || m_pStatisticsInfo != m_oldWinnerHistory || m_nMaxRound != m_oldWinnerRounds)
        return OldWinnerNumberByWalk();

    // A record's run has exactly m numbers when its first m equal the set's and either
    // the walk stops there (m = min(c, 7)) or the record's next number differs.
    const SetView v = View(m_pSelectedNumber);
    const int length = std::min(v.c, 7);
    // A run longer than the set cannot be matched, and an empty table means that no record could
    // match; the walk would answer 1 in these cases too.
    if (m < 0 || m > length || m_oldWinnerIndex.empty()) return 1;
    RunKey key;
    for (int p = 0; p < m; ++p) key.Add(p, v.s[p]);
    const std::uint64_t hash = HashRun(key);
    if (!(m_oldWinnerSeen[SeenWord(hash)] & SeenBit(hash))) return 1;
    for (std::uint32_t i = FirstSlot(hash, m_oldWinnerMask);; i = (i + 1) & m_oldWinnerMask) {
        const OldWinnerSlot& slot = m_oldWinnerIndex[i];
        if (!slot.used) return 1;
        if (slot.lo == key.lo && slot.hi == key.hi) {
            // The walk stops at the end of the set, so the record's next number does not matter
            // here.
            if (m == length) return 0;
            return slot.manyNext || slot.next != v.s[m] ? 0 : 1;
        }
    }
}

int CLottoNumberVerifyFilter::IsCollectRangeNearByNumber() {
    // The mask holds the list as it was at the last InitVerifyFilterCommonData.
    const int n =
        CountInList(View(m_pSelectedNumber), m_arrNearByNumber.data(), m_arrNearByNumber.size(), m_nearByLowMask);
    return AsSigned(m_ranges[5].min) <= n && n <= AsSigned(m_ranges[5].max) ? 1 : 0;
}

int CLottoNumberVerifyFilter::IsCollectRangeCarryoverNumber() {
    // Compared with the latest record's first c numbers: with six numbers the bonus is
    // not a carry-over.
    const SetView v = View(m_pSelectedNumber);
    int n = 0;
    if (m_pStatisticsInfo == m_oldWinnerHistory && m_nMaxRound == m_oldWinnerRounds) {
        // Only as many of the latest numbers count as the set has, and none when there was no
        // history; the mask entry below must use the same k.
        const int k = std::min(std::min(v.c, 7), m_latestCount);
        n = CountInList(v, m_latest, std::size_t(k), m_latestLowMask[k]);
    } else if (m_pStatisticsInfo && m_nMaxRound > 0) {
        // History or round count set after the common data: the latest record is read as
        // it is now, not as it was then.
        const StatisticsInfo& latest = m_pStatisticsInfo[m_nMaxRound - 1];
        const int k = std::min(v.c, 7);
        for (int i = 0; i < v.c; ++i)
            for (int p = 0; p < k; ++p)
                if (v.s[i] == RecordNumber(latest, p)) {
                    ++n;
                    break;
                }
    }
    return 1 <= n && n <= AsSigned(m_ranges[6].min) ? 1 : 0;
}

int CLottoNumberVerifyFilter::IsMaxMinNumberInCollectRange() {
    const SetView v = View(m_pSelectedNumber);
    // The spread is defined only for six ascending numbers; a set of any other size fails.
    if (v.c != 6) return 0;
    const std::int64_t spread = int(v.s[5]) - int(v.s[0]);
    const std::int64_t tol = AsSigned(m_ranges[7].min);
    return m_nAverageMaxMin - tol <= spread && spread <= m_nAverageMaxMin + tol ? 1 : 0;
}

int CLottoNumberVerifyFilter::IsSameNumberOfLastCiphersInCollectRange() {
    // Positions, not pairs: walking from the back, a position counts when its last digit
    // was already seen further on.
    const SetView v = View(m_pSelectedNumber);
    // One bit per last digit. For 3, 13, 23, 31, 38, 45 the digits 3, 1, 8 and 5 are distinct, so
    // two positions repeat: six minus four, the form VerifySixNumbers uses.
    unsigned seen = 0;
    int n = 0;
    for (int i = v.c - 1; i >= 0; --i) {
        const unsigned bit = 1u << (v.s[i] % 10);
        if (seen & bit) ++n;
        seen |= bit;
    }
    return n >= AsSigned(m_ranges[8].min) ? 1 : 0;
}

// ---- all nine in one pass -------------------------------------------------------------

namespace {
// Bit v set for every odd v below 64.
constexpr std::uint64_t kOddMask = 0xAAAAAAAAAAAAAAAAull;

// What one number below 64 adds to a set's facts, in one additive word: ten 4-bit counters
// of the last digits (bits 0-39), the sum of the numbers (bits 40-49) and the sum of their
// last digits (bits 50-57). Six numbers never overflow a field.
constexpr int kSumShift = 40;
constexpr int kLastDigitSumShift = 50;
// The entry for 23 adds one to the counter of digit 3 at bit 12, 23 at bit 40 and 3 at bit 50.
// Adding six entries gives all three measures at once.
struct NumberFacts {
    std::uint64_t of[64];
    constexpr NumberFacts() : of{} {
        for (int v = 0; v < 64; ++v)
            of[v] = (std::uint64_t(1) << (4 * (v % 10))) | std::uint64_t(v) << kSumShift |
                    std::uint64_t(v % 10) << kLastDigitSumShift;
    }
};
constexpr NumberFacts kNumberFacts;
}  // namespace

// Bit i of wanted and of the result stands for filter i, the same index as in m_ranges. Predicates
// that were not asked for are not run and leave their bit 0.
unsigned CLottoNumberVerifyFilter::VerifyFiltersOneByOne(unsigned wanted) {
    unsigned passed = 0;
    auto run = [&](int i, int (CLottoNumberVerifyFilter::*predicate)()) {
        if ((wanted >> i) & 1) passed |= unsigned((this->*predicate)() != 0) << i;
    };
    run(0, &CLottoNumberVerifyFilter::IsSelectNumberInAverageRangeAddingUpAllNumber);
    run(1, &CLottoNumberVerifyFilter::IsCollectIntervalSelectNumber);
    run(2, &CLottoNumberVerifyFilter::IsAddingUpNumberOfLastCiphersInCollectRange);
    run(3, &CLottoNumberVerifyFilter::IsCollectOddEvenRatio);
    run(4, &CLottoNumberVerifyFilter::IsOldWinnerNumber);
    run(5, &CLottoNumberVerifyFilter::IsCollectRangeNearByNumber);
    run(6, &CLottoNumberVerifyFilter::IsCollectRangeCarryoverNumber);
    run(7, &CLottoNumberVerifyFilter::IsMaxMinNumberInCollectRange);
    run(8, &CLottoNumberVerifyFilter::IsSameNumberOfLastCiphersInCollectRange);
    return passed;
}

// Built twice, with and without the bit-count instruction; the loader picks the one the
// processor has.
__attribute__((target_clones("popcnt", "default"))) unsigned CLottoNumberVerifyFilter::VerifySixNumbers(
    std::uint64_t set, const std::uint16_t* s, std::uint64_t facts, unsigned wanted) {
    // The masks match the field widths, ten bits for the sum and eight for the last digits. The
    // caller must pass facts of exactly six distinct numbers below 64, the same ones as in set
    // and, ascending, in s.
    const int sum = static_cast<int>((facts >> kSumShift) & 0x3FF);
    const int lastDigitSum = static_cast<int>((facts >> kLastDigitSumShift) & 0xFF);
    // Last digits that occur at all: the non-zero counters.
    std::uint64_t c = facts & 0xFFFFFFFFFFull;
    // A counter reaches at most 6, so its three low bits hold it. Folding them onto the lowest bit
    // turns any non-zero counter into 1, and the mask drops bits shifted in from the next counter.
    c = (c | c >> 1 | c >> 2) & 0x1111111111ull;
    const int distinctDigits = __builtin_popcountll(c);

    // Every measure looked up in its answers by value: no comparison, no branch.
    const int consecutive = __builtin_popcountll(set & (set >> 1));
    const int odd = __builtin_popcountll(set & kOddMask);
    const int nearBy = __builtin_popcountll(set & m_nearByLowMask);
    // Six selected numbers are compared with the six winning numbers, without the bonus. Without
    // history the index is 0, whose mask is empty.
    const int carryover = __builtin_popcountll(set & m_latestLowMask[std::min(6, m_latestCount)]);
    const int spread = int(s[5]) - int(s[0]);
    unsigned passed = unsigned(m_passSum[sum >> 6] >> (sum & 63)) & 1;
    passed |= ((m_passConsecutive >> consecutive) & 1u) << 1;
    passed |= unsigned((m_passLastDigitSum >> lastDigitSum) & 1) << 2;
    passed |= ((m_passOdd >> odd) & 1u) << 3;
    passed |= ((m_passNearBy >> nearBy) & 1u) << 5;
    passed |= ((m_passCarryover >> carryover) & 1u) << 6;
    passed |= unsigned((m_passSpread >> spread) & 1) << 7;
    passed |= ((m_passSameLastDigit >> (6 - distinctDigits)) & 1u) << 8;
    // 4: past draws, through the index when it was built for this length.
    if (wanted & (1u << 4)) {
        // A run length other than the one the tables were built for would look up the wrong runs,
        // so the walk answers instead.
        const int ok =
            AsSigned(m_ranges[4].min) == m_oldWinnerLength ? OldWinnerNumberByRunMask(set, s) : OldWinnerNumberByWalk();
        passed |= unsigned(ok != 0) << 4;
    }
    return passed & wanted;
}

unsigned CLottoNumberVerifyFilter::VerifyFilters(unsigned wanted) {
    wanted &= kAllFilters;
    const SetView v = View(m_pSelectedNumber);
    // The pass covers what every candidate is: six distinct ascending numbers below 64,
    // with the prepared data still matching the history. Anything else goes one by one.
    if (v.c != 6 || m_pStatisticsInfo != m_oldWinnerHistory || m_nMaxRound != m_oldWinnerRounds)
        return VerifyFiltersOneByOne(wanted);
    const std::uint16_t* s = v.s;
    bool outside = false;
    std::uint64_t set = 0, facts = 0;
    for (int i = 0; i < 6; ++i) {
        outside |= s[i] >= 64;
        if (i) outside |= s[i] <= s[i - 1];
        // Masking with 63 keeps the shift and the table index in range even for a larger number;
        // what it yields is thrown away below, because outside is then set.
        set |= std::uint64_t(1) << (s[i] & 63);
        facts += kNumberFacts.of[s[i] & 63];
    }
    if (outside) return VerifyFiltersOneByOne(wanted);
    return VerifySixNumbers(set, s, facts, wanted);
}

// Takes the set as a bit mask, where bit v stands for number v, instead of the selected array.
// Removing the lowest bit each time yields the numbers in ascending order, as VerifySixNumbers
// requires.
unsigned CLottoNumberVerifyFilter::VerifyFilterMask(std::uint64_t set, unsigned wanted) {
    wanted &= kAllFilters;
    std::uint16_t sorted[64];
    int count = 0;
    std::uint64_t facts = 0;
    for (std::uint64_t m = set; m; m &= m - 1) {
        const int v = __builtin_ctzll(m);
        sorted[count++] = static_cast<std::uint16_t>(v);
        facts += kNumberFacts.of[v];
    }
    if (count == 6 && m_pStatisticsInfo == m_oldWinnerHistory && m_nMaxRound == m_oldWinnerRounds)
        return VerifySixNumbers(set, sorted, facts, wanted);
    // With more than six numbers the packed fields could overflow, but this path does not use
    // them. The predicates read m_pSelectedNumber, so it points to the local list for the call and
    // must be put back before that list goes away.
    NumberArray list(sorted, sorted + count);
    NumberArray* selected = m_pSelectedNumber;
    m_pSelectedNumber = &list;
    const unsigned passed = VerifyFiltersOneByOne(wanted);
    m_pSelectedNumber = selected;
    return passed;
}
