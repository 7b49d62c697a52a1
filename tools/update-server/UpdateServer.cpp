#include "UpdateServer.h"

#include <chrono>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Waits are cut into slices this long so that a stop is seen at once.
constexpr int kSliceMs = 20;

// Threads are made when a connection finds none free, up to the cap, and then kept.
class GrowingPool : public httplib::TaskQueue {
public:
    explicit GrowingPool(std::size_t cap) : cap_(cap) {}
    ~GrowingPool() override { shutdown(); }

    void enqueue(std::function<void()> fn) override {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(fn));
        // Idle threads not yet woken for the jobs queued before count as busy.
        if (jobs_.size() > idle_ && threads_.size() < cap_) threads_.emplace_back([this] { Work(); });
        cond_.notify_one();
    }
    void shutdown() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            shutdown_ = true;
        }
        cond_.notify_all();
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ++idle_;
                cond_.wait(lock, [this] { return shutdown_ || !jobs_.empty(); });
                --idle_;
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    const std::size_t cap_;
    std::mutex mutex_;
    std::condition_variable cond_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool shutdown_ = false;
};

// One connection's socket for the library's request parser: every read waits at most until
// the request's deadline, every wait gives way to a stop.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(socket_t sock, const std::atomic<bool>& stopping, int writeTimeoutMs)
        : sock_(sock), stopping_(stopping), writeTimeoutMs_(writeTimeoutMs) {}

    void SetDeadline(Clock::time_point deadline) { deadline_ = deadline; }
    bool HasBuffered() const { return begin_ < end_; }
    // Waits until a byte can be read (true) or until `until` or a stop (false).
    bool WaitReadable(Clock::time_point until) const { return HasBuffered() || Wait(POLLIN, until); }

    bool is_readable() const override { return WaitReadable(deadline_); }
    bool is_writable() const override { return Wait(POLLOUT, Clock::now() + std::chrono::milliseconds(writeTimeoutMs_)); }

    ssize_t read(char* ptr, std::size_t size) override {
        if (!HasBuffered()) {
            if (!Wait(POLLIN, deadline_)) return -1;
            const ssize_t n = ::recv(sock_, buffer_, sizeof buffer_, 0);
            if (n <= 0) return n;
            begin_ = 0;
            end_ = static_cast<std::size_t>(n);
        }
        const std::size_t take = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_ + begin_, take);
        begin_ += take;
        return static_cast<ssize_t>(take);
    }
    ssize_t write(const char* ptr, std::size_t size) override {
        if (!is_writable()) return -1;
        return ::send(sock_, ptr, size, MSG_NOSIGNAL);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
    socket_t socket() const override { return sock_; }

private:
    bool Wait(short events, Clock::time_point until) const {
        for (;;) {
            if (stopping_) return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return false;
            pollfd p{sock_, events, 0};
            const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, kSliceMs)));
            if (r > 0) return true;  // also a hang-up or an error: the read or write says which
            if (r < 0 && errno != EINTR) return false;
        }
    }
    void Address(bool remote, std::string& ip, int& port) const {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        auto* a = reinterpret_cast<sockaddr*>(&addr);
        if ((remote ? ::getpeername(sock_, a, &len) : ::getsockname(sock_, a, &len)) != 0) return;
        char text[INET6_ADDRSTRLEN] = {};
        if (addr.ss_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(&addr);
            ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
            port = ntohs(in->sin_port);
        } else if (addr.ss_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&addr);
            ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
            port = ntohs(in6->sin6_port);
        }
        ip = text;
    }

    socket_t sock_;
    const std::atomic<bool>& stopping_;
    int writeTimeoutMs_;
    Clock::time_point deadline_{};
    char buffer_[4096];
    std::size_t begin_ = 0, end_ = 0;
};

// The library's server with our own connection loop: the idle wait between requests and
// every read give way to a stop at once, and each request must arrive in full within the
// read limit from its first byte.
class ConnectionServer : public httplib::Server {
public:
    std::atomic<bool> stopping{false};
    std::atomic<int> requestReadLimitMs{UpdateServer::kDefaultRequestReadLimitMs};

private:
    bool process_and_close_socket(socket_t sock) override {
        bool ok = false;
        {
            DeadlineStream stream(sock, stopping, static_cast<int>(write_timeout_sec_ * 1000 + write_timeout_usec_ / 1000));
            for (std::size_t left = keep_alive_max_count_; left > 0 && !stopping; --left) {
                const auto idleUntil = Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
                if (!stream.WaitReadable(idleUntil)) break;
                stream.SetDeadline(Clock::now() + std::chrono::milliseconds(requestReadLimitMs.load()));
                bool closed = false;
                ok = process_request(stream, left == 1, closed, nullptr);
                if (!ok || closed) break;
            }
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ok;
    }
};

}  // namespace

struct UpdateServer::Impl {
    ConnectionServer server;
    std::mutex logMutex;
    std::atomic<int> listenSocket{-1};
    std::atomic<bool> listenEnded{false};
    // The pages without a query, encoded once: the same answers, without building and
    // converting every page again for each of the many devices that ask for it. Swapped as
    // a whole when newer rounds arrive; a request keeps the set it started with.
    struct Page {
        int status;
        std::string body, type;
    };
    struct Served {
        UpdatePages pages;
        std::unordered_map<std::string, Page> encoded;
    };
    std::mutex servedMutex;
    std::shared_ptr<const Served> served;

