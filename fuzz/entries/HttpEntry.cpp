// The HTTP answer handling: an in-process server on 127.0.0.1 sends the fuzz bytes as the
// answers to the downloads and the usage notice, all on the calling thread, the way the
// update check and the notice run one after another.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "platform/Http.h"
#include "store/DrawFiles.h"
#include "update/Download.h"
#include "update/PageParser.h"

namespace {

// Answers one connection at a time with the next of its answers, then closes it.
class AnswerServer {
public:
    AnswerServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 16) != 0)
            FuzzViolation("the answer server cannot listen");
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
        thread_.detach();  // lives as long as the process
    }
    int Port() const { return port_; }
    void SetAnswers(std::vector<std::string> answers) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_ = std::move(answers);
        next_ = 0;
    }

private:
    void Serve() {
        for (;;) {
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            std::string request;
            char buf[2048];
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
                pollfd p{c, POLLIN, 0};
                if (::poll(&p, 1, 500) <= 0) break;
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            std::string answer;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (!answers_.empty()) answer = answers_[next_++ % answers_.size()];
            }
            std::size_t off = 0;
            while (off < answer.size()) {
                const ssize_t n = ::send(c, answer.data() + off, answer.size() - off, MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                off += static_cast<std::size_t>(n);
            }
            ::shutdown(c, SHUT_WR);
            ::close(c);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> answers_;
    std::size_t next_ = 0;
    std::thread thread_;
};

AnswerServer& Server() {
    static AnswerServer* server = new AnswerServer;  // never destroyed: its thread runs on
    return *server;
}

constexpr std::string_view kNextAnswer = "\n#next-answer#\n";

}  // namespace

int FuzzHttpAnswer(const std::uint8_t* data, std::size_t size) {
    // Up to three answers, separated by kNextAnswer, served in turn: to downloads one at a
    // time, then to the same pages asked for ahead.
    std::vector<std::string> answers;
    std::string_view rest = FuzzBytes(data, size);
    while (answers.size() < 2) {
        const std::size_t at = rest.find(kNextAnswer);
        if (at == std::string_view::npos) break;
        answers.emplace_back(rest.substr(0, at));
        rest.remove_prefix(at + kNextAnswer.size());
    }
    answers.emplace_back(rest);

    AnswerServer& server = Server();
    server.SetAnswers(answers);
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
    setenv("ORVEK_UPDATE_SERVER", base.c_str(), 1);
    platform::HttpLimits limits;
    limits.connectTimeoutMs = 500;
    limits.pageTimeoutMs = 500;
    limits.maxLength = 256 * 1024;
    platform::SetHttpLimits(limits);

    std::u16string page;
    GetTempFilePath(TempPathResultPage, &page);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (DownloadResultPage(static_cast<int>(i), 1) == DownloadOk) {
            std::u16string text;
            DrawRecord record{};
            if (ConvertPageFile(page, &text)) (void)ParseResultPage(text, &record);
        }
    }
    // The same answers to pages asked for ahead, the way an update asks for its pages.
    server.SetAnswers(answers);
    {
        constexpr int kFirst = 100;  // rounds without a store page
        PagesAhead ahead(1, 1);
        for (std::size_t i = 0; i < answers.size(); ++i) ahead.Add(kFirst + static_cast<int>(i));
        for (std::size_t i = 0; i < answers.size(); ++i) {
            std::string body;
            if (DownloadResultPage(kFirst + static_cast<int>(i), 1, &body, 0, &ahead) == DownloadOk) {
                std::u16string text;
                DrawRecord record{};
                if (ConvertPageBytes(body, &text)) (void)ParseResultPage(text, &record);
            }
        }
    }
    // The usage notice after them, on the same thread (it gets the first answer again).
    server.SetAnswers(answers);
    (void)SendUsageNotice();
    FuzzRemove(FuzzDevicePath(u"Temp"));
    return 0;
}
