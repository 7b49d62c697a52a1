#pragma once
// The update server over cpp-httplib: answers every GET from UpdatePages and reports each
// request line with its status to a log function.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "UpdatePages.h"

class UpdateServer {
public:
    using LogFn = std::function<void(const std::string& line)>;

    // Every connection holds one thread for as long as its client keeps it open. The pool
    // starts small and grows up to this many threads, so that slow or idle clients never
    // leave a new one waiting for a thread.
    static constexpr int kDefaultThreads = 1024;
    // The longest one request may take to arrive, headers and body, from its first byte: a
    // client that dribbles a byte now and then is cut off here rather than holding its
    // thread for as long as it likes.
    static constexpr int kDefaultRequestReadLimitMs = 10000;

    explicit UpdateServer(UpdatePages pages, LogFn log = {}, int threads = kDefaultThreads);
    ~UpdateServer();
    UpdateServer(const UpdateServer&) = delete;
    UpdateServer& operator=(const UpdateServer&) = delete;

    // Binds (port 0 = any free port) and serves on a thread of its own. False with *error
    // when the address cannot be bound.
    bool Start(const std::string& bindAddress, int port, std::string* error);
    // Serves on the calling thread until Stop is called from elsewhere.
    bool Run(const std::string& bindAddress, int port, std::string* error);
    void Stop();

    // Waits `ms` milliseconds before every answer (0: none), to stand for a distant
    // server; may be changed while serving.
    void SetAnswerDelay(int ms) { delayMs_ = ms; }
    // Set before Start.
    void SetRequestReadLimit(int ms) { requestReadLimitMs_ = ms; }

    // Serves these pages from now on (requests under way finish with the old ones).
    void ReplacePages(UpdatePages pages);

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT" for the address it is bound to.
    std::string BaseAddress() const;

private:
    bool Bind(const std::string& bindAddress, int port, std::string* error);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    LogFn log_;
    std::string bind_;
    int port_ = 0;
    std::atomic<int> delayMs_{0};
    int requestReadLimitMs_ = kDefaultRequestReadLimitMs;
    std::thread thread_;
};
