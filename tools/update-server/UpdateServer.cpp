#include "UpdateServer.h"

#include <chrono>

#include <httplib.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <atomic>
#include <ctime>
#include <mutex>
#include <thread>
#include <unordered_map>

struct UpdateServer::Impl {
    httplib::Server server;
    std::mutex logMutex;
    std::atomic<int> listenSocket{-1};
    std::atomic<bool> listenEnded{false};
    // The pages without a query, encoded once: the same answers, without building and
    // converting every page again for each of the many devices that ask for it.
    struct Page {
        int status;
        std::string body, type;
    };
    std::unordered_map<std::string, Page> pages;
};

UpdateServer::UpdateServer(UpdatePages pages, LogFn log, int threads)
    : impl_(std::make_unique<Impl>()), pages_(std::move(pages)), log_(std::move(log)) {
    const std::size_t poolSize = static_cast<std::size_t>(threads > 0 ? threads : kDefaultThreads);
    impl_->server.new_task_queue = [poolSize] { return new httplib::ThreadPool(poolSize); };
    for (const std::string& path : pages_.PageTreePaths()) {
        Impl::Page page;
        page.status = pages_.Answer(path, {}, &page.body, &page.type);
        impl_->pages.emplace(path, std::move(page));
    }
    impl_->server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        // A distant server: every answer waits this long first.
        if (const int delay = delayMs_.load(); delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        if (req.params.empty()) {
            if (const auto it = impl_->pages.find(req.path); it != impl_->pages.end()) {
                res.status = it->second.status;
                res.set_content(it->second.body, it->second.type.c_str());
                return;
            }
        }
        std::string body, type;
        const std::multimap<std::string, std::string> query(req.params.begin(), req.params.end());
        res.status = pages_.Answer(req.path, query, &body, &type);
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
    return impl_->server.listen_after_bind();
}

void UpdateServer::Stop() {
    // A stop asked for before the serving thread has begun to listen would be lost (the
    // library only stops a running server), and the thread would then serve for ever.
    if (thread_.joinable())
        while (!impl_->server.is_running() && !impl_->listenEnded)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    impl_->server.stop();
    if (thread_.joinable()) thread_.join();
}

std::string UpdateServer::BaseAddress() const {
    const std::string local = bind_ == "0.0.0.0" ? "127.0.0.1" : bind_ == "::" ? "::1" : bind_;
    const std::string host = local.find(':') != std::string::npos ? "[" + local + "]" : local;
    return "http://" + host + ":" + std::to_string(port_);
}
