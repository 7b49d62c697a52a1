#include "combination/WheelBuilder.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <memory>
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
constexpr double kFirstSliceWork = 2e6;
constexpr double kSizeWorkPerCase = 1e6, kMinSizeWork = 1e8, kMaxSizeWork = 2e9;
// Cases a greedy step may weigh when it looks at every set.
constexpr double kWholeGreedyWork = 5e6;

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
    // How many more cases stay open with `from` replaced by `to`.
    long Delta(std::uint64_t from, std::uint64_t to) const {
        long d = 0;
        p_.ForEachCase(from, [&](std::uint64_t c) {
            if (count_[p_.Rank(c)] == 1 && std::popcount(c & to) < p_.t) ++d;
        });
        p_.ForEachCase(to, [&](std::uint64_t c) {
            if (count_[p_.Rank(c)] == 0) --d;
        });
        return d;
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
    // The weighted form of Delta: each case weighs what the search gave it.
    long WeightedDelta(std::uint64_t from, std::uint64_t to) const {
        // Only cases holding a number that leaves can be lost, and only cases holding one
        // that comes can be won: with one number swapped, half the cases need a look.
        const std::uint64_t out = from & ~to, in = to & ~from;
        const bool swap = std::popcount(out) == 1;
        long d = 0;
        p_.ForEachCaseWith(from, swap ? out : 0, [&](std::uint64_t c) {
            const std::uint32_t r = p_.Rank(c);
            if (count_[r] == 1 && std::popcount(c & to) < p_.t) d += weight_[r];
        });
        p_.ForEachCaseWith(to, swap ? in : 0, [&](std::uint64_t c) {
            const std::uint32_t r = p_.Rank(c);
            if (count_[r] == 0) d -= weight_[r];
        });
        return d;
    }
    void ResetWeights() { weight_.assign(p_.cases, 1); }
    void BumpOpenWeights() {
        for (std::uint32_t r : open_) ++weight_[r];
    }
    std::size_t OpenCount() const { return open_.size(); }
    std::uint32_t OpenAt(std::size_t i) const { return open_[i]; }
    bool IsOpen(std::uint32_t r) const { return count_[r] == 0; }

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
    std::vector<std::uint32_t> weight_;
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

// One lane of the search at one set fewer: it drops the set whose cases others meet most,
// then turns sets towards open cases until every case is met again (or the open cases are
// down to the target). It runs in slices of work, so the lanes can be compared at the same
// amount of work whatever the threads do.
class Lane {
public:
    Lane(const Problem& p, const WheelFilterConstraint& filters) : p_(p), cover_(p), filter_(filters, p) {}

    void Start(const std::vector<std::uint64_t>& best, std::uint64_t seed, std::uint64_t target) {
        rng_ = Random(seed);
        sets_ = best;
        target_ = target;
        work_ = 0;
        cover_.Reset(sets_);
        // The set to drop: fewest cases that only it meets; ties at random.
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
        cover_.ResetWeights();
        work_ = double(best.size()) * double(p_.casesPerSet) * 2;
    }
    bool Succeeded() const { return cover_.OpenCount() <= target_; }
    double Work() const { return work_; }
    const std::vector<std::uint64_t>& Sets() const { return sets_; }
    // Searches until the lane's work reaches `until` or it succeeds.
    void Run(double until, const Limits& limits);

private:
    const Problem& p_;
    Cover cover_;
    SetFilter filter_;
    Random rng_{0};
    std::vector<std::uint64_t> sets_;
    std::uint64_t target_ = 0;
    double work_ = 0;
    std::vector<std::pair<std::size_t, std::uint64_t>> moves_;
};

void Lane::Run(double until, const Limits& limits) {
    const Problem& p = p_;
    Cover& cover = cover_;
    Random& rng = rng_;
    std::vector<std::uint64_t>& sets = sets_;
    auto& moves = moves_;
    SetFilter& filter = filter_;
    double& work = work_;
    if (sets.empty()) return;
    // Weighted local search: each move turns one set towards a random open case, the best
    // such turn by the weights of the cases it opens and closes; every case still open
    // after a move weighs one more, so the search leaves a case it keeps open.
    for (std::uint64_t step = 0; work < until && !Succeeded(); ++step) {
        if ((step & 63) == 63 && limits.Cut()) return;  // the search ends; the slice does not count
        const std::uint64_t c = p.Unrank(cover.OpenAt(rng.Below(cover.OpenCount())));
        // The sets closest to the case: they need one number swapped.
        int closest = 0;
        for (std::uint64_t set : sets) closest = std::max(closest, std::popcount(set & c));
        moves.clear();
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const std::uint64_t from = sets[i];
            if (std::popcount(from & c) != closest) continue;
            std::uint64_t add = c & ~from, drop = from & ~c & ~p.keys;
            if (closest == p.t - 1) {
                for (std::uint64_t in = add; in; in &= in - 1)
                    for (std::uint64_t out = drop; out; out &= out - 1)
                        moves.push_back({i, (from | (in & (~in + 1))) & ~(out & (~out + 1))});
            } else {
                // Far from every set: one random turn of each closest set.
                const int need = p.t - closest;
                if (std::popcount(drop) < need) continue;
                std::uint64_t to = from;
                for (int k = 0; k < need; ++k) {
                    const std::uint64_t in = rng.PickBit(add), out = rng.PickBit(drop);
                    add &= ~in;
                    drop &= ~out;
                    to = (to | in) & ~out;
                }
                moves.push_back({i, to});
            }
        }
        long best = 0;
        std::size_t bestIndex = 0, ties = 0;
        std::uint64_t bestTo = 0;
        for (const auto& [i, to] : moves) {
            if (!filter.Passes(to)) continue;
            const long delta = cover.WeightedDelta(sets[i], to);
            work += double(p.casesPerSet);
            if (ties == 0 || delta < best) {
                best = delta;
                bestIndex = i;
                bestTo = to;
                ties = 1;
            } else if (delta == best && rng.Below(++ties) == 0) {
                bestIndex = i;
                bestTo = to;
            }
        }
        work += 16;
        if (ties == 0) continue;
        cover.Remove(sets[bestIndex]);
        cover.Add(bestTo);
        sets[bestIndex] = bestTo;
        work += 2.0 * double(p.casesPerSet);
        cover.BumpOpenWeights();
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

    // Lanes cost memory with the number of cases; the whole game gets fewer of them.
    const double laneBytes = double(p.cases) * 14.0;
    const int laneCount = std::clamp(static_cast<int>(kLaneMemory / laneBytes), 1, kLanes);
    const int cores = request.threads > 0 ? request.threads
                                          : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int threads = std::min(cores, laneCount);
    std::vector<std::unique_ptr<Lane>> lanes;
    for (int i = 0; i < laneCount; ++i) lanes.push_back(std::make_unique<Lane>(p, request.filters));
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
    auto lastReport = Clock::now();
    while (best.size() > floor) {
        forEachLane([&](Lane& lane, int i) {
            lane.Start(best, SplitMix(request.seed ^ SplitMix((best.size() << 16) ^ static_cast<std::uint64_t>(i))),
                       target);
        });
        // Slices of growing work; the first slice in which a lane succeeds decides, and in
        // it the lowest lane.
        double until = kFirstSliceWork;
        int won = -1;
        for (;;) {
            if (stop && stop->IsSet()) return finish(WheelBuildEnd::Stopped);
            if (limits.Cut()) return finish(WheelBuildEnd::TimeUp);
            forEachLane([&](Lane& lane, int) { lane.Run(until, limits); });
            if (stop && stop->IsSet()) return finish(WheelBuildEnd::Stopped);
            if (limits.Cut()) return finish(WheelBuildEnd::TimeUp);
            for (int i = 0; i < laneCount && won < 0; ++i)
                if (lanes[static_cast<std::size_t>(i)]->Succeeded()) won = i;
            status.effort = std::min(1.0, until / sizeWork);
            if (won >= 0 || until >= sizeWork) break;
            until = std::min(sizeWork, until * 1.25);
            if (progress && Clock::now() - lastReport > std::chrono::milliseconds(200)) {
                status.elapsed = elapsed();
                progress(status);
                lastReport = Clock::now();
            }
        }
        if (won < 0) break;  // no lane found a smaller wheel with all the work of a size
        best = lanes[static_cast<std::size_t>(won)]->Sets();
        result.sizes.push_back({best.size(), elapsed()});
        status.bestSize = best.size();
        status.effort = 0;
        status.elapsed = elapsed();
        if (progress) progress(status);
        lastReport = Clock::now();
    }
    return finish(WheelBuildEnd::Done);
}
