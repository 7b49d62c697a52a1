// orvek-probe-launch PROBE OUT PROGRAM [ARG ...]: runs PROGRAM with the paint probe
// preloaded, writing its figures to OUT, and the time taken just before exec.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: orvek-probe-launch PROBE OUT PROGRAM [ARG ...]\n");
        return 2;
    }
    setenv("LD_PRELOAD", argv[1], 1);
    setenv("ORVEK_PROBE_OUT", argv[2], 1);
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    const std::string t0 = std::to_string(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    setenv("ORVEK_PROBE_T0", t0.c_str(), 1);
    execv(argv[3], argv + 3);
    std::perror("exec");
    return 127;
}
