#include "platform/InstallLock.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/FileSystem.h"

namespace platform {

namespace {

// The process's share of the lock: which thread has it, how deep, and the descriptor that
// holds the flock (closing it lets go).
struct ProcessLock {
    std::mutex mutex;
    std::condition_variable freed;
    std::thread::id owner;
    int depth = 0;
    int fd = -1;
};

ProcessLock& State() {
    static ProcessLock* state = [] {
        auto* s = new ProcessLock;
        // A child of fork() holds nothing: the descriptor it inherited is its parent's lock.
        pthread_atfork([] { State().mutex.lock(); }, [] { State().mutex.unlock(); },
                       [] {
                           ProcessLock& p = State();
                           if (p.fd >= 0) ::close(p.fd);
                           p.fd = -1;
                           p.depth = 0;
                           p.owner = std::thread::id();
                           p.mutex.unlock();
                       });
        return s;
    }();
    return *state;
}

std::string SelfName() {
    char name[64] = {};
    if (FILE* f = std::fopen("/proc/self/comm", "r")) {
        if (!std::fgets(name, sizeof name, f)) name[0] = 0;
        std::fclose(f);
    }
    std::string s(name);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return (s.empty() ? std::string("orvek") : s) + " " + std::to_string(::getpid());
}

std::string ReadHolder(int fd) {
    char text[128] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string s(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\0')) s.pop_back();
    return s;
}

// Tries the flock until the deadline; -1 and *holder when another process keeps it. A lock
// file that cannot be made (a read-only install) locks nothing: the write it guards fails
// on its own and says why.
int TakeFileLock(std::chrono::steady_clock::time_point deadline, std::string* holder, bool* noFile) {
    *noFile = false;
    const std::string path = InstallLockPath();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *noFile = true;
        return -1;
    }
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd);
            *noFile = true;
            return -1;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            *holder = ReadHolder(fd);
            ::close(fd);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string self = SelfName() + "\n";
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, self.data(), self.size(), 0) < 0) {
        // Only the name for a waiting writer's message is missing.
    }
    return fd;
}

}  // namespace

std::string InstallLockPath() {
    const std::string exe = ToNativePath(GetModuleFileName());
    const std::size_t slash = exe.find_last_of('/');
    return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/orvek.lock";
}

int InstallLockWaitMs() {
    if (const char* v = std::getenv("ORVEK_LOCK_WAIT_MS")) {
        char* end = nullptr;
        const long ms = std::strtol(v, &end, 10);
        if (end != v && *end == 0 && ms >= 0 && ms <= 600000) return static_cast<int>(ms);
    }
    return kInstallLockWaitMs;
}

InstallLock::InstallLock() : InstallLock(InstallLockWaitMs()) {}

InstallLock::InstallLock(int waitMs) {
    ProcessLock& p = State();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    std::unique_lock<std::mutex> lock(p.mutex);
    if (p.depth > 0 && p.owner == std::this_thread::get_id()) {
        ++p.depth;
        held_ = true;
        return;
    }
    if (!p.freed.wait_until(lock, deadline, [&] { return p.depth == 0; })) {
        holder_ = SelfName();
        return;
    }
    // Reserved for this thread while the file lock is tried without the mutex.
    p.owner = std::this_thread::get_id();
    p.depth = 1;
    lock.unlock();
    bool noFile = false;
    const int fd = TakeFileLock(deadline, &holder_, &noFile);
    lock.lock();
    if (fd < 0 && !noFile) {
        p.depth = 0;
        p.owner = std::thread::id();
        p.freed.notify_all();
        return;
    }
    p.fd = fd;
    held_ = true;
}

InstallLock::~InstallLock() {
    if (!held_) return;
    ProcessLock& p = State();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (--p.depth > 0) return;
    if (p.fd >= 0) ::close(p.fd);
    p.fd = -1;
    p.owner = std::thread::id();
    p.freed.notify_all();
}

bool HoldsInstallLock() {
    ProcessLock& p = State();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.depth > 0 && p.owner == std::this_thread::get_id();
}

}  // namespace platform
