#pragma once
// One writer per install. Every process that changes the history, the day files or the
// hive holds this lock for the length of the change: an advisory lock (flock) on
// "orvek.lock" in the install folder (the folder of the running executable). Readers never
// take it, so they never wait. On one thread it nests; other threads of the same process
// wait for it like other processes do.
//
// A second writer waits kInstallLockWaitMs (ORVEK_LOCK_WAIT_MS overrides it, for tests),
// then gives up; Holder() then names the process that has it, as that process wrote
// itself into the file ("orvek-cli 4242").
#include <string>

namespace platform {

inline constexpr int kInstallLockWaitMs = 3000;

// "<install folder>/orvek.lock".
std::string InstallLockPath();
// kInstallLockWaitMs, or ORVEK_LOCK_WAIT_MS when set.
int InstallLockWaitMs();

class InstallLock {
public:
    // Waits up to InstallLockWaitMs().
    InstallLock();
    // Waits up to waitMs (0: only tries).
    explicit InstallLock(int waitMs);
    ~InstallLock();
    InstallLock(const InstallLock&) = delete;
    InstallLock& operator=(const InstallLock&) = delete;

    bool Held() const { return held_; }
    explicit operator bool() const { return held_; }
    // When not held: "NAME PID" of the holder, empty when it cannot be told.
    const std::string& Holder() const { return holder_; }

private:
    bool held_ = false;
    std::string holder_;
};

// True when this thread holds the install lock now.
bool HoldsInstallLock();

}  // namespace platform