    std::shared_ptr<const Served> Current() {
        std::lock_guard<std::mutex> lock(servedMutex);
        return served;
    }
    static std::shared_ptr<const Served> Encode(UpdatePages pages) {
        auto s = std::make_shared<Served>();
        s->pages = std::move(pages);
        for (const std::string& path : s->pages.PageTreePaths()) {
            Page page;
            page.status = s->pages.Answer(path, {}, &page.body, &page.type);
            s->encoded.emplace(path, std::move(page));
        }
        return s;
    }
};

UpdateServer::UpdateServer(UpdatePages pages, LogFn log, int threads)
    : impl_(std::make_unique<Impl>()), log_(std::move(log)) {
    const std::size_t poolSize = static_cast<std::size_t>(threads > 0 ? threads : kDefaultThreads);
    impl_->server.new_task_queue = [poolSize] { return new GrowingPool(poolSize); };
    impl_->served = Impl::Encode(std::move(pages));
    impl_->server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        // A distant server: every answer waits this long first.
        if (const int delay = delayMs_.load(); delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const std::shared_ptr<const Impl::Served> served = impl_->Current();
        if (req.params.empty()) {
            if (const auto it = served->encoded.find(req.path); it != served->encoded.end()) {
                res.status = it->second.status;
                res.set_content(it->second.body, it->second.type.c_str());
                return;
            }
        }
        std::string body, type;
        const std::multimap<std::string, std::string> query(req.params.begin(), req.params.end());
        res.status = served->pages.Answer(req.path, query, &body, &type);
        res.set_content(std::move(body), type.c_str());
    });
    // Answers go out at once: without this, a client that keeps its connection open waits
    // for the delayed acknowledgement of the header before the body follows. Accepted
    // connections inherit the option from the listening socket.
    // The library's own options would let a second server (anyone's) bind the same port and
    // take a share of the requests; only a quick restart over old connections is allowed.
    impl_->server.set_socket_options([this](socket_t sock) {
        int one = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        impl_->listenSocket = sock;
    });
    impl_->server.set_keep_alive_max_count(1000);
    impl_->server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        if (!log_) return;
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        gmtime_r(&now, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "[%Y/%m/%d %H:%M:%S]", &tm);
        const std::string line = std::string(stamp) + " " + req.remote_addr + " \"" + req.method + " " + req.target +
                                 " " + req.version + "\" " + std::to_string(res.status) + " " +
                                 std::to_string(res.body.size());
        std::lock_guard<std::mutex> lock(impl_->logMutex);
        log_(line);
    });
}

UpdateServer::~UpdateServer() { Stop(); }

void UpdateServer::ReplacePages(UpdatePages pages) {
    std::shared_ptr<const Impl::Served> next = Impl::Encode(std::move(pages));
    std::lock_guard<std::mutex> lock(impl_->servedMutex);
    impl_->served = std::move(next);
}

bool UpdateServer::Bind(const std::string& bindAddress, int port, std::string* error) {
    bind_ = bindAddress;
    bool bound = false;
    if (port == 0) {
        port_ = impl_->server.bind_to_any_port(bindAddress);
        bound = port_ > 0;
    } else if (port > 0 && port < 65536 && impl_->server.bind_to_port(bindAddress, port)) {
        port_ = port;
        bound = true;
    }
    if (bound) {
        // The library listens with a queue of 5 pending connections; when every device asks
        // at once, the rest would be dropped and retried by the client a second later.
        if (impl_->listenSocket >= 0) ::listen(impl_->listenSocket, SOMAXCONN);
        return true;
    }
    *error = "cannot listen on " + bindAddress + ":" + std::to_string(port);
    return false;
}

bool UpdateServer::Start(const std::string& bindAddress, int port, std::string* error) {
    if (!Bind(bindAddress, port, error)) return false;
    impl_->server.requestReadLimitMs = requestReadLimitMs_;
    impl_->server.stopping = false;
    // The socket already listens, so requests made right away wait in its queue.
    impl_->listenEnded = false;
    thread_ = std::thread([this] {
        impl_->server.listen_after_bind();
        impl_->listenEnded = true;
    });
    return true;
}

bool UpdateServer::Run(const std::string& bindAddress, int port, std::string* error) {
    if (!Bind(bindAddress, port, error)) return false;
    impl_->server.requestReadLimitMs = requestReadLimitMs_;
    impl_->server.stopping = false;
    return impl_->server.listen_after_bind();
}

void UpdateServer::Stop() {
    // A stop asked for before the serving thread has begun to listen would be lost (the
    // library only stops a running server), and the thread would then serve for ever.
    if (thread_.joinable())
        while (!impl_->server.is_running() && !impl_->listenEnded)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Connections waiting for their next request, or for the rest of one, end at once.
    impl_->server.stopping = true;
    impl_->server.stop();
    if (thread_.joinable()) thread_.join();
}

std::string UpdateServer::BaseAddress() const {
    const std::string local = bind_ == "0.0.0.0" ? "127.0.0.1" : bind_ == "::" ? "::1" : bind_;
    const std::string host = local.find(':') != std::string::npos ? "[" + local + "]" : local;
    return "http://" + host + ":" + std::to_string(port_);
}
