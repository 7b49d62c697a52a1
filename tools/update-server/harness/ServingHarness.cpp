/*
 * Starts a real server as a child process and drives it with plain blocking sockets. ServerProcess
 * goes through Spawn and then WaitUntilListening, which returns once a loopback connection
 * succeeds; Stop ends and reaps the child, and both start methods call it first. On the client
 * side FetchOnce, AnswersWhileAllConnected and RunLoad all connect with ConnectLoopback and pass
 * one request at a time to Exchange1, which reads exactly one answer by its Content-Length.
 * Dawdlers instead sends an unfinished header byte by byte from a background thread and counts the
 * connections the server gives up.
 */
#include "ServingHarness.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <latch>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

extern char** environ;

namespace serving {

// Sent by FetchOnce, AnswersWhileAllConnected and RunLoad; the Dawdlers header carries no user
// agent.
const char kDeviceUserAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2; .NET CLR 1.1.4322)";

namespace {

using Clock = std::chrono::steady_clock;

// A file that cannot be opened reads as empty, so LogText works before any log exists.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool WriteAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the check flushes the buffer, so a write that fails only at that point (a
    // full disk, say) is reported too.
    out.close();
    return static_cast<bool>(out);
}

bool Executable(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0; }

// Binds to port 0 so that the kernel picks a free port, then reads it back. The port is released
// again on return, so another process may take it before the caller does; StartNginx retries for
// that reason. Returns 0 on failure.
int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

// A blocking loopback connection with send and receive time-outs; -1 with errno.
int ConnectLoopback(int port, int timeoutMs) {
    // Close-on-exec keeps test connections out of servers spawned later, which would otherwise
    // hold them open after the test closes its end.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Split into seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);  // bounds connect() as well
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // close may overwrite errno, and RunLoad reports the reason from it.
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

// Peak resident memory of one process, from a line such as "VmHWM:   5120 kB": the number after
// the six-character label, 5120. Gives 0 when the process has gone.
long ReadHwmKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

pid_t ParentOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold spaces or a ')', so fields are
    // read only after the last one: "812 (a) b) S 800" leaves "S 800", and the parent is 800.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(text.substr(close + 1));
    std::string state;
    pid_t ppid = 0;
    rest >> state >> ppid;
    return ppid;
}

// Changes ASCII letters only, whatever the locale, which is enough for comparing HTTP header
// names.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

std::string FindNginx() {
    // A path set here is final: if it is not executable the result is empty, with no fallback to
    // an installed nginx.
    if (const char* v = std::getenv("ORVEK_NGINX"); v && *v) return Executable(v) ? v : "";
    if (Executable("/usr/sbin/nginx")) return "/usr/sbin/nginx";
    if (const char* path = std::getenv("PATH")) {
        std::istringstream dirs(path);
        for (std::string dir; std::getline(dirs, dir, ':');)
            if (Executable(dir + "/nginx")) return dir + "/nginx";
    }
    return {};
}

bool ServerProcess::Spawn(const std::vector<std::string>& argv, std::string* error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order they are added: output goes to the log first, and only then is
    // error output duplicated from it. O_TRUNC makes each start begin with an empty log.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // A process group of its own, so that a stuck server and its workers can be ended together.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none, defaults;
    // A child inherits the signal mask and any ignored signals of the test process. An empty mask
    // and default handling make sure that the signal sent by Stop takes effect.
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which outlive the call; the list must end in a
    // null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // argv[0] must be a path, as PATH is not searched. posix_spawn returns the error number
    // itself, so rc and not errno goes into the message.
    const int rc = posix_spawn(&pid, argv[0].c_str(), &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        *error = "cannot start " + argv[0] + ": " + std::strerror(rc);
        return false;
    }
    pid_ = pid;
    return true;
}

// Each round checks that the child still lives, then tries to connect, then looks for the port if
// it is still unknown. False leaves no child running: it has either been reaped here or ended by
// Stop.
bool ServerProcess::WaitUntilListening(std::string* error) {
    const auto until = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < until) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // waitpid has reaped the child, so its pid may be reused; clearing it keeps Stop from
            // signalling a stranger.
            pid_ = -1;
            *error = "the server ended at start: " + LogText();
            return false;
        }
        if (port_ > 0) {
            const int fd = ConnectLoopback(port_, 1000);
            if (fd >= 0) {
                ::close(fd);
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (port_ == 0) {
            // orvek-update-server announces the port it picked.
            static const std::regex announced(R"(serving rounds 1 to \d+ on http://127\.0\.0\.1:(\d+))");
            std::smatch m;
            const std::string log = ReadAll(log_);
            if (std::regex_search(log, m, announced)) port_ = std::stoi(m[1].str());
        }
    }
    *error = "the server did not answer within 15 s: " + LogText();
    Stop();
    return false;
}

