/*
 * Serves HTTP on the loopback interface, one connection at a time, with answers whose exact bytes
 * a handler chooses, so that broken replies can be produced too. The constructor opens the port
 * and starts a thread, which reads each request head, records it, asks the handler and then sends,
 * holds or closes. The static builders only compose bytes. The request list is shared with callers
 * under a mutex, while held sockets belong to the thread until the destructor has joined it.
 */
#include "support/RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {

int ListenLocal(int* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        throw std::runtime_error("bind/listen failed");
    }
    // Binding to port 0 made the kernel pick a free port, which has to be read back.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

void SendAll(int fd, const std::string& bytes) {
    std::size_t off = 0;
    while (off < bytes.size()) {
        // MSG_NOSIGNAL turns a client that hung up into an error return; otherwise SIGPIPE could
        // end the whole test process.
        ssize_t n = ::send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        off += static_cast<std::size_t>(n);
    }
}

// `extra` has to consist of complete lines ending in CRLF, because the blank line that ends the
// head follows shortly after it.
std::string Head(int status, const std::string& extra) {
    const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Status";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: text/html; charset=euc-kr\r\n" +
           extra + "Connection: close\r\n\r\n";
}

}  // namespace

RawHttpServer::RawHttpServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = ListenLocal(&port_);
    thread_ = std::thread([this] { Serve(); });
}

RawHttpServer::~RawHttpServer() {
    stop_ = true;
    // The thread uses both the listening socket and `held_`, so it must have ended before they are
    // closed.
    if (thread_.joinable()) thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(listenFd_);
}

std::vector<std::string> RawHttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void RawHttpServer::Serve() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd c{fd, POLLIN, 0};
            // Two seconds of silence end the read, so a stalled client cannot block the server for
            // good.
            if (::poll(&c, 1, 2000) <= 0) break;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        std::string target;
        const std::size_t sp1 = request.find(' ');
        const std::size_t sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
        if (sp2 != std::string::npos) target = request.substr(sp1 + 1, sp2 - sp1 - 1);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        // Runs on the server thread without the lock, so a handler may call Requests() and already
        // finds this request there.
        RawAnswer answer = handler_(target, request);
        if (answer.silent) {
            held_.push_back(fd);  // closed when the server goes away
            continue;
        }
        SendAll(fd, answer.bytes);
        if (answer.hold) {
            held_.push_back(fd);
            continue;
        }
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }
}

RawAnswer RawHttpServer::Ok(const std::string& body) { return Status(200, body); }

RawAnswer RawHttpServer::Status(int status, const std::string& body) {
    return {Head(status, "Content-Length: " + std::to_string(body.size()) + "\r\n") + body, false};
}

// Announces the full length but sends less: a 10-byte body with `sent` 4 leaves the client six
// bytes short.
RawAnswer RawHttpServer::Short(const std::string& body, std::size_t sent) {
    return {Head(200, "Content-Length: " + std::to_string(body.size()) + "\r\n") + body.substr(0, sent), false};
}

RawAnswer RawHttpServer::WithoutLength(const std::string& body) { return {Head(200, "") + body, false}; }

RawAnswer RawHttpServer::Announcing(unsigned long long length, const std::string& body) {
    return {Head(200, "Content-Length: " + std::to_string(length) + "\r\n") + body, false};
}

int UnusedLocalPort() {
    int port = 0;
    int fd = ListenLocal(&port);
    ::close(fd);
    return port;
}
