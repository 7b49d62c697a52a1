#pragma once
// What the benchmark programs print about a set of measurements: the lowest, the median
// (the upper middle one of an even count) and the highest; and the calling thread's CPU
// clock, for timing both halves of a pair within the same moment.
#include <algorithm>
#include <ctime>
#include <vector>

struct Spread {
    double min = 0, median = 0, max = 0;
};

// All zero for no measurements.
inline Spread SpreadOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

// CPU time of the calling thread, in milliseconds.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