bool ServerProcess::StartUpdateServer(const std::string& program, const std::string& csv, int last,
                                      const std::string& workDir, std::string* error) {
    Stop();
    log_ = workDir + "/update-server.log";
    // Zero asks the server for any free port and tells WaitUntilListening to take the number from
    // the log.
    port_ = 0;
    stopSignal_ = SIGTERM;
    std::vector<std::string> argv{program, "--data", csv, "--port", "0", "--bind", "127.0.0.1"};
    if (last > 0) argv.insert(argv.end(), {"--last", std::to_string(last)});
    return Spawn(argv, error) && WaitUntilListening(error);
}

// Runs nginx on the sample site configuration with just its port and root replaced, wrapped in a
// main configuration that keeps logs, pid and temporary files under workDir.
bool ServerProcess::StartNginx(const std::string& sampleConf, const std::string& tree, const std::string& workDir,
                               int workers, std::string* error) {
    Stop();
    const std::string nginx = FindNginx();
    if (nginx.empty()) {
        *error = "nginx is not installed (bash scripts/deps.sh installs it)";
        return false;
    }
    const std::string sample = ReadAll(sampleConf);
    static const std::regex listenLine(R"((^|\n)([ \t]*)listen[ \t]+80;)");
    static const std::regex rootLine(R"((^|\n)([ \t]*)root[ \t]+[^;\n]+;)");
    // Checked up front because regex_replace leaves text without a match unchanged, and nginx
    // would then start with the sample's own port or tree.
    if (!std::regex_search(sample, listenLine) || !std::regex_search(sample, rootLine)) {
        *error = sampleConf + " has no \"listen 80;\" or no \"root ...;\" line to point at the test's port and tree";
        return false;
    }
    // These must exist before the start: Spawn opens the log under logs, and nginx puts its
    // temporary folders under tmp. A folder that is already there is fine.
    for (const char* dir : {"/tmp", "/logs"}) ::mkdir((workDir + dir).c_str(), 0755);
    // nginx as root hands its workers to an unprivileged user that may not reach a private
    // temporary folder; keep them as the user running the test.
    std::string user;
    if (::geteuid() == 0)
        if (const passwd* pw = ::getpwuid(0)) user = "user " + std::string(pw->pw_name) + ";\n";
    config_ = workDir + "/nginx.conf";
    log_ = workDir + "/logs/error.log";
    stopSignal_ = SIGTERM;
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreeLoopbackPort();
        std::string site = std::regex_replace(sample, listenLine, "$1$2listen 127.0.0.1:" + std::to_string(port_) + ";",
                                              std::regex_constants::format_first_only);
        site = std::regex_replace(site, rootLine, "$1$2root " + tree + ";", std::regex_constants::format_first_only);
        // With the daemon off, the spawned process stays the nginx master, so pid_ remains valid
        // for Stop and the workers are its direct children, as PeakRssKiB expects.
        const std::string main =
            "daemon off;\nmaster_process on;\n" + user + "worker_processes " + std::to_string(workers) + ";\npid " +
            workDir + "/nginx.pid;\nerror_log " + log_ +
            " warn;\nevents {\n    worker_connections 4096;\n}\nhttp {\n    access_log " + workDir +
            "/logs/access.log;\n    sendfile on;\n    tcp_nopush on;\n    client_body_temp_path " + workDir +
            "/tmp/body;\n    proxy_temp_path " + workDir + "/tmp/proxy;\n    fastcgi_temp_path " + workDir +
            "/tmp/fastcgi;\n    uwsgi_temp_path " + workDir + "/tmp/uwsgi;\n    scgi_temp_path " + workDir +
            "/tmp/scgi;\n    include " + workDir + "/orvek-update.conf;\n}\n";
        if (!WriteAll(workDir + "/orvek-update.conf", site) || !WriteAll(config_, main)) {
            *error = "cannot write the configuration into " + workDir;
            return false;
        }
        if (!Spawn({nginx, "-e", log_, "-p", workDir + "/", "-c", config_}, error)) return false;
        if (WaitUntilListening(error)) return true;
        // Only a port taken in the meantime is worth another attempt with a new one; any other
        // failure would repeat. The log was emptied at this attempt's start, so the message cannot
        // stem from an earlier one.
        if (LogText().find("Address already in use") == std::string::npos) return false;
    }
    return false;
}

