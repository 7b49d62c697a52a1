// orvek-update-server --data data/draws.csv [--stores data/stores.csv] --port P [--bind 127.0.0.1]
//                     [--last N] [--delay MS] [--threads N]
// orvek-update-server --data data/draws.csv [--stores data/stores.csv] --export DIR [--last N]
// Serves the update pages of every round in data/draws.csv (or up to round N), with the
// first-prize stores of stores.csv (by default the one beside the draws), and prints each
// request line; or writes the same pages into DIR for a web server to serve.
#include <pthread.h>
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "PageExport.h"
#include "UpdateServer.h"

namespace {

int Usage(const char* message) {
    if (message) std::fprintf(stderr, "orvek-update-server: %s\n", message);
    std::fprintf(stderr,
                 "usage: orvek-update-server --data FILE.csv [--stores FILE.csv] --port PORT [--bind ADDRESS] [--last "
                 "ROUND] [--delay MS]\n"
                 "                           [--threads N]\n"
                 "       orvek-update-server --data FILE.csv [--stores FILE.csv] --export DIR [--last ROUND]\n");
    return 2;
}

bool ParseInt(const char* text, int min, int max, int* out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || v < min || v > max) return false;
    *out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data, stores, bind = "127.0.0.1", exportDir;
    bool bindGiven = false;
    int port = -1, last = 0, delay = 0, threads = UpdateServer::kDefaultThreads;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return Usage(nullptr), 0;
        if (i + 1 >= argc) return Usage(("missing value after " + a).c_str());
        const char* v = argv[++i];
        if (a == "--data") data = v;
        else if (a == "--stores") stores = v;
        else if (a == "--bind") bind = v, bindGiven = true;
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
    // The stop signals are taken by sigwait below; blocked before any server thread
    // starts so that every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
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
