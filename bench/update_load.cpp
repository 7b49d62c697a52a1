// The update server under the Saturday load: CLIENTS clients at once (200 unless
// ORVEK_LOAD_CLIENTS says otherwise), each fetching the pages of an update from the shipped
// history to the newest round over one kept-alive connection, against orvek-update-server
// and against nginx serving the exported tree, in the same run and on loopback only. Every
// answer is checked (status, type, bytes); a run with any wrong, cut or refused answer, or
// one that does not end within its time limit, is reported as an error. Prints answers per
// second and peak resident memory of both servers (min / median / max over the
// repetitions) and the ratio of the medians. For repetitions that alternate between the
// two servers:
//   bench_update_load --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <thread>

#include "PageExport.h"
#include "ServingHarness.h"
#include "UpdatePages.h"
#include "store/StoreCsv.h"

namespace fs = std::filesystem;

namespace {

constexpr int kShippedRounds = 359;
constexpr auto kTimeLimit = std::chrono::seconds(180);
// Our server's memory must not grow with the number of clients or answers.
constexpr long kRssLimitKiB = 256 * 1024;

int Clients() {
    const char* v = std::getenv("ORVEK_LOAD_CLIENTS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 200;
}

std::string DrawCsv() { return std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv"; }

struct Workload {
    UpdatePages pages;
    std::map<std::string, std::string> bodies;
    std::vector<serving::LoadRequest> requests;
};

// What one device fetches for a full update: the check, each round's result and store
// page, the check again.
const Workload& TheWorkload() {
    static const Workload w = [] {
        Workload w;
        std::vector<DrawFacts> facts;
        StoreFactsByRound stores;
        std::string error;
        if (!ReadDrawCsv(DrawCsv(), &facts, &error) ||
            !ReadStoreCsv(std::string(ORVEK_SOURCE_DIR) + "/data/stores.csv", &stores, &error) ||
            !w.pages.Load(std::move(facts), std::move(stores), 0, &error))
            throw std::runtime_error(error);
        std::vector<std::string> targets{"/Orvek/Update/last.htm"};
        for (int r = kShippedRounds + 1; r <= w.pages.NewestRound(); ++r) {
            targets.push_back("/Orvek/Update/" + std::to_string(r) + "/" + std::to_string(r) + ".htm");
            targets.push_back("/Orvek/Update/" + std::to_string(r) + "/" + std::to_string(r) + "s.htm");
        }
        targets.push_back("/Orvek/Update/last.htm");
        for (const std::string& t : targets) {
            std::string body, type;
            if (w.pages.Answer(t, {}, &body, &type) != 200) throw std::runtime_error("no page for " + t);
            w.bodies[t] = body;
        }
        for (const std::string& t : targets) w.requests.push_back({t, &w.bodies.at(t)});
        return w;
    }();
    return w;
}

struct Outcome {
    double answersPerSecond = 0;
    long peakRssKiB = 0;
    bool ok = false;
};
std::map<std::string, std::vector<Outcome>> g_outcomes;  // one per repetition

class Scratch {
public:
    Scratch() {
        std::string t = (fs::temp_directory_path() / "orvek-load-XXXXXX").string();
        if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp failed");
        ::chmod(t.c_str(), 0755);
        path = t;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

void Load(benchmark::State& state, serving::ServerProcess& server, const std::string& name, long rssLimitKiB) {
    const Workload& w = TheWorkload();
    const int clients = Clients();
    Outcome outcome;
    for (auto _ : state) {
        const serving::LoadResult r = serving::RunLoad(server.Port(), clients, w.requests, kTimeLimit);
        state.SetIterationTime(r.seconds);
        outcome.answersPerSecond = r.AnswersPerSecond();
        outcome.peakRssKiB = server.PeakRssKiB();
        state.counters["clients"] = clients;
        state.counters["answers"] = static_cast<double>(r.answers);
        state.counters["answers_per_s"] = r.AnswersPerSecond();
        state.counters["peak_rss_MiB"] = outcome.peakRssKiB / 1024.0;
        state.counters["reconnects"] = static_cast<double>(r.reconnects);
        const std::int64_t expected = static_cast<std::int64_t>(clients) * static_cast<std::int64_t>(w.requests.size());
        if (!r.Clean() || r.answers != expected) {
            char text[512];
            std::snprintf(text, sizeof text,
                          "%lld of %lld answers correct, %lld wrong, %lld cut, %lld connections refused%s; first: %s",
                          static_cast<long long>(r.answers), static_cast<long long>(expected),
                          static_cast<long long>(r.wrong), static_cast<long long>(r.broken),
                          static_cast<long long>(r.refused), r.timedOut ? ", time limit reached" : "",
                          r.firstProblem.c_str());
            state.SkipWithError(text);
            break;
        }
        if (rssLimitKiB > 0 && outcome.peakRssKiB > rssLimitKiB) {
            state.SkipWithError(("peak resident memory " + std::to_string(outcome.peakRssKiB / 1024) +
                                 " MiB above the bound of " + std::to_string(rssLimitKiB / 1024) + " MiB")
                                    .c_str());
            break;
        }
        outcome.ok = true;
    }
    g_outcomes[name].push_back(outcome);
}

void BM_UpdateServer(benchmark::State& state) {
    Scratch scratch;
    serving::ServerProcess server;
    std::string error;
    if (!server.StartUpdateServer(std::string(ORVEK_TOOLS_DIR) + "/orvek-update-server", DrawCsv(), 0, scratch.path,
                                  &error)) {
        state.SkipWithError(error.c_str());
        for (auto _ : state) {
        }
        return;
    }
    Load(state, server, "orvek-update-server", kRssLimitKiB);
}

void BM_Nginx(benchmark::State& state) {
    Scratch scratch;
    int written = 0;
    std::string error;
    serving::ServerProcess server;
    const int workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (!ExportPageTree(TheWorkload().pages, scratch.path + "/pages", &written, &error) ||
        !server.StartNginx(ORVEK_NGINX_SAMPLE_CONF, scratch.path + "/pages", scratch.path, workers, &error)) {
        state.SkipWithError(error.c_str());
        for (auto _ : state) {
        }
        return;
    }
    state.counters["workers"] = workers;
    Load(state, server, "nginx", 0);
}

BENCHMARK(BM_UpdateServer)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nginx)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bool ok = !g_outcomes.empty();
    std::map<std::string, std::pair<double, double>> medians;  // answers/s, peak RSS KiB
    for (const auto& [name, runs] : g_outcomes) {
        std::vector<double> rate, rss;
        bool allOk = true;
        for (const Outcome& o : runs) {
            rate.push_back(o.answersPerSecond);
            rss.push_back(static_cast<double>(o.peakRssKiB));
            allOk = allOk && o.ok;
        }
        std::sort(rate.begin(), rate.end());
        std::sort(rss.begin(), rss.end());
        std::printf(
            "%-20s answers/s %7.0f / %7.0f / %7.0f   peak RSS MiB %6.1f / %6.1f / %6.1f   (min / median / max of %zu) "
            "%s\n",
            name.c_str(), rate.front(), Median(rate), rate.back(), rss.front() / 1024, Median(rss) / 1024,
            rss.back() / 1024, runs.size(), allOk ? "all answers correct" : "FAILED");
        medians[name] = {Median(rate), Median(rss)};
        ok = ok && allOk;
    }
    const auto ours = medians.find("orvek-update-server");
    const auto theirs = medians.find("nginx");
    if (ours != medians.end() && theirs != medians.end() && theirs->second.first > 0 && theirs->second.second > 0)
        std::printf("ratio orvek-update-server / nginx (medians): %.2f answers per second, %.2f peak memory\n",
                    ours->second.first / theirs->second.first, ours->second.second / theirs->second.second);
    return ok ? 0 : 1;
}
