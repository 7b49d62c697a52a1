#pragma once
// The benchmark programs' reporter: prints as usual and remembers items per second of each
// benchmark, the median, lowest and highest of the repetitions (or the single run), so that
// a program can print the ratios it is measured by.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}
    struct Range {
        double min = 0, median = 0, max = 0;
    };
    std::map<std::string, Range> perSecond;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto it = run.counters.find("items_per_second");
            if (run.error_occurred || it == run.counters.end()) continue;
            Range& r = perSecond[run.run_name.function_name];
            const double v = it->second.value;
            if (run.run_type == Run::RT_Iteration && run.repetitions <= 1) r = Range{v, v, v};
            // Statistics of a rate are computed over the rates, so min/max are rates too.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") r.median = v;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") r.min = v;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "max") r.max = v;
        }
    }
    // numerator's median / (scale x denominator's median), with the target and both ranges.
    void PrintRatio(const char* what, const std::string& numerator, const std::string& denominator, double target,
                    double scale = 1.0) {
        const Range& a = perSecond[numerator];
        const Range& b = perSecond[denominator];
        if (a.median <= 0 || b.median <= 0) return;
        std::printf("%s: %.3f (target >= %.2f)  [%s min/median/max %.0f/%.0f/%.0f per s; %s %.0f/%.0f/%.0f per s]\n",
                    what, a.median / (scale * b.median), target, numerator.c_str(), a.min, a.median, a.max,
                    denominator.c_str(), b.min, b.median, b.max);
    }
};

// Lowest and highest of the repetitions, next to the library's median.
template <class B>
B* WithRange(B* b) {
    return b
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

// True when the command line gives the flag (with or without a value).
inline bool HasFlag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return true;
    return false;
}
