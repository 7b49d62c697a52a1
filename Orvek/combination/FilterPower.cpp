/*
 * Measures how selective the verify filters are by counting how many of the possible six-number
 * sets, and how many past draws, each filter lets through. Workers on several threads take slices
 * of the sets and then parts of the draw history from shared atomic counters, and tally pass
 * patterns, one bit per filter, in arrays of their own. After the join those tallies are folded
 * into one row per filter and one for the ticked filters together. FilterPowerWorker runs this in
 * the background, dropping a count when a newer request arrives, and the format functions turn
 * results into text.
 */
#include "combination/FilterPower.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

#include "LottoNumberVerifyFilter.h"
#include "base/NumberText.h"
#include "base/TextKit.h"

namespace {

constexpr unsigned kPassPatterns = kFilterPassPatterns;

// A slice: every set whose two lowest numbers are a < b.
struct Slice {
    std::uint8_t a, b;
};

// Four more numbers must fit above b, so b ends at 41 and a at 40. That makes 820 slices, which
// together hold each of the 8,145,060 sets once.
std::vector<Slice> MakeSlices() {
    std::vector<Slice> slices;
    for (int a = 1; a <= 40; ++a)
        for (int b = a + 1; b <= 41; ++b) slices.push_back({std::uint8_t(a), std::uint8_t(b)});
    return slices;
}

// The number of ways to choose four of the n numbers above b: b = 2 gives n = 43 and 123,410 sets,
// the largest slice, while b = 41 gives n = 4 and one set.
std::uint64_t SliceSize(const Slice& s) {
    const std::uint64_t n = 45 - s.b;  // numbers above b, four of them chosen
    return n * (n - 1) * (n - 2) * (n - 3) / 24;
}

std::uint64_t Bit(int v) { return std::uint64_t(1) << v; }

// The backtest's draws 1 .. n - 1 in `parts` ranges of consecutive draws, part i of them.
std::pair<std::size_t, std::size_t> BacktestPart(std::size_t rounds, std::size_t parts, std::size_t i) {
    // Draw 0 has no past to be judged by, so it is left out. With 11 rounds and 3 parts the ranges
    // are [1, 4), [4, 7) and [7, 11); each end is the next start, so no draw is missed or counted
    // twice.
    const std::size_t judged = rounds - 1;
    return {1 + judged * i / parts, 1 + judged * (i + 1) / parts};
}

// One worker: its own filter object over the whole history, slices taken in turn, then
// parts of the backtest taken in turn (one part per worker, each grown round by round).
struct Worker {
    const FilterPowerRequest* request;
    const std::vector<Slice>* slices;
    std::atomic<std::size_t>* nextSlice;
    std::atomic<std::size_t>* nextPart;
    std::size_t parts;
    std::atomic<std::uint64_t>* done;
    std::uint64_t total;
    const StopFlag* stop;
    JobSink* progress;
    // Tallies by pass pattern, written by this worker alone and read after the join, so they need
    // no lock.
    std::array<std::uint64_t, kPassPatterns> sets{};
    std::array<std::uint32_t, kPassPatterns> draws{};

    bool Stopped() const { return stop && stop->IsSet(); }

    void Report(std::uint64_t n) {
        const std::uint64_t now = done->fetch_add(n) + n;
        if (progress) progress->OnJobProgress(now, total);
    }

