#pragma once
// A stand-in for one of the results services we follow, serving recorded answers from a
// folder (tests/data/upstream): the operator's JSON service or the public mirror, on a free
// loopback port. Any answer can be replaced, to play a broken or hostile upstream.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace serving {

class FakeUpstream {
public:
    enum class Kind { Operator, Mirror };
    // `answers`: the folder holding operator/ and mirror/. `newest`: the newest round it
    // offers (0: the highest round it has an answer for).
    FakeUpstream(Kind kind, std::string answers, int newest = 0);
    ~FakeUpstream();
    FakeUpstream(const FakeUpstream&) = delete;
    FakeUpstream& operator=(const FakeUpstream&) = delete;

    bool Start(int port = 0);
    void Stop();
    int Port() const { return port_; }
    std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void SetNewest(int round) { newest_ = round; }
    void SetDelay(int ms) { delayMs_ = ms; }
    // Every later request for `target` (path and query as sent) gets this answer.
    void SetAnswer(const std::string& target, int status, const std::string& body,
                   const std::string& type = "application/json");
    // Requests answered so far.
    int Requests() const { return requests_; }
    // The user agent of the last request.
    std::string LastUserAgent() const;

    // The answer of a round for the kind (what the folder holds for it).
    std::string RecordedResult(int round) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Kind kind_;
    std::string answers_;
    std::atomic<int> newest_{0};
    std::atomic<int> delayMs_{0};
    std::atomic<int> requests_{0};
    int port_ = 0;
    std::thread thread_;
};

}  // namespace serving
