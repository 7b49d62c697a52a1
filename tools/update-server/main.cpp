// orvek-update-server --data data/draws.csv [--stores data/stores.csv] --port P [--bind 127.0.0.1]
//                     [--last N] [--delay MS] [--threads N]
// orvek-update-server --data data/draws.csv [--stores data/stores.csv] --export DIR [--last N]
// orvek-update-server --data draws.csv [--stores stores.csv] --follow operator,mirror
//                     [--port P] [--bind A] [--export DIR] [--operator-base URL]
//                     [--mirror-base URL] [--once]
// Serves the update pages of every round in data/draws.csv (or up to round N), with the
// first-prize stores of stores.csv (by default the one beside the draws), and prints each
// request line; or writes the same pages into DIR for a web server to serve. With --follow
// it brings both files up to date from the results services, at start and then on their
// schedule, and serves (and exports) each new round at once; --once stops after the first
// catch-up.
#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <ctime>
#include <sstream>
#include <vector>

#include "Follower.h"
#include "PageExport.h"
#include "UpdateServer.h"

namespace {

int Usage(const char* message) {
    if (message) std::fprintf(stderr, "orvek-update-server: %s\n", message);
    std::fprintf(stderr,
                 "usage: orvek-update-server --data FILE.csv [--stores FILE.csv] --port PORT [--bind ADDRESS] [--last "
                 "ROUND] [--delay MS]\n"
                 "                           [--threads N]\n"
                 "       orvek-update-server --data FILE.csv [--stores FILE.csv] --export DIR [--last ROUND]\n"
                 "       orvek-update-server --data FILE.csv [--stores FILE.csv] --follow operator,mirror [--port PORT]\n"
                 "                           [--bind ADDRESS] [--export DIR] [--operator-base URL] [--mirror-base URL]\n"
                 "                           [--once]\n");
    return 2;
}

bool ParseInt(const char* text, int min, int max, int* out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || v < min || v > max) return false;
    *out = static_cast<int>(v);
    return true;
}

// The stop signals are taken by sigwait; blocked before any server thread starts so that
// every thread inherits the mask.
sigset_t BlockStopSignals() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return stopSignals;
}

std::vector<UpstreamKind> ParseFollowList(const std::string& list, bool* ok) {
    std::vector<UpstreamKind> kinds;
    std::stringstream in(list);
    *ok = true;
    for (std::string name; std::getline(in, name, ',');) {
        UpstreamKind k;
        if (!ParseUpstreamKind(name, &k)) *ok = false;
        else kinds.push_back(k);
    }
    if (kinds.empty() || kinds.size() > 2 || (kinds.size() == 2 && kinds[0] == kinds[1])) *ok = false;
    return kinds;
}