    void Run() {
        // The cast only drops const for the filter's setter. The workers share this one history,
        // so nothing may change it while they run.
        std::vector<StatisticsInfo>& history = const_cast<std::vector<StatisticsInfo>&>(*request->history);
        CLottoNumberVerifyFilter filter;
        filter.SetStatisticsInfo(history.data());
        filter.SetMaxRound(static_cast<int>(history.size()));
        filter.SetIncludeBonusNumber(0);
        filter.InitVerifyFilterCommonData(request->ranges);
        // Counted per pass pattern: one increment per set, the filters' counts come after.
        std::uint32_t local[kPassPatterns];
        for (;;) {
            // fetch_add hands each index to exactly one worker. The stop flag is looked at between
            // slices, so a stop waits for the slice under way.
            const std::size_t i = nextSlice->fetch_add(1);
            if (i >= slices->size() || Stopped()) break;
            std::fill(std::begin(local), std::end(local), 0);
            const Slice s = (*slices)[i];
            const std::uint64_t ab = Bit(s.a) | Bit(s.b);
            // The upper bounds 42, 43, 44 and 45 leave room for the numbers still to come, and the
            // rising order makes each set appear once.
            for (int c = s.b + 1; c <= 42; ++c) {
                const std::uint64_t abc = ab | Bit(c);
                for (int d = c + 1; d <= 43; ++d) {
                    const std::uint64_t abcd = abc | Bit(d);
                    for (int e = d + 1; e <= 44; ++e) {
                        const std::uint64_t abcde = abcd | Bit(e);
                        for (int f = e + 1; f <= 45; ++f)
                            ++local[filter.VerifyFilterMask(abcde | Bit(f)) & (kPassPatterns - 1)];
                    }
                }
            }
            for (unsigned p = 0; p < kPassPatterns; ++p) sets[p] += local[p];
            Report(SliceSize(s));
        }
        // Also reached after a stop; the loop below then ends at its first test.
        if (!request->backtest || history.size() < 2) return;
        for (;;) {
            const std::size_t i = nextPart->fetch_add(1);
            if (i >= parts || Stopped()) break;
            const auto [first, end] = BacktestPart(history.size(), parts, i);
            const std::size_t judged = BacktestDraws(history, request->ranges, first, end, draws.data(), stop);
            Report(judged);
        }
    }
};

}  // namespace

// Judges each draw k in [first, end) by the rounds before it, so a draw never influences its own
// verdict. The filter starts with `first` rounds and takes in one more before each later draw: for
// [4, 7) it begins with rounds 0 to 3 and adds a round before draws 5 and 6. Counts are added to
// draws[], which the caller must have zeroed. Returns the number judged, which is smaller after a
// stop and 0 for an empty range.
std::size_t BacktestDraws(const std::vector<StatisticsInfo>& history, const FilterRange (&ranges)[kVerifyFilterCount],
                          std::size_t first, std::size_t end, std::uint32_t* draws, const StopFlag* stop) {
    end = std::min(end, history.size());
    if (first < 1 || first >= end) return 0;
    CLottoNumberVerifyFilter filter;
    filter.SetStatisticsInfo(const_cast<StatisticsInfo*>(history.data()));
    filter.SetMaxRound(static_cast<int>(first));
    filter.SetIncludeBonusNumber(0);
    filter.ReserveRounds(static_cast<int>(end));
    filter.InitVerifyFilterCommonData(ranges);
    std::size_t k = first;
    for (; k < end; ++k) {
        if (stop && stop->IsSet()) break;
        if (k > first) filter.AddNextRound();
        std::uint64_t mask = 0;
        // A shift by 64 or more is undefined, so such a value is left out of the mask.
        for (std::uint16_t v : history[k].numbers) mask |= v < 64 ? Bit(v) : 0;
        ++draws[filter.VerifyFilterMask(mask) & (kPassPatterns - 1)];
    }
    return k - first;
}

// Compares the two shares in percentage points: 0.80 of the sets against 0.82 of the draws is a
// gap of 2 points, whichever is larger.
bool FilterPowerResult::NoPower(const FilterPowerRow& row) const {
    // Without a past round there is nothing to compare with.
    if (backtestRounds == 0) return false;
    return std::fabs(row.KeptShare() - DrawShare(row)) * 100.0 < kNoPowerPoints;
}

