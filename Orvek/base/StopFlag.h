#pragma once
// The stop flag of one job: the dialog (or the front end) sets it, the job's worker reads
// it between its steps. Each job owns its own, so two jobs never share one.
#include <atomic>
#include <cstdint>

class StopFlag {
public:
    void Clear() { value_.store(0); }
    // Lock-free, so a signal handler may call it.
    void Set() { value_.store(1); }
    bool IsSet() const { return value_.load() != 0; }

private:
    std::atomic<std::int32_t> value_{0};
    static_assert(std::atomic<std::int32_t>::is_always_lock_free);
};
