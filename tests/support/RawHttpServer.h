#pragma once
// A deliberately small HTTP server on 127.0.0.1 for the faults a real server library will
// not produce: a body shorter than announced, no Content-Length, a huge announced length,
// no answer at all. Each connection gets the raw bytes the handler returns, then is closed.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct RawAnswer {
    std::string bytes;    // sent as they are
    bool silent = false;  // accept the request and never answer
    bool hold = false;    // after the bytes, keep the connection open and send nothing more
};

class RawHttpServer {
public:
    // target: the request target ("/Orvek/Update/last.htm"); request: the whole request head.
    using Handler = std::function<RawAnswer(const std::string& target, const std::string& request)>;

    explicit RawHttpServer(Handler handler);
    ~RawHttpServer();

    int Port() const { return port_; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> Requests() const;  // request heads, in arrival order

    static RawAnswer Ok(const std::string& body);
    static RawAnswer Status(int status, const std::string& body);
    static RawAnswer Short(const std::string& body, std::size_t sent);  // announces all, sends `sent`
    static RawAnswer WithoutLength(const std::string& body);
    static RawAnswer Announcing(unsigned long long length, const std::string& body);

private:
    void Serve();

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<int> held_;
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens (bound once, then released).
int UnusedLocalPort();