void Print(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

int Follow(const std::string& data, std::string stores, const std::string& list, const std::string& exportDir,
           const std::string& bind, int port, int threads, int delay, bool once, int last) {
    bool ok = false;
    Follower::Options options;
    options.follow = ParseFollowList(list, &ok);
    if (!ok) return Usage("--follow takes operator, mirror or both (operator,mirror)");
    if (last != 0) return Usage("--last does not go with --follow");
    if (stores.empty()) stores = (std::filesystem::path(data).parent_path() / "stores.csv").string();
    options.draws = data;
    options.stores = stores;
    options.exportDir = exportDir;
    options.log = Print;
    Follower follower(std::move(options));
    std::string error;
    if (!follower.Load(&error)) {
        std::fprintf(stderr, "orvek-update-server: %s\n", error.c_str());
        return 1;
    }
    const sigset_t stopSignals = BlockStopSignals();

    std::unique_ptr<UpdateServer> server;
    if (port >= 0) {
        UpdatePages pages;
        if (!follower.BuildPages(&pages, &error)) {
            std::fprintf(stderr, "orvek-update-server: %s\n", error.c_str());
            return 1;
        }
        server = std::make_unique<UpdateServer>(std::move(pages), Print, threads);
        server->SetAnswerDelay(delay);
        if (!server->Start(bind, port, &error)) {
            std::fprintf(stderr, "orvek-update-server: %s\n", error.c_str());
            return 1;
        }
        Print("orvek-update-server: serving rounds 1 to " + std::to_string(follower.NewestRound()) + " on " +
              server->BaseAddress());
    }
    if (!exportDir.empty()) {
        UpdatePages pages;
        int written = 0;
        if (!follower.BuildPages(&pages, &error) || !ReplaceExportedTree(pages, exportDir, &written, &error)) {
            std::fprintf(stderr, "orvek-update-server: %s\n", error.c_str());
            return 1;
        }
    }
    for (;;) {
        const std::time_t now = std::time(nullptr);
        if (follower.FollowOnce(now) > 0 && server) {
            UpdatePages pages;
            if (follower.BuildPages(&pages, &error)) server->ReplacePages(std::move(pages));
            else Print("orvek-update-server: " + error);
        }
        if (once) break;
        const std::time_t next = Follower::NextRun(std::time(nullptr), follower.NewestFacts());
        timespec wait{std::max<std::time_t>(1, next - std::time(nullptr)), 0};
        if (sigtimedwait(&stopSignals, nullptr, &wait) > 0) break;
    }
    if (server) server->Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data, stores, bind = "127.0.0.1", exportDir;
    std::string follow;
    bool bindGiven = false, once = false;
    int port = -1, last = 0, delay = 0, threads = UpdateServer::kDefaultThreads;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return Usage(nullptr), 0;
        if (a == "--once") {
            once = true;
            continue;
        }
        if (i + 1 >= argc) return Usage(("missing value after " + a).c_str());
        const char* v = argv[++i];
        if (a == "--data") data = v;
        else if (a == "--stores") stores = v;
        else if (a == "--bind") bind = v, bindGiven = true;
        else if (a == "--follow") follow = v;
        else if (a == "--operator-base") SetUpstreamBaseAddress(UpstreamKind::Operator, v);
        else if (a == "--mirror-base") SetUpstreamBaseAddress(UpstreamKind::Mirror, v);
        else if (a == "--export") {
            exportDir = v;
            if (exportDir.empty()) return Usage("--export takes a folder");
        } else if (a == "--port") {
            if (!ParseInt(v, 0, 65535, &port)) return Usage("--port takes 0 to 65535 (0 = any free port)");
        } else if (a == "--threads") {
            if (!ParseInt(v, 1, 4096, &threads)) return Usage("--threads takes 1 to 4096");
        } else if (a == "--delay") {
            if (!ParseInt(v, 0, 600000, &delay)) return Usage("--delay takes 0 to 600000 milliseconds");
        } else if (a == "--last") {
            if (!ParseInt(v, 1, 100000000, &last)) return Usage("--last takes a round number");
        } else {
            return Usage(("unknown option " + a).c_str());
        }
    }
    if (data.empty()) return Usage("--data is required");
    if (!follow.empty()) return Follow(data, stores, follow, exportDir, bind, port, threads, delay, once, last);
    if (once) return Usage("--once goes with --follow");
    if (!exportDir.empty() && (port >= 0 || bindGiven))
        return Usage("--export writes files; it takes no --port or --bind");
    if (exportDir.empty() && port < 0) return Usage("--port is required");

    std::vector<DrawFacts> facts;
    std::string error;
    if (!ReadDrawCsv(data, &facts, &error)) {
        std::fprintf(stderr, "orvek-update-server: %s: %s\n", data.c_str(), error.c_str());
        return 1;
    }
    if (stores.empty()) stores = (std::filesystem::path(data).parent_path() / "stores.csv").string();
    StoreFactsByRound storeFacts;
    if (!ReadStoreCsv(stores, &storeFacts, &error)) {
        std::fprintf(stderr, "orvek-update-server: %s\n", error.c_str());
        return 1;
    }
    UpdatePages pages;
    if (!pages.Load(std::move(facts), std::move(storeFacts), last, &error)) {
        std::fprintf(stderr, "orvek-update-server: %s\n", error.c_str());
        return 1;
    }
    const int newest = pages.NewestRound();
    if (!exportDir.empty()) {
        int written = 0;
        if (!ExportPageTree(pages, exportDir, &written, &error)) {
            std::fprintf(stderr, "orvek-update-server: %s\n", error.c_str());
            return 1;
        }
        std::fprintf(stdout, "orvek-update-server: wrote %d pages of rounds 1 to %d into %s\n", written, newest,
                     exportDir.c_str());
        return 0;
    }
    UpdateServer server(
        std::move(pages),
        [](const std::string& line) {
            std::fprintf(stdout, "%s\n", line.c_str());
            std::fflush(stdout);
        },
        threads);
    server.SetAnswerDelay(delay);
    const sigset_t stopSignals = BlockStopSignals();
    // Bind first so that the announced port is the one in use (--port 0 picks a free one).
    if (!server.Start(bind, port, &error)) {
        std::fprintf(stderr, "orvek-update-server: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stdout, "orvek-update-server: serving rounds 1 to %d on %s\n", newest, server.BaseAddress().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    return 0;
}
