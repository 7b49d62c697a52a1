#pragma once
// What the serving tests and the load benchmark share: our update server and Debian's
// nginx started as child processes on free loopback ports, their peak resident memory, and
// a load of many clients on kept-alive connections that checks every answer.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace serving {

// The nginx program: ORVEK_NGINX, else /usr/sbin/nginx, else nginx on PATH; empty when none.
std::string FindNginx();

// A child process serving on 127.0.0.1:port; stopped (and waited for) by Stop or the
// destructor.
class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // orvek-update-server from the build, serving data on a free port.
    bool StartUpdateServer(const std::string& program, const std::string& csv, int last, const std::string& workDir,
                           std::string* error);
    // nginx with its own prefix folder workDir, the sample configuration (its listen and
    // root lines pointed at a free port and tree) and `workers` worker processes.
    bool StartNginx(const std::string& sampleConf, const std::string& tree, const std::string& workDir, int workers,
                    std::string* error);
    void Stop();

    int Port() const { return port_; }
    std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }
    pid_t Pid() const { return pid_; }
    // Peak resident memory so far in KiB: the process and its children (nginx's workers).
    long PeakRssKiB() const;
    // The configuration nginx runs with (for messages).
    const std::string& ConfigPath() const { return config_; }
    std::string LogText() const;

private:
    bool Spawn(const std::vector<std::string>& argv, std::string* error);
    bool WaitUntilListening(std::string* error);

    pid_t pid_ = -1;
    int port_ = 0;
    int stopSignal_ = 15;
    std::string log_, config_;
};

// One request of a client and the body it must get back.
struct LoadRequest {
    std::string target;
    const std::string* body;
};

struct LoadResult {
    std::int64_t answers = 0;     // complete and correct answers
    std::int64_t wrong = 0;       // status, type or body not as expected
    std::int64_t refused = 0;     // connections refused or not made
    std::int64_t broken = 0;      // connections that ended in the middle of an answer
    std::int64_t reconnects = 0;  // new connections after the server closed one between answers
    bool timedOut = false;
    double seconds = 0;
    std::string firstProblem;
    double AnswersPerSecond() const { return seconds > 0 ? answers / seconds : 0; }
    bool Clean() const { return wrong == 0 && refused == 0 && broken == 0 && !timedOut; }
};

// `clients` threads start together; each sends `requests` in order over one kept-alive
// connection (opening a new one only when the server closes it between answers) and checks
// every answer: status 200, "text/html; charset=euc-kr", the expected body. Ends when all
// are done or after `limit`.
LoadResult RunLoad(int port, int clients, const std::vector<LoadRequest>& requests, std::chrono::milliseconds limit);

// `clients` connections opened at once, one request on each, every connection kept open
// until all have their answer or `limit` has passed: how many got a correct answer in
// time. A server that gives each open connection a thread of a too small pool answers
// only as many as it has threads.
int AnswersWhileAllConnected(int port, int clients, const LoadRequest& request, std::chrono::milliseconds limit);

// One GET on a connection of its own: false when no complete answer came.
bool FetchOnce(int port, const std::string& target, int* status, std::string* type, std::string* body);

// `count` connections that each send the start of a request one byte every `interval` and
// never finish it, until destroyed; how many of them the server has closed so far.
class Dawdlers {
public:
    Dawdlers(int port, int count, std::chrono::milliseconds interval);
    ~Dawdlers();
    Dawdlers(const Dawdlers&) = delete;
    Dawdlers& operator=(const Dawdlers&) = delete;
    int Connected() const;
    int ClosedByServer() const;

private:
    struct State;
    State* state_;
};

// The user agent the program sends.
extern const char kDeviceUserAgent[];

}  // namespace serving
