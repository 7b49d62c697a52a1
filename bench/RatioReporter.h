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

// The time of `slow` over the time of `base` (each the median of its repetitions; one
// iteration counts one item), for targets that cap how much longer something may take.
inline void PrintTimeRatio(RatioReporter& reporter, const char* what, const std::string& slow,
                           const std::string& base, double target) {
    const RatioReporter::Range& a = reporter.perSecond[slow];
    const RatioReporter::Range& b = reporter.perSecond[base];
    if (a.median <= 0 || b.median <= 0) return;
    std::printf("%s: %.3f (target <= %.2f)  [%s min/median/max %.3f/%.3f/%.3f ms; %s %.3f/%.3f/%.3f ms]\n", what,
                b.median / a.median, target, slow.c_str(), 1e3 / a.max, 1e3 / a.median, 1e3 / a.min, base.c_str(),
                1e3 / b.max, 1e3 / b.median, 1e3 / b.min);
}

// The program's main: the repetitions, aggregates only and interleaving unless the command
// line says otherwise, then `ratios` once every benchmark has run.
template <class PrintRatios>
int RunWithRatios(int argc, char** argv, int repetitions, PrintRatios ratios) {
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (!HasFlag(argc, argv, "--benchmark_repetitions")) args.push_back(reps.data());
    if (!HasFlag(argc, argv, "--benchmark_report_aggregates_only")) args.push_back(aggregatesOnly.data());
    if (!HasFlag(argc, argv, "--benchmark_enable_random_interleaving")) args.push_back(interleave.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    ratios(reporter);
    benchmark::Shutdown();
    return 0;
}
