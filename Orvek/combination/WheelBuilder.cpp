#include "combination/WheelBuilder.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>
#include <thread>

#include "LottoNumberVerifyFilter.h"
#include "combination/WheelCheck.h"

namespace {

using Clock = std::chrono::steady_clock;

// Lanes of the search: fixed, so the outcome does not depend on the cores.
constexpr int kLanes = 12;
constexpr double kLaneMemory = 4e8;  // bytes all lanes' case counts may take
// Cases a lane looks at (a few nanoseconds each) in the first slice at a size; and in all
// slices at a size before the builder settles, per case of the pool within bounds, so a
// wheel of ten numbers settles in seconds and the larger ones get the work they need.
constexpr double kFirstSliceWork = 2e6, kMaxSliceWork = 5e7;
constexpr double kLookWork = 1e5;  // between looks at the clock and the stop flag
constexpr double kSizeWorkPerCase = 3e6, kMinSizeWork = 3e8, kMaxSizeWork = 6e9;
// Cases a greedy step may weigh when it looks at every set.
constexpr double kWholeGreedyWork = 5e6;
// Pools whose turned wheels are looked for first: the orbits of sets and the cases each meets
// (so many lookups at most), and the moves spent at each size.
constexpr int kMaxOrbitPool = 24;
constexpr double kOrbitWork = 2e7, kOrbitMoves = 6e6, kOrbitMovesPerCase = 2e4;
constexpr double kOrbitTemperature = 0.3;
// The anneal's temperatures, in open cases: a move that opens d more is taken with
// exp(-d / T). Hot enough to leave a wheel's corner, cold enough to close the last cases;
// each lane runs them scaled by its own factor in this range, since the best one differs
// from pool to pool.
constexpr double kHot = 0.4, kCooling = 0.998, kFrozen = 0.15;
constexpr double kLeastHeat = 1.35, kMostHeat = 1.65;

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

class Random {
public:
    explicit Random(std::uint64_t seed) : s_(SplitMix(seed)) {}
    std::uint64_t Next() {
        s_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = s_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t Below(std::uint64_t n) { return n ? Next() % n : 0; }
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // One set bit of mask, chosen evenly.
    std::uint64_t PickBit(std::uint64_t mask) {
        int k = static_cast<int>(Below(static_cast<std::uint64_t>(std::popcount(mask))));
        while (k--) mask &= mask - 1;
        return mask & (~mask + 1);
    }

private:
    std::uint64_t s_;
};

// The problem in pool positions 0..v-1: a set is a mask of six positions, a case a mask of
// m positions, ranked in the colex order.
struct Problem {
    int v = 0, t = 0, m = 0;
    std::vector<int> numbers;  // position -> number
    std::uint64_t keys = 0;
    std::uint64_t cases = 0;
    std::uint64_t all = 0;      // every position
    std::uint64_t binom[64][8] = {};
    std::size_t casesPerSet = 0;

    std::uint32_t Rank(std::uint64_t c) const {
        std::uint64_t r = 0;
        for (int i = 1; c; c &= c - 1, ++i) r += binom[std::countr_zero(c)][i];
        return static_cast<std::uint32_t>(r);
    }
    std::uint64_t Unrank(std::uint64_t r) const {
        std::uint64_t c = 0;
        int e = v - 1;
        for (int i = m; i >= 1; --i) {
            while (binom[e][i] > r) --e;
            r -= binom[e][i];
            c |= std::uint64_t(1) << e;
            --e;
        }
        return c;
    }
    NumberMask ToNumbers(std::uint64_t set) const {
        NumberMask mask = 0;
        for (; set; set &= set - 1) mask |= NumberMask(1) << numbers[static_cast<std::size_t>(std::countr_zero(set))];
        return mask;
    }