// Asks the server to end, allows it 10 s, then kills its whole process group. The negative pid
// names that group, whose id equals pid_ because Spawn made the child its leader. Without a child
// it does nothing.
void ServerProcess::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, stopSignal_);
    const auto until = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() > until) {
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
}

// Adds the peaks of the server and its direct children, so nginx workers count. Pages they share
// are counted once per process, and the peaks may fall at different times. Call it before Stop,
// since without a child it gives 0.
long ServerProcess::PeakRssKiB() const {
    if (pid_ <= 0) return 0;
    long total = ReadHwmKiB(pid_);
    if (DIR* proc = ::opendir("/proc")) {
        while (dirent* e = ::readdir(proc)) {
            // Entries that are not processes, such as "meminfo", convert to 0 and are skipped
            // below.
            const pid_t child = static_cast<pid_t>(std::atol(e->d_name));
            if (child > 0 && child != pid_ && ParentOf(child) == pid_) total += ReadHwmKiB(child);
        }
        ::closedir(proc);
    }
    return total;
}

std::string ServerProcess::LogText() const { return ReadAll(log_); }

namespace {

// ClosedBefore is kept apart from Broken because RunLoad may repeat a request on a new connection
// when no byte of its answer had come.
enum class Exchange { Answer, ClosedBefore, Broken, TimedOut };

struct Answer {
    // Stays 0 when the first line is not an HTTP/1.x status line, so such an answer never passes
    // for a 200.
    int status = 0;
    std::string type, body;
    bool close = false;
};

// One request and its answer on a kept-alive connection. ClosedBefore: the server had
// closed the connection before any byte of the answer (it may do so between answers).
Exchange Exchange1(int fd, const std::string& request, std::string* buffer, Answer* out, Clock::time_point deadline) {
    for (std::size_t sent = 0; sent < request.size();) {
        // send may take only part of the request, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the server into an error instead of a SIGPIPE that would end the test.
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return Exchange::ClosedBefore;
        sent += static_cast<std::size_t>(n);
    }
    buffer->clear();
    std::size_t headerEnd = std::string::npos, length = 0;
    bool haveLength = false;
    char chunk[65536];
    for (;;) {
        // Tested before each recv, since the body may have come along with the header and another
        // read would then wait for nothing. With the header ending at 180 and a length of 5000,
        // 5180 bytes are needed.
        if (headerEnd != std::string::npos && haveLength && buffer->size() >= headerEnd + length) break;
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n == 0) return buffer->empty() ? Exchange::ClosedBefore : Exchange::Broken;
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // The deadline is looked at when a receive times out, so a silent server is given
                // up at most about one socket time-out late.
                if (Clock::now() > deadline) return Exchange::TimedOut;
                continue;
            }
            return buffer->empty() ? Exchange::ClosedBefore : Exchange::Broken;
        }
        buffer->append(chunk, static_cast<std::size_t>(n));
        if (headerEnd == std::string::npos) {
            // Searches all that has come so far, because the blank line may be split between two
            // reads.
            const std::size_t end = buffer->find("\r\n\r\n");
            if (end == std::string::npos) continue;
            headerEnd = end + 4;
            std::istringstream head(buffer->substr(0, end));
            std::string line;
            std::getline(head, line);
            // In "HTTP/1.1 200 OK" the status starts at index 9; twelve characters are the least
            // that hold all three digits.
            if (line.rfind("HTTP/1.", 0) == 0 && line.size() >= 12) out->status = std::atoi(line.c_str() + 9);
            while (std::getline(head, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                const std::size_t colon = line.find(':');
                if (colon == std::string::npos) continue;
                const std::string name = Lower(line.substr(0, colon));
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                if (name == "content-length") {
                    length = std::strtoul(value.c_str(), nullptr, 10);
                    haveLength = true;
                } else if (name == "content-type") {
                    out->type = value;
                } else if (name == "connection") {
                    out->close = Lower(value) == "close";
                }
            }
            if (!haveLength) return Exchange::Broken;  // every page is sent with its length
        }
    }
    // Cuts at the announced length, so bytes beyond it do not count as body.
    out->body = buffer->substr(headerEnd, length);
    return Exchange::Answer;
}

}  // namespace