// Blocks until every worker has finished. *result is written only for Done; a flag set at the very
// end still gives Stopped and discards the counts.
FilterPowerEnd ComputeFilterPower(const FilterPowerRequest& request, FilterPowerResult* result, const StopFlag* stop,
                                  JobSink* progress) {
    if (!request.history || request.history->empty()) return FilterPowerEnd::NoHistory;
    const std::vector<Slice> slices = MakeSlices();
    const std::uint32_t rounds = request.backtest ? static_cast<std::uint32_t>(request.history->size() - 1) : 0;
    // hardware_concurrency may return 0, which the clamp below raises to one thread.
    int threads = request.threads > 0 ? request.threads : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, static_cast<int>(slices.size()));

    std::atomic<std::size_t> nextSlice{0}, nextPart{0};
    // Parts of the backtest: one a worker, so that each makes its common data once.
    const std::size_t parts = std::max<std::size_t>(1, std::min<std::size_t>(threads, rounds));
    std::atomic<std::uint64_t> done{0};
    // Sized once and never grown, because the threads hold pointers to its elements.
    std::vector<Worker> workers(threads);
    for (Worker& w : workers)
        w = Worker{&request, &slices, &nextSlice, &nextPart, parts, &done, kAllSetCount + rounds, stop, progress, {}, {}};
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(&Worker::Run, &workers[t]);
    workers[0].Run();  // the calling thread is one of the workers
    // Must come before the tallies are read and before the locals the workers point to go away.
    for (std::thread& t : pool) t.join();
    if (stop && stop->IsSet()) return FilterPowerEnd::Stopped;

    // Bit i stands for ticked filter i. With filters 0 and 2 ticked the value is 5: pattern 7
    // contains both bits and counts, pattern 4 does not. With nothing ticked every pattern counts.
    unsigned ticked = 0;
    for (int i = 0; i < kVerifyFilterCount; ++i)
        if (request.ticks[i] == 1) ticked |= 1u << i;
    FilterPowerResult r;
    r.backtestRounds = rounds;
    for (const Worker& w : workers) {
        for (unsigned p = 0; p < kPassPatterns; ++p) {
            for (int i = 0; i < kVerifyFilterCount; ++i)
                if ((p >> i) & 1) {
                    r.filters[i].keptSets += w.sets[p];
                    r.filters[i].drawsPassed += w.draws[p];
                }
            if ((p & ticked) == ticked) {
                r.allTicked.keptSets += w.sets[p];
                r.allTicked.drawsPassed += w.draws[p];
            }
        }
    }
    *result = r;
    return FilterPowerEnd::Done;
}

void ReadStoredFilterRanges(FilterRange (&ranges)[kVerifyFilterCount]) {
    CLottoNumberVerifyFilter::ReadStoredRanges(ranges);
}

// A share of 0.1234 becomes "12.34"; callers add the percent sign where they want one.
std::u16string FormatPercent(double share) { return FormatText("%.2f", share * 100.0); }

std::u16string FormatFilterPowerRow(const std::u16string& name, const FilterPowerRow& row,
                                    const FilterPowerResult& result) {
    return name + u'\t' + DecimalText(row.keptSets) + u'\t' + FormatPercent(row.KeptShare()) + u'\t' +
           DecimalText(row.drawsPassed) + u'\t' + FormatPercent(result.DrawShare(row));
}

std::vector<std::u16string> FormatFilterPowerReport(const FilterPowerResult& result) {
    std::vector<std::u16string> lines;
    for (int i = 0; i < kVerifyFilterCount; ++i)
        lines.push_back(FormatFilterPowerRow(kVerifyFilterNames[i], result.filters[i], result));
    lines.push_back(FormatFilterPowerRow(kAllTickedName, result.allTicked, result));
    return lines;
}

std::u16string FilterPowerLine(const FilterPowerRow& row, const FilterPowerResult& result) {
    std::u16string line = u"전체 조합 " + FormatPercent(row.KeptShare()) + u"%" + kFilterPowerSeparator +
                          u"실제 당첨 " + FormatPercent(result.DrawShare(row)) + u"%";
    if (result.NoPower(row)) line += std::u16string(u" ") + kNoPowerText;
    return line;
}

// Only the newest request is kept: it replaces one still waiting, and the flag cuts short the
// count under way. The thread is started on demand. After Stop the serial still rises, but nothing
// is queued.
std::uint64_t FilterPowerWorker::Request(const FilterPowerRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++serial_;
    if (quit_) return serial_;
    pending_ = request;
    outdated_.Set();  // the count under way is out of date
    wake_.notify_one();
    if (!Running()) Start(nullptr);
    return serial_;
}

// quit_ is set under the lock so that the waiting thread cannot miss it between its test and its
// sleep. The lock must be released before Join, since Work needs it to see quit_ and return.
void FilterPowerWorker::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        pending_.reset();
        outdated_.Set();
    }
    wake_.notify_one();
    RequestStop();
    Join();
}

JobEnd FilterPowerWorker::Work() {
    for (;;) {
        FilterPowerRequest request;
        std::uint64_t serial;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
            if (quit_) return JobEnd::Stopped;
            request = *pending_;
            pending_.reset();
            serial = serial_;
            // Cleared under the same lock that takes the request; done later, it could wipe out
            // the signal of a newer request.
            outdated_.Clear();
        }
        FilterPowerResult result;
        // Runs on the worker thread without the lock. A request may arrive just after the count
        // ends, so an older result can still be delivered; its serial tells the receiver which
        // request it answers.
        if (ComputeFilterPower(request, &result, &outdated_) == FilterPowerEnd::Done && done_) done_(serial, result);
    }
}