    // Every case that `set` meets in at least t positions, as a mask.
    template <typename F>
    void ForEachCase(std::uint64_t set, F&& f) const {
        ForEachCaseWith(set, 0, f);
    }
    // Only the cases that hold every position of `required` (positions of the set).
    template <typename F>
    void ForEachCaseWith(std::uint64_t set, std::uint64_t required, F&& f) const {
        int in[6], out[64];
        int ni = 0, no = 0;
        for (int p = 0; p < v; ++p) {
            if (set >> p & 1) in[ni++] = p;
            else out[no++] = p;
        }
        // The part of the case inside the set, for every choice of its numbers.
        std::uint64_t parts[64];
        parts[0] = 0;
        for (unsigned sel = 1; sel < (1u << ni); ++sel)
            parts[sel] = parts[sel & (sel - 1)] | std::uint64_t(1) << in[std::countr_zero(sel)];
        for (int j = std::max(t, m - no); j <= std::min(ni, m); ++j) {
            const int r = m - j;
            for (unsigned sel = 0; sel < (1u << ni); ++sel) {
                if (std::popcount(sel) != j) continue;
                const std::uint64_t part = parts[sel];
                if ((part & required) != required) continue;
                if (r == 0) {
                    f(part);
                    continue;
                }
                int idx[6];
                for (int i = 0; i < r; ++i) idx[i] = i;
                for (;;) {
                    std::uint64_t c = part;
                    for (int i = 0; i < r; ++i) c |= std::uint64_t(1) << out[idx[i]];
                    f(c);
                    int i = r - 1;
                    while (i >= 0 && idx[i] == no - r + i) --i;
                    if (i < 0) break;
                    ++idx[i];
                    for (int k = i + 1; k < r; ++k) idx[k] = idx[k - 1] + 1;
                }
            }
        }
    }
};

// The filter object of one thread.
class SetFilter {
public:
    SetFilter(const WheelFilterConstraint& c, const Problem& problem) : problem_(problem), wanted_(c.wanted) {
        if (!c.history || c.history->empty() || !c.wanted) {
            wanted_ = 0;
            return;
        }
        filter_ = std::make_unique<CLottoNumberVerifyFilter>();
        filter_->SetStatisticsInfo(c.history->data());
        filter_->SetMaxRound(static_cast<int>(c.history->size()));
        filter_->SetIncludeBonusNumber(0);
        filter_->InitVerifyFilterCommonData(c.ranges);
    }
    bool Passes(std::uint64_t set) {
        if (!wanted_) return true;
        return (filter_->VerifyFilterMask(problem_.ToNumbers(set), wanted_) & wanted_) == wanted_;
    }

private:
    const Problem& problem_;
    unsigned wanted_;
    std::unique_ptr<CLottoNumberVerifyFilter> filter_;
};

// Which cases the sets meet and how often.
class Cover {
public:
    explicit Cover(const Problem& p) : p_(p), count_(p.cases, 0), where_(p.cases, -1) {
        open_.reserve(p.cases);
        for (std::uint64_t r = 0; r < p.cases; ++r) {
            where_[r] = static_cast<std::int32_t>(r);
            open_.push_back(static_cast<std::uint32_t>(r));
        }
    }
    void Reset(const std::vector<std::uint64_t>& sets) {
        std::fill(count_.begin(), count_.end(), 0);
        open_.clear();
        for (std::uint64_t r = 0; r < p_.cases; ++r) {
            where_[r] = static_cast<std::int32_t>(r);
            open_.push_back(static_cast<std::uint32_t>(r));
        }
        for (std::uint64_t s : sets) Add(s);
    }
    void Add(std::uint64_t set) {
        p_.ForEachCase(set, [&](std::uint64_t c) {
            const std::uint32_t r = p_.Rank(c);
            if (count_[r]++ == 0) Close(r);
        });
    }
    void Remove(std::uint64_t set) {
        p_.ForEachCase(set, [&](std::uint64_t c) {
            const std::uint32_t r = p_.Rank(c);
            if (--count_[r] == 0) Open(r);
        });
    }
    // Cases only `set` meets.
    long OnlyBy(std::uint64_t set) const {
        long n = 0;
        p_.ForEachCase(set, [&](std::uint64_t c) { n += count_[p_.Rank(c)] == 1; });
        return n;
    }
    long OpenMetBy(std::uint64_t set) const {
        long n = 0;
        p_.ForEachCase(set, [&](std::uint64_t c) { n += count_[p_.Rank(c)] == 0; });
        return n;
    }
    std::size_t OpenCount() const { return open_.size(); }
    std::uint32_t OpenAt(std::size_t i) const { return open_[i]; }
    bool IsOpen(std::uint32_t r) const { return count_[r] == 0; }
    std::uint16_t Count(std::uint32_t r) const { return count_[r]; }
    // One set more or fewer meeting case r.
    void Meet(std::uint32_t r) {
        if (count_[r]++ == 0) Close(r);
    }
    void Leave(std::uint32_t r) {
        if (--count_[r] == 0) Open(r);
    }

private:
    void Close(std::uint32_t r) {
        const std::int32_t at = where_[r];
        const std::uint32_t last = open_.back();
        open_[static_cast<std::size_t>(at)] = last;
        where_[last] = at;
        open_.pop_back();
        where_[r] = -1;
    }
    void Open(std::uint32_t r) {
        where_[r] = static_cast<std::int32_t>(open_.size());
        open_.push_back(r);
    }

