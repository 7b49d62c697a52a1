// The update's fetch of rounds 360 to the newest of data/draws.csv (result and store page of
// every round, parsed, into the temporary info files) from nginx serving the exported page
// tree on loopback (the update server in the same process when there is no nginx: it waits
// a millisecond on a kept-alive connection that has nothing to read yet, which a client
// that does anything between its requests pays for), next to plain libcurl loops of ours
// fetching the same pages into memory:
// - over one connection: the update with one connection against one reused easy handle;
// - over six: the update with six connections against a multi handle with six transfers
//   under way at any time.
// One program, one run; the ratios of the medians are printed at the end (targets: 1.1
// and 1.2).
#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "KRCBL.h"
#include "PageExport.h"
#include "RatioReporter.h"
#include "ServingHarness.h"
#include "UpdateServer.h"
#include "base/Globals.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "update/LottoDataUpdater.h"
#include "update/UpdateSources.h"

namespace {

constexpr int kDeviceRound = 359;  // the shipped history

struct Environment {
    std::string folder, error;
    std::unique_ptr<UpdateServer> server;
    serving::ServerProcess nginx;
    std::string base, served;  // the address of the pages, and who serves them
    int newest = 0;
    std::vector<std::string> urls;  // the pages the update fetches
    Environment() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "orvek-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return;
        folder = tmpl;
        platform::SetHivePath(folder + "/registry.db");
        const std::u16string install = platform::FromNativePath(folder) + u"\\";
        g_appGlobals = AppGlobals{};
        install.copy(g_appGlobals.installPath, std::size(g_appGlobals.installPath) - 1);
        g_logSettings = LogSettings{};  // level 0: no log lines
        std::vector<DrawFacts> facts;
        StoreFactsByRound stores;
        UpdatePages pages;
        if (!ReadDrawCsv(std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv", &facts, &error) ||
            !ReadStoreCsv(std::string(ORVEK_SOURCE_DIR) + "/data/stores.csv", &stores, &error) ||
            !pages.Load(facts, stores, 0, &error))
            return;
        newest = pages.NewestRound();
        int written = 0;
        std::string nginxError;
        if (!serving::FindNginx().empty() && ExportPageTree(pages, folder + "/pages", &written, &nginxError) &&
            nginx.StartNginx(ORVEK_NGINX_SAMPLE_CONF, folder + "/pages", folder, 1, &nginxError)) {
            base = nginx.BaseAddress();
            served = "nginx";
        } else {
            server = std::make_unique<UpdateServer>(std::move(pages));
            if (!server->Start("127.0.0.1", 0, &error)) return;
            base = server->BaseAddress();
            served = "the update server in this process (" + nginxError + ")";
        }
        setenv("ORVEK_UPDATE_SERVER", base.c_str(), 1);
        KB_SetRegDW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrun\\Orvek\\Update", u"UpdateServer", 1);
        for (int r = kDeviceRound + 1; r <= newest; ++r) {
            urls.push_back(platform::ToUtf8(BuildResultPageUrl(r, UpdateSourceUpdateServer)));
            if (r >= 262) urls.push_back(platform::ToUtf8(BuildStorePageUrl(r, UpdateSourceUpdateServer)));
        }
    }
    ~Environment() {
        if (server) server->Stop();
        nginx.Stop();
        platform::SetHivePath("");
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    bool Ready() const { return !base.empty() && !urls.empty(); }
};

Environment& Env() {
    static Environment env;
    return env;
}

void Update(benchmark::State& state, int connections) {
    if (!Env().Ready()) {
        state.SkipWithError(("no update server: " + Env().error).c_str());
        return;
    }
    const UpdateSourceChoice source = StoredSourceChoice();
    for (auto _ : state) {
        // An update starts without fetched rounds: those of the run before are thrown away
        // outside the timing.
        state.PauseTiming();
        CLottoDataUpdater(source).DeleteTempInfoFiles();
        state.ResumeTiming();
        UpdateFetchJob fetch(source, kDeviceRound, Env().newest, connections);
        if (fetch.Run() != JobEnd::Done) {
            state.SkipWithError("the update did not finish");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["pages"] = static_cast<double>(Env().urls.size());
}

std::size_t IntoString(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

CURL* NewHandle(std::string* body) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &IntoString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, body);
    return curl;
}

void BM_UpdateOneConnection(benchmark::State& state) { Update(state, 1); }
void BM_UpdateSixConnections(benchmark::State& state) { Update(state, 6); }

void BM_CurlLoopOneConnection(benchmark::State& state) {
    if (!Env().Ready()) {
        state.SkipWithError("no update server");
        return;
    }
    std::string body;
    CURL* curl = NewHandle(&body);
    for (auto _ : state) {
        for (const std::string& url : Env().urls) {
            body.clear();
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            if (curl_easy_perform(curl) != CURLE_OK || body.empty()) {
                state.SkipWithError("a page did not arrive");
                break;
            }
        }
    }
    curl_easy_cleanup(curl);
    state.SetItemsProcessed(state.iterations());
}

void BM_CurlMultiSix(benchmark::State& state) {
    if (!Env().Ready()) {
        state.SkipWithError("no update server");
        return;
    }
    constexpr int kTransfers = 6;
    CURLM* multi = curl_multi_init();
    std::string bodies[kTransfers];
    CURL* handles[kTransfers];
    for (int i = 0; i < kTransfers; ++i) handles[i] = NewHandle(&bodies[i]);
    const std::vector<std::string>& urls = Env().urls;
    for (auto _ : state) {
        std::size_t next = 0, done = 0;
        auto start = [&](int i) {
            bodies[i].clear();
            curl_easy_setopt(handles[i], CURLOPT_URL, urls[next++].c_str());
            curl_multi_add_handle(multi, handles[i]);
        };
        for (int i = 0; i < kTransfers && next < urls.size(); ++i) start(i);
        int running = 1;
        while (done < urls.size()) {
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                int i = 0;
                while (handles[i] != m->easy_handle) ++i;
                curl_multi_remove_handle(multi, handles[i]);
                ++done;
                if (next < urls.size()) start(i);
            }
            if (done < urls.size()) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
    for (CURL* h : handles) curl_easy_cleanup(h);
    curl_multi_cleanup(multi);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_UpdateOneConnection)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    WithRange(b);
});
BENCHMARK(BM_CurlLoopOneConnection)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    WithRange(b);
});
BENCHMARK(BM_UpdateSixConnections)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    WithRange(b);
});
BENCHMARK(BM_CurlMultiSix)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    WithRange(b);
});

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const int rc = RunWithRatios(argc, argv, 9, [](RatioReporter& r) {
        std::printf("pages: %zu (rounds %d to %d), served by %s\n", Env().urls.size(), kDeviceRound + 1,
                    Env().newest, Env().served.c_str());
        PrintTimeRatio(r, "update over one connection / libcurl loop", "BM_UpdateOneConnection",
                       "BM_CurlLoopOneConnection", 1.1);
        PrintTimeRatio(r, "update over six connections / libcurl multi with six", "BM_UpdateSixConnections",
                       "BM_CurlMultiSix", 1.2);
    });
    curl_global_cleanup();
    return rc;
}
