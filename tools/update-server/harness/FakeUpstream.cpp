/*
 * Plays a results service on loopback with cpp-httplib, answering from recorded JSON files. The
 * constructor settles the newest round and registers one handler for every GET; Start binds and
 * serves on a thread of its own, and Stop ends and joins it. A request first meets the answers
 * given to SetAnswer, then the rules of the operator or the mirror, and ends as a 404 when neither
 * fits. Handlers run on server threads, so the newest round, the delay and the request count are
 * atomic, while overrides and the last user agent share a mutex.
 */
#include "FakeUpstream.h"

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace serving {

namespace {

bool ReadFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    return true;
}

// The operator's answer for a round it lacks: an ordinary 200 with an empty list, where the mirror
// gives a 404.
const char kEmptyList[] = "{\"resultCode\":null,\"resultMessage\":null,\"data\":{\"list\":[]}}";

}  // namespace

struct FakeUpstream::Impl {
    httplib::Server server;
    mutable std::mutex mutex;
    // Keyed by path and query as sent; the value holds the status, then the body, then the content
    // type.
    std::map<std::string, std::pair<int, std::pair<std::string, std::string>>> overrides;
    std::string lastAgent;
};

FakeUpstream::FakeUpstream(Kind kind, std::string answers, int newest)
    : impl_(std::make_unique<Impl>()), kind_(kind), answers_(std::move(answers)) {
    if (newest == 0) {
        // Goes through the whole range instead of stopping at the first missing file, so gaps are
        // allowed: files 1, 2 and 5 give 5.
        for (int r = 1; r < 100000; ++r)
            if (std::filesystem::exists(answers_ + (kind_ == Kind::Operator ? "/operator/result-" : "/mirror/results/") +
                                        std::to_string(r) + ".json"))
                newest = r;
    }
    newest_ = newest;
    // One answer per connection, so that a stop never waits for an idle client.
    impl_->server.set_keep_alive_max_count(1);
    impl_->server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        ++requests_;
        if (const int d = delayMs_.load(); d > 0) std::this_thread::sleep_for(std::chrono::milliseconds(d));
        const std::string target = req.target;  // path and query as sent
        {
            std::lock_guard<std::mutex> lock(impl_->mutex);
            impl_->lastAgent = req.get_header_value("User-Agent");
            if (const auto it = impl_->overrides.find(target); it != impl_->overrides.end()) {
                res.status = it->second.first;
                res.set_content(it->second.second.first, it->second.second.second.c_str());
                return;
            }
        }
        std::string body;
        const std::string newest = std::to_string(newest_.load());
        if (kind_ == Kind::Operator) {
            if (req.path == "/lt645/selectPstLt645Info.do") {
                // Without the parameter the newest round is served. With newest 1100, a request
                // for 1101 gets the empty list even if its file exists.
                const std::string round = req.has_param("srchLtEpsd") ? req.get_param_value("srchLtEpsd") : newest;
                const bool offered = !round.empty() && std::stoi(round) <= newest_;
                if (!offered || !ReadFile(answers_ + "/operator/result-" + round + ".json", &body)) body = kEmptyList;
                res.set_content(body, "application/json;charset=UTF-8");
                return;
            }
            if (req.path == "/wnprchsplcsrch/selectLtWnShp.do") {
                const std::string round = req.get_param_value("srchLtEpsd");
                if (!ReadFile(answers_ + "/operator/shops-" + round + ".json", &body)) body = kEmptyList;
                res.set_content(body, "application/json;charset=UTF-8");
                return;
            }
        } else {
            std::string path = req.path;
            if (path == "/results/latest.json") path = "/results/" + newest + ".json";
            // The round lies between the last slash and ".json": in /winning-stores/1099.json
            // these are at 15 and 20, so the four characters from 16 give 1099.
            const auto slash = path.rfind('/'), dot = path.rfind(".json");
            const bool offered = slash != std::string::npos && dot != std::string::npos && dot > slash + 1 &&
                                 std::atoi(path.substr(slash + 1, dot - slash - 1).c_str()) <= newest_;
            if (offered && (path.rfind("/results/", 0) == 0 || path.rfind("/winning-stores/", 0) == 0) &&
                ReadFile(answers_ + "/mirror" + path, &body)) {
                res.set_content(body, "application/json; charset=utf-8");
                return;
            }
        }
        res.status = 404;
        res.set_content("<html><body>404 Not Found</body></html>", "text/html");
    });
}

FakeUpstream::~FakeUpstream() { Stop(); }

// The port is bound before the thread starts, so port_ is final on return. Waiting for is_running
// keeps an immediate Stop from arriving before the listen loop runs.
bool FakeUpstream::Start(int port) {
    if (port == 0) port_ = impl_->server.bind_to_any_port("127.0.0.1");
    else port_ = impl_->server.bind_to_port("127.0.0.1", port) ? port : -1;
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { impl_->server.listen_after_bind(); });
    while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// Does nothing without a running thread, so the destructor may follow an explicit Stop.
void FakeUpstream::Stop() {
    if (!thread_.joinable()) return;
    impl_->server.stop();
    thread_.join();
}

void FakeUpstream::SetAnswer(const std::string& target, int status, const std::string& body, const std::string& type) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->overrides[target] = {status, {body, type}};
}

std::string FakeUpstream::LastUserAgent() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->lastAgent;
}

// Reads the file whatever SetNewest or SetAnswer say; empty when there is none.
std::string FakeUpstream::RecordedResult(int round) const {
    std::string body;
    ReadFile(answers_ + (kind_ == Kind::Operator ? "/operator/result-" : "/mirror/results/") + std::to_string(round) +
                 ".json",
             &body);
    return body;
}

}  // namespace serving
