// A weekly update of one round after its fetch (file update, settings, usage notice, the
// winning check of the new week), on a history of the 1238 public rounds and on a made-up
// history of 20000 rounds (the public draws over and over). Fetching the one round costs
// the same on both and is left out. The ratio of the medians is printed at the end
// (target: 1.5).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "KRCBL.h"
#include "RatioReporter.h"
#include "base/Globals.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "store/HistoryWriter.h"
#include "update/UpdateSequence.h"

namespace {

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// An install folder whose history holds `rounds` rounds, with round rounds + 1 fetched.
struct Install {
    std::string folder, data, error;
    int rounds = 0;
    std::uint64_t sizes[3] = {};
    HistoryFileBytes added;
    explicit Install(int n) : rounds(n) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "orvek-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return;
        folder = tmpl;
        data = folder + "/Data/System";
        std::vector<DrawFacts> shipped;
        if (!ReadDrawCsv(std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv", &shipped, &error)) return;
        std::vector<DrawFacts> facts;
        for (int i = 0; i <= n; ++i) {
            facts.push_back(shipped[static_cast<std::size_t>(i) % shipped.size()]);
            facts.back().round = i + 1;
        }
        HistoryFileBytes old;
        if (!BuildHistoryFiles(facts, 1, n, &old, &error) || !BuildHistoryFiles(facts, n + 1, n + 1, &added, &error))
            return;
        std::filesystem::create_directories(data);
        WriteBytes(data + "/stcs.lif", old.statistics);
        WriteBytes(data + "/info.lif", old.info);
        WriteBytes(data + "/infod.lif", old.detail);
        sizes[0] = old.statistics.size();
        sizes[1] = old.info.size();
        sizes[2] = old.detail.size();
    }
    ~Install() {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    // The state after the fetch: the old history, the fetched round, the old round settings.
    bool Prepare() {
        platform::SetHivePath(folder + "/registry.db");
        const std::u16string install = platform::FromNativePath(folder) + u"\\";
        g_appGlobals = AppGlobals{};
        install.copy(g_appGlobals.installPath, std::size(g_appGlobals.installPath) - 1);
        g_logSettings = LogSettings{};
        const char* names[3] = {"/stcs.lif", "/info.lif", "/infod.lif"};
        for (int i = 0; i < 3; ++i) {
            const int fd = ::open((data + names[i]).c_str(), O_WRONLY | O_CLOEXEC);
            const bool cut = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(sizes[i])) == 0 && ::fsync(fd) == 0;
            if (fd >= 0) ::close(fd);
            if (!cut) return false;
        }
        return WriteBytes(data + "/stcs.tmp", added.statistics) && WriteBytes(data + "/info.tmp", added.info) &&
               WriteBytes(data + "/infod.tmp", added.detail) &&
               KB_SetRegDW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo", u"CurRound",
                           static_cast<DWORD>(rounds));
    }
};

void WeeklyUpdate(benchmark::State& state, int rounds) {
    Install install(rounds);
    if (!install.error.empty() || install.folder.empty()) {
        state.SkipWithError(("no history: " + install.error).c_str());
        return;
    }
    // The usage notice goes nowhere: a port nothing listens on answers at once.
    setenv("ORVEK_UPDATE_SERVER", "http://127.0.0.1:9", 1);
    // The round is fetched already (Prepare): the front end's fetch only says so.
    struct Prefetched : UpdateFrontEnd {
        JobEnd RunFetch(UpdateFetchJob&) override { return JobEnd::Done; }
    } prefetched;
    const UpdateCheck check{CheckNewRounds, rounds + 1, rounds};
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = install.Prepare();
        state.ResumeTiming();
        if (!ready) {
            state.SkipWithError("the install could not be prepared");
            return;
        }
        if (RunUpdate(UpdateSourceChoice{}, prefetched, &check) != UpdateOutcome::Completed) {
            state.SkipWithError("the update did not complete");
            return;
        }
    }
    platform::SetHivePath("");
    state.SetItemsProcessed(state.iterations());
    state.counters["rounds"] = rounds;
}

void BM_WeeklyUpdate1238(benchmark::State& state) { WeeklyUpdate(state, 1238); }
void BM_WeeklyUpdate20000(benchmark::State& state) { WeeklyUpdate(state, 20000); }

BENCHMARK(BM_WeeklyUpdate1238)->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    WithRange(b);
});
BENCHMARK(BM_WeeklyUpdate20000)->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
    WithRange(b);
});

}  // namespace

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv, 7, [](RatioReporter& r) {
        PrintTimeRatio(r, "weekly update at 20000 rounds / at 1238 rounds", "BM_WeeklyUpdate20000",
                       "BM_WeeklyUpdate1238", 1.5);
    });
}