    const Problem& p_;
    std::vector<std::uint16_t> count_;
    std::vector<std::int32_t> where_;
    std::vector<std::uint32_t> open_;
};

struct Limits {
    const StopFlag* stop = nullptr;
    Clock::time_point deadline{};
    bool hasDeadline = false;
    bool Cut() const { return (stop && stop->IsSet()) || (hasDeadline && Clock::now() >= deadline); }
};

// The greedy start: cases that no passing set meets stay open.
std::vector<std::uint64_t> Greedy(const Problem& p, SetFilter& filter, std::uint64_t seed, const StopFlag* stop,
                                  bool* stopped) {
    Cover cover(p);
    Random rng(seed);
    std::vector<std::uint64_t> sets;
    std::vector<bool> givenUp(p.cases, false);
    const double budget = 3e6;
    const std::size_t cap = std::max<std::size_t>(8, static_cast<std::size_t>(budget / double(p.casesPerSet)));
    std::uint64_t cursor = 0;
    std::vector<std::uint64_t> candidates;
    // Few enough sets: each step weighs every passing set, not only those at the first
    // open case (a much better start for the search).
    std::vector<std::uint64_t> every;
    const int freeCount = p.v - std::popcount(p.keys), fillAll = 6 - std::popcount(p.keys);
    if (double(Binomial(freeCount, fillAll)) * double(p.casesPerSet) <= kWholeGreedyWork) {
        std::vector<int> free;
        for (int q = 0; q < p.v; ++q)
            if (!(p.keys >> q & 1)) free.push_back(q);
        int idx[6];
        for (int i = 0; i < fillAll; ++i) idx[i] = i;
        for (;;) {
            std::uint64_t s = p.keys;
            for (int i = 0; i < fillAll; ++i) s |= std::uint64_t(1) << free[static_cast<std::size_t>(idx[i])];
            if (filter.Passes(s)) every.push_back(s);
            int i = fillAll - 1;
            while (i >= 0 && idx[i] == freeCount - fillAll + i) --i;
            if (i < 0) break;
            ++idx[i];
            for (int k = i + 1; k < fillAll; ++k) idx[k] = idx[k - 1] + 1;
        }
    }
    while (true) {
        if (stop && stop->IsSet()) {
            *stopped = true;
            return sets;
        }
        while (cursor < p.cases && (!cover.IsOpen(static_cast<std::uint32_t>(cursor)) || givenUp[cursor])) ++cursor;
        if (cursor >= p.cases) break;
        const std::uint64_t c = p.Unrank(cursor);
        // Sets that meet the case: t of its positions (keys count), the keys, anything else.
        candidates.clear();
        const std::uint64_t keysIn = c & p.keys;
        const std::uint64_t rest = c & ~p.keys;
        const int needFromCase = std::max(0, p.t - std::popcount(keysIn));
        const int fill = 6 - std::popcount(p.keys) - needFromCase;
        const std::uint64_t total = Binomial(std::popcount(rest), needFromCase) *
                                    Binomial(p.v - std::popcount(p.keys) - needFromCase, fill);
        if (!every.empty()) {
            // weighed below
        } else if (total <= cap) {
            // Every one: the case's part, then the filling from the other positions.
            std::vector<int> caseBits, others;
            for (std::uint64_t r = rest; r; r &= r - 1) caseBits.push_back(std::countr_zero(r));
            auto chooseFill = [&](std::uint64_t base) {
                std::vector<int> free;
                for (int q = 0; q < p.v; ++q)
                    if (!(base >> q & 1)) free.push_back(q);
                const int nf = static_cast<int>(free.size());
                if (fill == 0) {
                    candidates.push_back(base);
                    return;
                }
                int idx[6];
                for (int i = 0; i < fill; ++i) idx[i] = i;
                for (;;) {
                    std::uint64_t s = base;
                    for (int i = 0; i < fill; ++i) s |= std::uint64_t(1) << free[static_cast<std::size_t>(idx[i])];
                    candidates.push_back(s);
                    int i = fill - 1;
                    while (i >= 0 && idx[i] == nf - fill + i) --i;
                    if (i < 0) break;
                    ++idx[i];
                    for (int k = i + 1; k < fill; ++k) idx[k] = idx[k - 1] + 1;
                }
            };
            const int nc = static_cast<int>(caseBits.size());
            for (unsigned sel = 0; sel < (1u << nc); ++sel) {
                if (std::popcount(sel) != needFromCase) continue;
                std::uint64_t base = p.keys;
                for (int b = 0; b < nc; ++b)
                    if (sel >> b & 1) base |= std::uint64_t(1) << caseBits[static_cast<std::size_t>(b)];
                chooseFill(base);
            }
            // A set reached from two parts of the case is the same set: keep one.
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        } else {
            for (std::size_t k = 0; k < cap; ++k) {
                std::uint64_t s = p.keys, from = rest;
                for (int i = 0; i < needFromCase; ++i) {
                    const std::uint64_t b = rng.PickBit(from);
                    s |= b;
                    from &= ~b;
                }
                while (std::popcount(s) < 6) s |= rng.PickBit(p.all & ~s);
                candidates.push_back(s);
            }
        }
        long best = -1;
        std::uint64_t bestSet = 0;
        int ties = 0;
        for (std::uint64_t s : every.empty() ? candidates : every) {
            if (every.empty() && !filter.Passes(s)) continue;
            const long met = cover.OpenMetBy(s);
            if (met > best) {
                best = met;
                bestSet = s;
                ties = 1;
            } else if (met == best && rng.Below(static_cast<std::uint64_t>(++ties)) == 0) {
                bestSet = s;
            }
        }
        if (best <= 0 && !every.empty()) break;  // no passing set meets any open case
        if (best <= 0) {
            givenUp[cursor] = true;  // no passing set meets it
            continue;
        }
        sets.push_back(bestSet);
        cover.Add(bestSet);
    }
    // Sets the others make needless, last first.
    for (std::size_t i = sets.size(); i-- > 0;) {
        if (cover.OnlyBy(sets[i]) == 0) {
            cover.Remove(sets[i]);
            sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return sets;
}

// One lane of the search: simulated annealing at a fixed number of sets, the cost being the
// open cases. A move turns one set towards a random open case: a set that holds t - 1 of it
// swaps one of its other numbers (never a key) for one of the case's. Only cases that hold
// the number leaving or the one coming, with exactly t - 1 of the set's other numbers, can
// change, so a move looks at a handful of case counts. When the open cases are down to the
// target, the lane keeps that wheel, drops the set that meets the fewest cases alone and
// anneals on from there. It runs in slices of work, so the lanes can be compared at the
// same amount of work whatever the threads do.
class Lane {
public:
    Lane(const Problem& p, const WheelFilterConstraint& filters, double heat)
        : p_(p), cover_(p), filter_(filters, p), hot_(kHot * heat), frozen_(kFrozen * heat) {
        // The (t-1)-subsets of five positions, as masks over their indexes.
        for (unsigned sel = 0; sel < 32; ++sel)
            if (std::popcount(sel) == p.t - 1) choose5_.push_back(sel);
    }

    // Starts from `sets` (which leave at most `target` cases open) with one set fewer.
    void Start(const std::vector<std::uint64_t>& sets, std::uint64_t seed, std::uint64_t target, double sizeWork) {
        rng_ = Random(seed);
        target_ = target;
        sizeWork_ = sizeWork;
        sets_ = sets;
        found_ = sets;
        cover_.Reset(sets_);
        temperature_ = hot_;
        SetTemperature(temperature_);
        movesAtTemperature_ = 0;
        Drop();
    }
    std::size_t FoundSize() const { return found_.size(); }
    const std::vector<std::uint64_t>& Found() const { return found_; }
    // Share of the work spent at the size the lane is at.
    double Effort() const { return std::min(1.0, (work_ - sizeStart_) / sizeWork_); }
    bool Settled() const { return work_ - sizeStart_ >= sizeWork_; }
    // Anneals until the lane's work reaches `until`, or its work at a size runs out.
    void Run(double until, const Limits& limits);

private:
    // Drops the set that meets the fewest cases alone (ties at random); a new size starts.
    void Drop() {
        long fewest = -1;
        std::size_t drop = 0;
        std::uint64_t ties = 0;
        for (std::size_t i = 0; i < sets_.size(); ++i) {
            const long only = cover_.OnlyBy(sets_[i]);
            if (fewest < 0 || only < fewest) {
                fewest = only;
                drop = i;
                ties = 1;
            } else if (only == fewest && rng_.Below(++ties) == 0) {
                drop = i;
            }
        }
        cover_.Remove(sets_[drop]);
        sets_.erase(sets_.begin() + static_cast<std::ptrdiff_t>(drop));
        work_ += double(sets_.size() + 1) * double(p_.casesPerSet) * 2;
        sizeStart_ = work_;
    }
    void SetTemperature(double t) {
        // Only moves that open more cases are drawn for (d >= 1, below 2^64 as a double).
        for (std::size_t d = 1; d < std::size(accept_); ++d)
            accept_[d] = static_cast<std::uint64_t>(std::ldexp(std::exp(-double(d) / t), 64));
    }
    // Calls f(leaving, coming) for every case that holds exactly t - 1 numbers of the set
    // besides `out`, and the m - t others outside the set and `in`: with `out`, the set meets
    // it and the turned set does not; with `in`, the other way round.
    template <typename F>
    void ForEachTurned(std::uint64_t set, std::uint64_t out, std::uint64_t in, F&& f) {
        int rest[6], others[64];
        int nr = 0, no = 0;
        for (int q = 0; q < p_.v; ++q) {
            const std::uint64_t b = std::uint64_t(1) << q;
            if (b == out || b == in) continue;
            if (set & b) rest[nr++] = q;
            else others[no++] = q;
        }
        const int r = p_.m - p_.t;
        if (r > no) return;
        int idx[6];
        for (int i = 0; i < r; ++i) idx[i] = i;
        for (;;) {
            std::uint64_t y = 0;
            for (int i = 0; i < r; ++i) y |= std::uint64_t(1) << others[idx[i]];
            for (unsigned sel : choose5_) {
                std::uint64_t x = y;
                for (unsigned s = sel; s; s &= s - 1) x |= std::uint64_t(1) << rest[std::countr_zero(s)];
                f(x | out, x | in);
            }
            int i = r - 1;
            while (i >= 0 && idx[i] == no - r + i) --i;
            if (i < 0) break;
            ++idx[i];
            for (int k = i + 1; k < r; ++k) idx[k] = idx[k - 1] + 1;
        }
    }

    const Problem& p_;
    Cover cover_;
    SetFilter filter_;
    std::vector<unsigned> choose5_;
    Random rng_{0};
    std::vector<std::uint64_t> sets_, found_;
    std::vector<std::uint32_t> near_;
    std::uint64_t target_ = 0;
    double work_ = 0, sizeStart_ = 0, sizeWork_ = 1;
    double hot_, frozen_;
    double temperature_ = 1;
    double movesAtTemperature_ = 0;
    std::uint64_t accept_[24] = {};  // chance of taking a move that opens d more cases, of 2^64
};

void Lane::Run(double until, const Limits& limits) {
    const Problem& p = p_;
    // Moves at each temperature: about as many as the wheel has turns of one number.
    const double movesPerStep =
        double(sets_.size() + 1) * double(6 - std::popcount(p.keys)) * double(p.v - 6);
    const double moveWork = 2.0 * double(choose5_.size()) * double(Binomial(p.v - 7, p.m - p.t)) + 8;
    // The clock is read every so much work: a move over the whole game looks at many cases.
    double nextLook = work_ + kLookWork;
    while (work_ < until && !Settled()) {
        if (work_ >= nextLook) {
            if (limits.Cut()) return;  // the search ends; the slice does not count
            nextLook = work_ + kLookWork;
        }
        if (cover_.OpenCount() <= target_) {
            found_ = sets_;
            if (sets_.size() <= 1) {
                sizeStart_ = work_ - sizeWork_;  // nothing left to drop
                return;
            }
            Drop();
            continue;
        }
        work_ += moveWork;
        if (++movesAtTemperature_ >= movesPerStep) {
            // Geometric cooling; frozen, it heats again.
            movesAtTemperature_ = 0;
            temperature_ *= kCooling;
            if (temperature_ < frozen_) temperature_ = hot_;
            SetTemperature(temperature_);
        }
        const std::uint64_t c = p.Unrank(cover_.OpenAt(rng_.Below(cover_.OpenCount())));
        // A set with t - 1 of the case needs one number turned: drawn at random among them
        // (a few draws find one), else among the sets nearest the case.
        std::size_t i = sets_.size(), tries = 0;
        for (; tries < 4 * sets_.size() && i == sets_.size(); ++tries) {
            const std::size_t k = rng_.Below(sets_.size());
            if (std::popcount(sets_[k] & c) == p.t - 1) i = k;
        }
        work_ += double(tries);
        if (i == sets_.size()) {
            int nearest = 0;
            near_.clear();
            for (std::size_t k = 0; k < sets_.size(); ++k) {
                const int in = std::popcount(sets_[k] & c);
                if (in > nearest) {
                    nearest = in;
                    near_.clear();
                }
                if (in == nearest) near_.push_back(static_cast<std::uint32_t>(k));
            }
            work_ += double(sets_.size()) * 0.25;
            i = near_[rng_.Below(near_.size())];
        }
        const std::uint64_t from = sets_[i];
        const std::uint64_t outs = from & ~c & ~p.keys, ins = c & ~from;
        if (!outs || !ins) continue;
        const std::uint64_t out = rng_.PickBit(outs), in = rng_.PickBit(ins);
        const std::uint64_t to = (from & ~out) | in;
        if (!filter_.Passes(to)) continue;
        long delta = 0;
        ForEachTurned(from, out, in, [&](std::uint64_t leaving, std::uint64_t coming) {
            delta += cover_.Count(p.Rank(leaving)) == 1;
            delta -= cover_.Count(p.Rank(coming)) == 0;
        });
        if (delta > 0 && (delta >= static_cast<long>(std::size(accept_)) ||
                          rng_.Next() >= accept_[static_cast<std::size_t>(delta)]))
            continue;
        ForEachTurned(from, out, in, [&](std::uint64_t leaving, std::uint64_t coming) {
            cover_.Leave(p.Rank(leaving));
            cover_.Meet(p.Rank(coming));
        });
        sets_[i] = to;
    }
}

// The fewest sets any plain covering of v numbers by sets of six, every t of them, can have
// (each set meets so many cases, and this holds again within the sets through any number):
// a wheel of this size cannot be beaten, so the search ends there.
std::uint64_t CoveringLowerBound(int v, int t) {
    std::uint64_t bound = 1;
    for (int i = t; i >= 1; --i) {
        const std::uint64_t n = static_cast<std::uint64_t>(v - i + 1), k = static_cast<std::uint64_t>(6 - i + 1);
        bound = (n * bound + k - 1) / k;
    }
    return bound;
}

// The 22-number plain covering of threes in which every three numbers lie in exactly one set:
// the 77 sets the bound above allows, which a local search is very unlikely to hit. It is
// built from the extended binary Golay code: its words of weight 8 that hold the two last of
// the 24 positions, without those two, are sets of six on the other 22.
std::vector<std::uint64_t> ExactCoveringOf22() {
    constexpr std::uint32_t kGenerator = 0xC75;  // x^11 + x^10 + x^6 + x^5 + x^4 + x^2 + 1
    std::vector<std::uint64_t> sets;
    for (std::uint32_t message = 0; message < (1u << 12); ++message) {
        std::uint32_t word = 0;
        for (int i = 0; i < 12; ++i)
            if (message >> i & 1) word ^= kGenerator << i;
        if (std::popcount(word) & 1) word |= 1u << 23;  // the parity position
        if (std::popcount(word) == 8 && (word >> 22) == 3) sets.push_back(word & ((1u << 22) - 1));
    }
    return sets;
}

// Wheels that a turn of the pool maps onto themselves: the first n positions turned by k
// (n = v, or v - 1 with the last position fixed; k = 2 makes two rings when n is even). Such a wheel is a union of orbits of sets,
// and it meets a whole orbit of cases when it meets one of them, so the search chooses among
// a few hundred orbits instead of the sets themselves; the cyclic wheels of the larger
// coverings are often far smaller than what a search over sets finds in the same time.
class OrbitSearch {
public:
    OrbitSearch(const Problem& p, int n, int k) : p_(p), n_(n), k_(k) {
        const std::uint64_t ring = (std::uint64_t(1) << n) - 1;
        auto turn = [&](std::uint64_t s) { return (s & ~ring) | ((s << k) & ring) | ((s & ring) >> (n - k)); };
        auto canonical = [&](std::uint64_t s, int* size) {
            std::uint64_t best = s, x = s;
            *size = n;
            for (int r = 1; r < n; ++r) {
                x = turn(x);
                if (x == s) {
                    *size = r;
                    break;
                }
                best = std::min(best, x);
            }
            return best;
        };
        // Case orbits in colex order (the order of the masks as numbers).
        caseOrbit_.assign(p.cases, 0);
        std::uint64_t c = (std::uint64_t(1) << p.m) - 1;
        for (std::uint64_t r = 0; r < p.cases; ++r) {
            int size = 0;
            const std::uint64_t least = canonical(c, &size);
            caseOrbit_[r] = least == c ? caseOrbits_++ : caseOrbit_[p.Rank(least)];
            const std::uint64_t low = c & (~c + 1), high = c + low;
            c = high | (((c ^ high) >> 2) / low);
        }
        coverers_.resize(caseOrbits_);
        std::uint64_t s = (std::uint64_t(1) << 6) - 1;
        const std::uint64_t sets = Binomial(p.v, 6);
        std::vector<std::uint32_t> met;
        for (std::uint64_t left = sets; left; --left) {
            int size = 0;
            if (canonical(s, &size) == s) {
                met.clear();
                p.ForEachCase(s, [&](std::uint64_t cc) { met.push_back(caseOrbit_[p.Rank(cc)]); });
                std::sort(met.begin(), met.end());
                met.erase(std::unique(met.begin(), met.end()), met.end());
                const auto id = static_cast<std::uint32_t>(reps_.size());
                reps_.push_back(s);
                sizes_.push_back(size);
                meets_.push_back(met);
                for (std::uint32_t q : met) coverers_[q].push_back(id);
            }
            const std::uint64_t low = s & (~s + 1), high = s + low;
            s = high | (((s ^ high) >> 2) / low);
        }
        std::vector<std::uint32_t>().swap(caseOrbit_);
    }

    std::uint32_t CaseOrbits() const { return caseOrbits_; }
    // A wheel of at most `budget` sets that meets every case, or empty when `moves` of the
    // search find none.
    std::vector<std::uint64_t> Find(int budget, std::uint64_t seed, double moves, const Limits& limits) {
        Random rng(seed);
        const std::size_t orbits = reps_.size();
        std::vector<int> count(caseOrbits_, 0);
        std::vector<char> chosen(orbits, 0);
        std::vector<std::uint32_t> list, open, where(caseOrbits_, 0);
        for (std::uint32_t q = 0; q < caseOrbits_; ++q) {
            where[q] = static_cast<std::uint32_t>(open.size());
            open.push_back(q);
        }
        int weight = 0;
        auto add = [&](std::uint32_t o) {
            chosen[o] = 1;
            list.push_back(o);
            weight += sizes_[o];
            for (std::uint32_t q : meets_[o])
                if (count[q]++ == 0) {
                    const std::uint32_t last = open.back();
                    open[where[q]] = last;
                    where[last] = where[q];
                    open.pop_back();
                }
        };
        auto remove = [&](std::size_t at) {
            const std::uint32_t o = list[at];
            list[at] = list.back();
            list.pop_back();
            chosen[o] = 0;
            weight -= sizes_[o];
            for (std::uint32_t q : meets_[o])
                if (--count[q] == 0) {
                    where[q] = static_cast<std::uint32_t>(open.size());
                    open.push_back(q);
                }
        };
        std::vector<std::uint32_t> removed;
        for (double move = 0; move < moves; ++move) {
            if (open.empty()) break;
            if ((static_cast<std::uint64_t>(move) & 4095) == 4095 && limits.Cut()) return {};
            // An orbit that meets a random open case orbit comes in; chosen orbits leave at
            // random until the wheel fits the budget.
            const auto& can = coverers_[open[rng.Below(open.size())]];
            const std::uint32_t in = can[rng.Below(can.size())];
            if (chosen[in] || sizes_[in] > budget) continue;
            const long before = static_cast<long>(open.size());
            removed.clear();
            add(in);
            // Then the orbits that leave: each time the one that leaves the fewest cases
            // open (ties at random).
            while (weight > budget) {
                std::size_t at = 0, ties = 0;
                int fewest = 0;
                for (std::size_t k = 0; k < list.size(); ++k) {
                    if (list[k] == in) continue;
                    int lost = 0;
                    for (std::uint32_t q : meets_[list[k]]) lost += count[q] == 1;
                    if (!ties || lost < fewest) {
                        fewest = lost;
                        at = k;
                        ties = 1;
                    } else if (lost == fewest && rng.Below(++ties) == 0) {
                        at = k;
                    }
                }
                removed.push_back(list[at]);
                remove(at);
            }
            const long delta = static_cast<long>(open.size()) - before;
            if (delta > 0 && rng.Unit() >= std::exp(-double(delta) / kOrbitTemperature)) {
                for (std::size_t k = list.size(); k-- > 0;)
                    if (list[k] == in) {
                        remove(k);
                        break;
                    }
                for (std::uint32_t o : removed) add(o);
            }
        }
        if (!open.empty()) return {};
        std::vector<std::uint64_t> wheel;
        const std::uint64_t ring = (std::uint64_t(1) << n_) - 1;
        for (std::uint32_t o : list) {
            std::uint64_t x = reps_[o];
            for (int r = 0; r < sizes_[o]; ++r) {
                wheel.push_back(x);
                x = (x & ~ring) | ((x << k_) & ring) | ((x & ring) >> (n_ - k_));
            }
        }
        return wheel;
    }

private:
    const Problem& p_;
    int n_, k_;
    std::uint32_t caseOrbits_ = 0;
    std::vector<std::uint32_t> caseOrbit_;             // case rank -> its orbit (while built)
    std::vector<std::uint64_t> reps_;                  // each orbit of sets: its least set
    std::vector<int> sizes_;                           // and its size
    std::vector<std::vector<std::uint32_t>> meets_;    // the case orbits it meets
    std::vector<std::vector<std::uint32_t>> coverers_; // case orbit -> the set orbits meeting it
};

bool SetLess(NumberMask a, NumberMask b) {
    // Ascending by the numbers, first number first.
    while (a && b) {
        const NumberMask la = a & (~a + 1), lb = b & (~b + 1);
        if (la != lb) return la < lb;
        a &= a - 1;
        b &= b - 1;
    }
    return b != 0;
}

}  // namespace

WheelBuildResult BuildWheel(const WheelBuildRequest& request, const StopFlag* stop,
                            const WheelBuildProgress& progress) {
    WheelBuildResult result;
    const Clock::time_point started = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    result.error = WheelSpecError(request.spec);
    if (!result.error.empty()) return result;

    auto problem = std::make_unique<Problem>();
    Problem& p = *problem;
    p.numbers = MaskNumbers(request.spec.pool);
    p.v = static_cast<int>(p.numbers.size());
    p.t = request.spec.guarantee.t;
    p.m = request.spec.guarantee.m;
    for (int i = 0; i < p.v; ++i)
        if (request.spec.keys >> p.numbers[static_cast<std::size_t>(i)] & 1) p.keys |= std::uint64_t(1) << i;
    p.all = (std::uint64_t(1) << p.v) - 1;
    for (int n = 0; n < 64; ++n)
        for (int k = 0; k < 8; ++k) p.binom[n][k] = Binomial(n, k);
    p.cases = Binomial(p.v, p.m);
    for (int j = p.t; j <= std::min(6, p.m); ++j) p.casesPerSet += Binomial(6, j) * Binomial(p.v - 6, p.m - j);

    Limits limits;
    limits.stop = stop;
    limits.hasDeadline = request.seconds > 0;
    limits.deadline = started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(request.seconds));

    WheelBuildStatus status;
    status.seconds = request.seconds;
    if (progress) progress(status);

    SetFilter greedyFilter(request.filters, p);
    bool stopped = false;
    std::vector<std::uint64_t> best = Greedy(p, greedyFilter, SplitMix(request.seed), stop, &stopped);
    auto finish = [&](WheelBuildEnd end) {
        result.end = end;
        for (std::uint64_t s : best) result.sets.push_back(p.ToNumbers(s));
        std::sort(result.sets.begin(), result.sets.end(), SetLess);
        result.seconds = elapsed();
        return result;
    };
    if (stopped) {
        best.clear();
        return finish(WheelBuildEnd::Stopped);
    }
    std::uint64_t target = 0;
    {
        Cover cover(p);
        cover.Reset(best);
        target = cover.OpenCount();
    }
    result.openCases = target;
    result.greedySize = best.size();
    result.sizes.push_back({best.size(), elapsed()});
    // Where a known structure gives a smaller wheel, the search starts from it instead.
    if (p.v == 22 && p.t == 3 && p.m == 3 && !p.keys) {
        std::vector<std::uint64_t> design = ExactCoveringOf22();
        Cover cover(p);
        cover.Reset(design);
        bool passes = true;
        for (std::uint64_t s : design) passes = passes && greedyFilter.Passes(s);
        if (passes && cover.OpenCount() <= target && design.size() < best.size()) {
            best = std::move(design);
            result.sizes.push_back({best.size(), elapsed()});
        }
    }
    const std::size_t floor = p.t == p.m && target == 0 ? static_cast<std::size_t>(CoveringLowerBound(p.v, p.t)) : 1;
    status.greedySize = result.greedySize;
    status.bestSize = best.size();
    status.elapsed = elapsed();
    if (progress) progress(status);
    // Wheels a turn of the pool maps onto themselves, where they are few enough to weigh.
    if (!p.keys && target == 0 && p.v <= kMaxOrbitPool && best.size() > floor) {
        // Every number turned, then one kept, then one kept and the rest turned by two (two
        // rings of half the length): each finer than the one before.
        const std::pair<int, int> turns[] = {{p.v, 1}, {p.v - 1, 1}, {p.v - 1, 2}};
        for (auto [n, k] : turns) {
            if (double(Binomial(p.v, 6)) / (n / std::gcd(n, k)) * double(p.casesPerSet) > kOrbitWork) continue;
            OrbitSearch orbits(p, n, k);
            for (int attempt = 0;; ++attempt) {
                if (limits.Cut() || best.size() <= floor) break;
                std::vector<std::uint64_t> wheel =
                    orbits.Find(static_cast<int>(best.size()) - 1, SplitMix(request.seed ^ SplitMix(0x0b17u + static_cast<std::uint64_t>(n * 64 + attempt))),
                                std::min(kOrbitMoves, kOrbitMovesPerCase * double(orbits.CaseOrbits())), limits);
                if (wheel.empty() || wheel.size() >= best.size()) break;
                bool passes = true;
                for (std::uint64_t s : wheel) passes = passes && greedyFilter.Passes(s);
                if (!passes) break;
                best = std::move(wheel);
                result.sizes.push_back({best.size(), elapsed()});
                status.bestSize = best.size();
                status.elapsed = elapsed();
                if (progress) progress(status);
            }
        }
    }

    // Lanes cost memory with the number of cases; the whole game gets fewer of them.
    const double laneBytes = double(p.cases) * 14.0;
    const int laneCount = std::clamp(static_cast<int>(kLaneMemory / laneBytes), 1, kLanes);
    const int cores = request.threads > 0 ? request.threads
                                          : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int threads = std::min(cores, laneCount);
    std::vector<std::unique_ptr<Lane>> lanes;
    for (int i = 0; i < laneCount; ++i)
        lanes.push_back(std::make_unique<Lane>(
            p, request.filters, kLeastHeat + (kMostHeat - kLeastHeat) * i / std::max(1, laneCount - 1)));
    auto forEachLane = [&](const std::function<void(Lane&, int)>& f) {
        std::atomic<int> next{0};
        auto work = [&] {
            for (int i; (i = next.fetch_add(1)) < laneCount;) f(*lanes[static_cast<std::size_t>(i)], i);
        };
        std::vector<std::thread> workers;
        for (int w = 1; w < threads; ++w) workers.emplace_back(work);
        work();
        for (auto& w : workers) w.join();
    };
    const double sizeWork = std::clamp(kSizeWorkPerCase * double(p.cases), kMinSizeWork, kMaxSizeWork) *
                            (request.effort > 0 ? request.effort : 1.0);
    // Each lane anneals on its own; between slices of work the smallest wheel of any lane is
    // the best (the lowest lane among equals), and a lane that is behind it starts again from
    // it, so the outcome depends on the amount of work only, not on the threads.
    auto restart = [&](Lane& lane, int i) {
        lane.Start(best, SplitMix(request.seed ^ SplitMix((best.size() << 16) ^ static_cast<std::uint64_t>(i))), target,
                   sizeWork);
    };
    if (stop && stop->IsSet()) return finish(WheelBuildEnd::Stopped);
    if (limits.Cut()) return finish(WheelBuildEnd::TimeUp);
    // Nothing to drop: a start at the floor, or no passing set that meets any case.
    if (best.size() <= floor) return finish(WheelBuildEnd::Done);
    forEachLane(restart);
    auto takeBest = [&] {
        int won = -1;
        for (int i = 0; i < laneCount; ++i) {
            const Lane& lane = *lanes[static_cast<std::size_t>(i)];
            if (lane.FoundSize() < best.size() && (won < 0 || lane.FoundSize() < lanes[static_cast<std::size_t>(won)]->FoundSize()))
                won = i;
        }
        if (won < 0) return false;
        const std::vector<std::uint64_t>& found = lanes[static_cast<std::size_t>(won)]->Found();
        const double now = elapsed();
        for (std::size_t s = best.size(); s-- > found.size();) result.sizes.push_back({s, now});
        best = found;
        status.bestSize = best.size();
        return true;
    };
    auto lastReport = Clock::now();
    double until = kFirstSliceWork;
    while (best.size() > floor) {
        if (stop && stop->IsSet()) return finish(WheelBuildEnd::Stopped);
        if (limits.Cut()) return finish(WheelBuildEnd::TimeUp);
        forEachLane([&](Lane& lane, int) { lane.Run(until, limits); });
        const bool better = takeBest();
        if (stop && stop->IsSet()) return finish(WheelBuildEnd::Stopped);
        if (limits.Cut()) return finish(WheelBuildEnd::TimeUp);
        if (best.size() <= floor) break;
        bool settled = true;
        double effort = 1;
        for (int i = 0; i < laneCount; ++i) {
            Lane& lane = *lanes[static_cast<std::size_t>(i)];
            if (lane.FoundSize() > best.size()) restart(lane, i);
            settled = settled && lane.Settled();
            effort = std::min(effort, lane.Effort());
        }
        if (settled) break;  // no lane found a smaller wheel with all the work of a size
        status.effort = effort;
        until += std::min(kMaxSliceWork, until * 0.25);
        if (progress && (better || Clock::now() - lastReport > std::chrono::milliseconds(200))) {
            status.elapsed = elapsed();
            progress(status);
            lastReport = Clock::now();
        }
    }
    return finish(WheelBuildEnd::Done);
}