// True for any complete answer, a 404 included; callers look at *status. On false the three
// outputs are left untouched.
bool FetchOnce(int port, const std::string& target, int* status, std::string* type, std::string* body) {
    const int fd = ConnectLoopback(port, 5000);
    if (fd < 0) return false;
    std::string buffer;
    Answer answer;
    const Exchange ex = Exchange1(fd,
                                  "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                      "\r\nUser-Agent: " + kDeviceUserAgent + "\r\nConnection: close\r\n\r\n",
                                  &buffer, &answer, Clock::now() + std::chrono::seconds(10));
    ::close(fd);
    if (ex != Exchange::Answer) return false;
    *status = answer.status;
    *type = answer.type;
    *body = answer.body;
    return true;
}

// Counts clients that get a correct answer while the others keep their connections open. If a
// server can hold only 150 connections and ends none itself, 200 clients yield at most 150, as the
// rest wait until the deadline.
int AnswersWhileAllConnected(int port, int clients, const LoadRequest& request, std::chrono::milliseconds limit) {
    std::atomic<int> answered{0};
    const auto deadline = Clock::now() + limit;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            const int fd = ConnectLoopback(port, 1000);
            // A client that cannot connect is never counted, so the total stays below clients and
            // the others hold on until the deadline.
            if (fd < 0) return;
            std::string buffer;
            Answer answer;
            const std::string text = "GET " + request.target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                     "\r\nUser-Agent: " + kDeviceUserAgent + "\r\n\r\n";
            if (Exchange1(fd, text, &buffer, &answer, deadline) == Exchange::Answer && answer.status == 200 &&
                answer.body == *request.body && Clock::now() <= deadline)
                ++answered;
            // Held open: the server may not count on this connection ending.
            while (answered.load() < clients && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ::close(fd);
        });
    }
    for (std::thread& t : threads) t.join();
    return answered;
}

// Each client sends the whole request list in order, reusing its connection. Unless time runs out,
// answers, wrong and broken add up to clients times requests: 50 clients with 20 requests make
// 1000.
LoadResult RunLoad(int port, int clients, const std::vector<LoadRequest>& requests, std::chrono::milliseconds limit) {
    std::atomic<std::int64_t> answers{0}, wrong{0}, refused{0}, broken{0}, reconnects{0};
    std::atomic<bool> timedOut{false};
    std::mutex problemMutex;
    std::string firstProblem;
    // Keeps the first problem only; the counters carry the rest.
    auto problem = [&](const std::string& text) {
        std::lock_guard<std::mutex> lock(problemMutex);
        if (firstProblem.empty()) firstProblem = text;
    };
    // One count for each client and one for this thread, so the clock starts when all the client
    // threads are running and their creation is not measured.
    std::latch ready(clients + 1);
    // Plain variables, written before go is set and read by the clients only after they see it;
    // setting go earlier would be a data race.
    Clock::time_point start, deadline;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            ready.count_down();
            while (!go.load()) std::this_thread::yield();
            std::string buffer;
            buffer.reserve(1 << 16);
            int fd = -1;
            // True from connecting until the first exchange is over. A close then is a failure,
            // while on a connection already used it is the normal end of keep-alive.
            bool fresh = false;
            // No increment here: i moves on only after an answer or a broken exchange, so a failed
            // connection or a keep-alive close repeats the same request.
            for (std::size_t i = 0; i < requests.size();) {
                if (Clock::now() > deadline) {
                    timedOut = true;
                    break;
                }
                if (fd < 0) {
                    fd = ConnectLoopback(port, 2000);
                    if (fd < 0) {
                        // Counts attempts, not requests: one request may add several before it
                        // gets through or time runs out.
                        ++refused;
                        problem(std::string("connection not made: ") + std::strerror(errno));
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        continue;
                    }
                    fresh = true;
                }
                const std::string request = "GET " + requests[i].target +
                                            " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                            "\r\nUser-Agent: " + kDeviceUserAgent + "\r\n\r\n";
                Answer answer;
                const Exchange ex = Exchange1(fd, request, &buffer, &answer, deadline);
                if (ex == Exchange::ClosedBefore && !fresh) {
                    // The server ended the kept-alive connection between answers.
                    ::close(fd);
                    fd = -1;
                    ++reconnects;
                    continue;
                }
                fresh = false;
                if (ex == Exchange::TimedOut) {
                    timedOut = true;
                    break;
                }
                // Takes in Broken and also ClosedBefore on a fresh connection. The request is
                // given up, not repeated, so a server that keeps failing cannot hold the client on
                // it.
                if (ex != Exchange::Answer) {
                    ++broken;
                    problem("answer cut short for " + requests[i].target);
                    ::close(fd);
                    fd = -1;
                    ++i;
                    continue;
                }
                // Status, content type and body must match exactly; a difference in the spelling
                // of the charset already counts as wrong.
                if (answer.status == 200 && answer.type == "text/html; charset=euc-kr" &&
                    answer.body == *requests[i].body) {
                    ++answers;
                } else {
                    ++wrong;
                    problem("wrong answer for " + requests[i].target + ": status " + std::to_string(answer.status) +
                            ", type \"" + answer.type + "\", " + std::to_string(answer.body.size()) + " bytes");
                }
                // The server announced the close, so the connection is dropped now. This counts as
                // a reconnect even after the last request, when no new connection follows.
                if (answer.close) {
                    ::close(fd);
                    fd = -1;
                    ++reconnects;
                }
                ++i;
            }
            if (fd >= 0) ::close(fd);
        });
    }
    ready.arrive_and_wait();
    start = Clock::now();
    deadline = start + limit;
    go = true;
    for (std::thread& t : threads) t.join();
    LoadResult r;
    // Runs from the common start until the slowest client has finished.
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.answers = answers;
    r.wrong = wrong;
    r.refused = refused;
    r.broken = broken;
    r.reconnects = reconnects;
    r.timedOut = timedOut;
    r.firstProblem = firstProblem;
    return r;
}

