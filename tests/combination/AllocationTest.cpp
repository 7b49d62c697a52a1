// The generation loop tests many candidates per second: once the job's common data is
// computed, drawing a candidate and running all nine filters must not touch the heap.
// This program counts every allocation to check that.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "combination/VerifySearch.h"
#include "support/FilterTestSupport.h"
#include "support/TempInstall.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(AllocationTest, CandidatesAndFiltersAllocateNothing) {
    TempInstall install(0);
    std::vector<StatisticsInfo> history = RealHistory();
    FilterSwitches on;
    on.fill(1);
    VerifySearch search(history, on, nullptr);
    search.Seed(1);
    NumberArray results;
    const NumberArray picks = Set({7, 21});
    search.NextCandidate(picks, &results);  // sizes the result array once

    const long before = g_allocations.load();
    ASSERT_GT(before, 0) << "the counting operator new is in use";
    int passed = 0;
    for (int i = 0; i < 20000; ++i) passed += search.NextCandidate(picks, &results) == VerifySearch::Outcome::Passed;
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(passed, 0);  // the passing path ran too
}

}  // namespace
