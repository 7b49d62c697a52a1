#pragma once
// Finds a small wheel for a pool and a guarantee: a greedy start (each step the set that
// meets the most cases still open: among all sets when there are few enough, else among
// those that meet the first open case); then, without keys and for at most 24 numbers,
// the smallest wheel a turn of the pool maps onto itself that a search over the orbits
// finds; then simulated annealing at a fixed number of sets (cost: the open cases) that
// drops a set each time every case is met and anneals on. The annealing runs in a fixed
// number of lanes, each with its own seed, in slices of work; after each slice the smallest
// wheel of any lane decides, and in it the lowest lane, so the same seed gives the same
// wheel on any number of cores (unless the time cap or the stop flag ends the search
// first). Where a known structure gives a smaller wheel than the greedy start (every three
// of 22 numbers exactly once, from the Golay code), the search starts from it; a plain
// covering at its lower bound cannot be beaten, so the search ends there.
//
// With filters the sets must pass them; cases that no passing set meets stay open, and
// the wheel then meets as many cases as the greedy start did.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "LottoTypes.h"
#include "base/StopFlag.h"
#include "combination/Wheel.h"

struct WheelFilterConstraint {
    std::vector<StatisticsInfo>* history = nullptr;  // the draw history; null: no filters
    FilterRange ranges[kVerifyFilterCount] = {};
    unsigned wanted = 0;  // bit i: every set passes filter i
};

struct WheelBuildRequest {
    WheelSpec spec;
    WheelFilterConstraint filters;
    std::uint64_t seed = 1;
    double seconds = kDefaultSeconds;  // time cap; 0: none
    int threads = 0;                   // 0: every core
    double effort = 1;                 // scales the work spent at each size before settling
    static constexpr double kDefaultSeconds = 60;
};

// What the builder has reached; reported from the calling thread between rounds.
struct WheelBuildStatus {
    std::size_t greedySize = 0;  // 0 while the greedy start runs
    std::size_t bestSize = 0;    // the smallest wheel so far
    double effort = 0;           // share of the work spent at bestSize - 1 (at 1 it settles)
    double elapsed = 0;          // seconds
    double seconds = 0;          // the cap (0: none)
};
using WheelBuildProgress = std::function<void(const WheelBuildStatus&)>;

enum class WheelBuildEnd {
    Done,     // all the work at one set fewer found no wheel
    TimeUp,   // the cap ended the search; the sets are the smallest found
    Stopped,  // the stop flag; the sets are the smallest found (none during the start)
    Refused,  // the spec cannot be built (error says why)
};

struct WheelBuildResult {
    WheelBuildEnd end = WheelBuildEnd::Refused;
    std::vector<NumberMask> sets;  // ascending by their numbers
    std::size_t greedySize = 0;
    struct Reached {
        std::size_t size = 0;
        double seconds = 0;  // since the start
    };
    std::vector<Reached> sizes;  // every size reached, the greedy start's first
    std::uint64_t openCases = 0;     // cases no set meets (filters only)
    double seconds = 0;
    std::u16string error;
};

// Runs on the calling thread and on worker threads it starts; `stop` may be null.
WheelBuildResult BuildWheel(const WheelBuildRequest& request, const StopFlag* stop = nullptr,
                            const WheelBuildProgress& progress = {});