// The thread alone uses closed once it runs, and fds no longer changes by then; only closedCount
// and stop are shared while it works, so only they are atomic.
struct Dawdlers::State {
    std::vector<int> fds;
    std::vector<bool> closed;
    std::atomic<int> closedCount{0};
    std::atomic<bool> stop{false};
    std::thread thread;
};

Dawdlers::Dawdlers(int port, int count, std::chrono::milliseconds interval) : state_(new State) {
    for (int i = 0; i < count; ++i) {
        const int fd = ConnectLoopback(port, 1000);
        // A failed connection is left out, so Connected may be lower than count.
        if (fd < 0) continue;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        state_->fds.push_back(fd);
    }
    state_->closed.assign(state_->fds.size(), false);
    state_->thread = std::thread([s = state_, interval] {
        // An endless header: each byte keeps the connection from ever being idle.
        static const std::string text = "GET /Orvek/Update/last.htm HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        for (std::size_t sent = 0; !s->stop; ++sent) {
            // After the prepared text comes an endless run of 'a' in the X-Slow value, so the
            // blank line that would end the header never arrives.
            const char byte = sent < text.size() ? text[sent] : 'a';
            for (std::size_t i = 0; i < s->fds.size(); ++i) {
                if (s->closed[i]) continue;
                char sink[256];
                const ssize_t got = ::recv(s->fds[i], sink, sizeof sink, 0);
                // On these non-blocking sockets 0 means the server closed, while EAGAIN means open
                // with nothing to read. Bytes that do arrive, such as an error answer, are thrown
                // away, and a close after them shows in a later round.
                const bool gone = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) ||
                                  ::send(s->fds[i], &byte, 1, MSG_NOSIGNAL) < 0;
                if (gone) {
                    // Only marked here; the descriptor stays open until the destructor, which
                    // closes each one once.
                    s->closed[i] = true;
                    ++s->closedCount;
                }
            }
            // Waits in slices of 10 ms, so the destructor need not sit out a long interval.
            for (auto waited = std::chrono::milliseconds(0); waited < interval && !s->stop;
                 waited += std::chrono::milliseconds(10))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

// The thread must have ended before the sockets are closed and the state is deleted, as it uses
// both.
Dawdlers::~Dawdlers() {
    state_->stop = true;
    state_->thread.join();
    for (int fd : state_->fds) ::close(fd);
    delete state_;
}

// The number connected at construction; it does not fall when the server closes some.
int Dawdlers::Connected() const { return static_cast<int>(state_->fds.size()); }
int Dawdlers::ClosedByServer() const { return state_->closedCount; }

}  // namespace serving
