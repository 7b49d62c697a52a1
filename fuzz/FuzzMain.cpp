// One libFuzzer program per target: ORVEK_FUZZ_TARGET names the entry.
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

namespace {
// Set once in LLVMFuzzerInitialize, which libFuzzer calls before the first input; an unknown name
// aborts there, so the per-input call needs no null check.
FuzzEntry g_entry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const FuzzTarget* target = FindFuzzTarget(ORVEK_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "unknown fuzz target %s\n", ORVEK_FUZZ_TARGET);
        std::abort();
    }
    g_entry = target->entry;
    SetUpFuzzInstall();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return g_entry(data, size); }
