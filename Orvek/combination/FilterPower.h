#pragma once
// What the filters do: how many of the 8,145,060 possible sets each filter keeps (alone, and
// all ticked filters together), counted by running every set through the generator's own
// filter object, and a backtest of every past draw against the common data of the rounds
// before it. The range screen, the power screen, orvek-cli and the benchmark call
// ComputeFilterPower.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "LottoTypes.h"
#include "base/Job.h"
#include "base/StopFlag.h"
#include "combination/VerifyJob.h"

// C(45, 6).
constexpr std::uint64_t kAllSetCount = 8145060;
// A filter whose two shares lie closer than this (percentage points) is marked as doing
// nothing a random pick would not.
constexpr double kNoPowerPoints = 2.0;
inline constexpr const char16_t* kNoPowerText = u"효과 없음";
inline constexpr const char16_t* kAllTickedName = u"전체";

struct FilterPowerRequest {
    // The draw history, round 1 first; at least one record.
    const std::vector<StatisticsInfo>* history = nullptr;
    FilterRange ranges[kVerifyFilterCount] = {};
    FilterSwitches ticks{};  // which filters "all ticked" combines (1 = ticked)
    int threads = 0;         // 0: every core
    bool backtest = true;
};

struct FilterPowerRow {
    std::uint64_t keptSets = 0;     // of kAllSetCount
    std::uint32_t drawsPassed = 0;  // of FilterPowerResult::backtestRounds
    double KeptShare() const { return double(keptSets) / double(kAllSetCount); }
};

struct FilterPowerResult {
    std::array<FilterPowerRow, kVerifyFilterCount> filters{};
    FilterPowerRow allTicked;          // every ticked filter at once (all sets with none ticked)
    std::uint32_t backtestRounds = 0;  // rounds 2 .. newest
    double DrawShare(const FilterPowerRow& row) const {
        return backtestRounds ? double(row.drawsPassed) / double(backtestRounds) : 0.0;
    }
    // True when the two shares lie less than kNoPowerPoints apart (never without rounds).
    bool NoPower(const FilterPowerRow& row) const;
};

enum class FilterPowerEnd { Done, Stopped, NoHistory };

// Counts on `threads` workers (each a slice of the enumeration by its first two numbers);
// `stop` (may be null) is looked at between slices. *result is complete only on Done.
// `progress` (may be null) gets OnJobProgress with the sets counted so far and the total
// (the backtest's rounds count as one set each after the enumeration), from the workers.
FilterPowerEnd ComputeFilterPower(const FilterPowerRequest& request, FilterPowerResult* result,
                                  const StopFlag* stop = nullptr, JobSink* progress = nullptr);

// Pass patterns of the nine filters: bit i set when filter i passes.
constexpr unsigned kFilterPassPatterns = 1u << kVerifyFilterCount;
// The backtest of the draws history[first .. end) (first >= 1), each judged against the
// rounds before it: draws[p] grows by one for each draw whose pass pattern is p. The
// filters' common data is made once for the first draw and grown by one round for each
// next one, so a range costs its length plus one pass over the rounds before it.
// Returns the count judged; fewer when `stop` (may be null) was set on the way.
std::size_t BacktestDraws(const std::vector<StatisticsInfo>& history, const FilterRange (&ranges)[kVerifyFilterCount],
                          std::size_t first, std::size_t end, std::uint32_t* draws, const StopFlag* stop = nullptr);

// The tolerances as the filter reads them from the settings (defaults, replaced by every
// stored non-zero value).
void ReadStoredFilterRanges(FilterRange (&ranges)[kVerifyFilterCount]);

// "%.2f" of a share as a percentage.
std::u16string FormatPercent(double share);
// One row as orvek-cli prints it: NAME, KEPT, KEPT%, DRAWS_PASSED, DRAWS% by tabs.
std::u16string FormatFilterPowerRow(const std::u16string& name, const FilterPowerRow& row,
                                    const FilterPowerResult& result);
// The nine filters' rows, then "전체".
std::vector<std::u16string> FormatFilterPowerReport(const FilterPowerResult& result);
// The range screen's line for one row: "전체 조합 12.34% · 실제 당첨 11.00%" and the mark.
std::u16string FilterPowerLine(const FilterPowerRow& row, const FilterPowerResult& result);
// What stands between the two shares of the line; a narrow screen breaks the line there.
inline constexpr const char16_t* kFilterPowerSeparator = u" · ";

// Counts for screens, as a job (base/Job.h) that serves requests until it is stopped: the
// newest request wins (a count under way is given up at its next slice and the newest
// started), each finished count is handed to `done` on the worker with the serial Request
// returned, and the destructor stops and waits. Requests never wait for a count.
class FilterPowerWorker : public Job {
public:
    using DoneFunction = std::function<void(std::uint64_t serial, const FilterPowerResult& result)>;
    explicit FilterPowerWorker(DoneFunction done) : done_(std::move(done)) {}
    ~FilterPowerWorker() override { Stop(); }

    // The request's history must stay valid until the worker is stopped.
    std::uint64_t Request(const FilterPowerRequest& request);
    // Stops the running count and waits for the worker; later requests are dropped.
    void Stop();

private:
    JobEnd Work() override;

    DoneFunction done_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<FilterPowerRequest> pending_;
    std::uint64_t serial_ = 0;
    bool quit_ = false;
    StopFlag outdated_;  // the count under way has a newer request
};
