// The wheel builder against the published sizes of coverings and lotto designs: for each
// case of the table, the size of the greedy start, every size reached and when, the end and
// whether the checker proves the result. One run over fixed seeds:
//
//     build/bench/bench_wheel_table [--seed S] [--time SECONDS] [--effort E] [--threads N] [--only V,T,M]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "combination/WheelBuilder.h"
#include "combination/WheelCheck.h"

namespace {

struct Case {
    int v, t, m;
    std::size_t published;
    double seconds;  // the time the size must be reached in
    bool exact;      // the published size itself, else within 10 %
};

const Case kTable[] = {
    {11, 3, 3, 11, 10, true},  {12, 3, 3, 15, 10, true},  {10, 2, 2, 4, 10, true},   {14, 2, 2, 7, 10, true},
    {9, 4, 4, 12, 10, true},   {11, 4, 4, 32, 10, true},  {12, 4, 4, 41, 10, true},  {16, 3, 3, 38, 60, false},
    {19, 3, 3, 60, 60, false}, {22, 3, 3, 77, 60, false}, {13, 4, 4, 66, 60, false}, {14, 4, 4, 80, 60, false},
    {17, 4, 4, 188, 60, false}, {13, 4, 5, 21, 60, false}, {15, 4, 5, 40, 60, false}, {11, 5, 6, 22, 60, false},
};

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    double cap = 0, effort = 1;
    int threads = 6;  // the machine is shared
    int onlyV = 0, onlyT = 0, onlyM = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seed")) seed = std::stoull(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--time")) cap = std::stod(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--threads")) threads = std::stoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--effort")) effort = std::stod(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--only")) std::sscanf(argv[i + 1], "%d,%d,%d", &onlyV, &onlyT, &onlyM);
    }
    int missed = 0;
    std::printf("case\tpublished\tgreedy\treached\ttime_to_target_s\ttotal_s\tend\tproof\tsizes(size@s)\n");
    for (const Case& c : kTable) {
        if (onlyV && (c.v != onlyV || c.t != onlyT || c.m != onlyM)) continue;
        WheelBuildRequest request;
        request.spec.pool = ((NumberMask(1) << (c.v + 1)) - 1) & ~NumberMask(1);
        request.spec.guarantee = WheelGuarantee{c.t, c.m};
        request.seed = seed;
        request.seconds = cap > 0 ? cap : c.seconds;
        request.effort = effort;
        request.threads = threads;
        const WheelBuildResult r = BuildWheel(request);
        const WheelProof proof = ProveWheel(request.spec.pool, request.spec.guarantee, r.sets);
        const std::size_t goal = c.exact ? c.published : c.published + c.published / 10;
        double reachedAt = -1;
        std::string sizes;
        for (const auto& s : r.sizes) {
            if (reachedAt < 0 && s.size <= goal) reachedAt = s.seconds;
            char item[48];
            std::snprintf(item, sizeof item, "%s%zu@%.1f", sizes.empty() ? "" : " ", s.size, s.seconds);
            sizes += item;
        }
        const bool ok = reachedAt >= 0 && reachedAt <= c.seconds && proof.Holds();
        missed += !ok;
        const char* ends[] = {"done", "time", "stopped", "refused"};
        std::printf("C(%d,6,%d if %d)\t%zu\t%zu\t%zu\t%.1f\t%.1f\t%s\t%s\t%s%s\n", c.v, c.t, c.m, c.published,
                    r.greedySize, r.sets.size(), reachedAt, r.seconds, ends[static_cast<int>(r.end)],
                    proof.Holds() ? "holds" : "FAILS", sizes.c_str(), ok ? "" : "\tMISSED");
        std::fflush(stdout);
    }
    return missed ? 1 : 0;
}
