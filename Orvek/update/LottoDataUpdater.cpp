#include "update/LottoDataUpdater.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "base/CurrentRound.h"
#include "base/Globals.h"
#include "base/Settings.h"
#include "base/TextKit.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Http.h"
#include "platform/InstallLock.h"
#include "store/FixedRecordFile.h"
#include "store/SavedSetsChange.h"
#include "update/DrawCheck.h"
#include "update/HistoryCommit.h"
#include "update/PageParser.h"
#include "update/RoundSettings.h"
#include "update/UpdateSources.h"

namespace {

std::u16string Path(DataPathKind kind) {
    std::u16string p;
    GetDataFilePath(kind, &p);
    return p;
}

std::u16string Format(const char* format, int a, int b = 0) { return FormatText(format, a, b); }

bool FolderHasFiles(const std::u16string& folder) {
    platform::FindData data;
    const std::u16string pattern = folder + u"\\*";
    HANDLE h = platform::FindFirstFile(pattern.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE || h == nullptr) return false;
    bool any = false;
    do {
        if (data.name != u"." && data.name != u"..") any = true;
    } while (!any && platform::FindNextFile(h, &data));
    platform::FindClose(h);
    return any;
}

}  // namespace

UpdateOptions ReadUpdateOptions() {
    UpdateOptions options;
    std::memset(&options, 0, sizeof options);
    ORVEK_LOG(LOG_PROGRESS, u"업데이트 옵션취득 처리를 개시합니다.\n");
    const char16_t* failed = nullptr;
    DWORD value = 0;
    if (KB_GetRegDW(HKEY_LOCAL_MACHINE, setting::kUpdateServer.key, setting::kUpdateServer.name, &value)) {
        options.serverIndex = value;
        if (KB_GetRegDW(HKEY_LOCAL_MACHINE, setting::kUpdateMethod.key, setting::kUpdateMethod.name, &value)) {
            options.method = value;
            std::u16string text;
            if (TryReadRegText(setting::kNextUpdateDate, &text)) SetFixedText(options.nextUpdateDate, text);
            else failed = setting::kNextUpdateDate.name;
        } else {
            failed = setting::kUpdateMethod.name;
        }
    } else {
        failed = setting::kUpdateServer.name;
    }
    if (failed) {
        ORVEK_LOG(LOG_ERROR, u"레지스트리 값을 가져오는 중 에러가 발생했습니다.[취득항목:%s]\n", failed);
        ORVEK_LOG(LOG_ERROR, u"업데이트 옵션설정 처리가 비정상적으로 종료되었습니다.\n");
    } else {
        ORVEK_LOG(LOG_PROGRESS, u"업데이트 옵션취득 처리가 정상적으로 종료되었습니다.\n");
    }
    return options;
}

UpdateSourceChoice StoredSourceChoice() {
    return UpdateSourceChoice{static_cast<int>(ReadUpdateOptions().serverIndex)};
}

// Removes the page files of the connections too, so it may run only while no connection is
// downloading.
bool CLottoDataUpdater::EmptyTempFolder() {
    ORVEK_LOG(LOG_PROGRESS, u"임시파일 삭제처리를 시작합니다.\n");
    std::u16string folder;
    GetTempFilePath(TempPathFolder, &folder);
    // The deletion reports 0 when nothing matched; an empty folder is what we want, so
    // success is judged by what is left.
    if (!KB_DeleteFilesInDirectory(folder.c_str(), u"*.*") && FolderHasFiles(folder)) {
        ORVEK_LOG(LOG_ERROR, u"임시폴더삭제에 실패했습니다.[폴더경로:%s]\n", folder.c_str());
        return false;
    }
    ORVEK_LOG(LOG_PROGRESS, u"임시파일 삭제처리가 정상적으로 종료되었습니다.\n");
    return true;
}

bool CLottoDataUpdater::EnsureDataFolder() {
    const std::u16string folder = Path(DataPathFolder);
    if (KB_IsDirExist(folder.c_str())) return true;
    if (KB_CreateDirectory(folder.c_str())) return true;
    ORVEK_LOG(LOG_ERROR, u"Orvek정보 보존폴더 작성에 실패했습니다.[폴더경로:%s]\n", folder.c_str());
    return false;
}

// Files left from an earlier run have to go before new rounds are fetched: AppendToTempFile adds
// to what is there, so old records would be committed along with the new ones. A file that does
// not exist is no failure.
bool CLottoDataUpdater::DeleteTempInfoFiles() {
    CloseTempInfoFiles();
    for (DataPathKind kind : {DataPathStatisticsTemp, DataPathInfoTemp, DataPathDetailTemp}) {
        const std::u16string path = Path(kind);
        if (!KB_IsFileExist(path.c_str())) continue;
        if (!KB_DeleteFile(path.c_str(), 1)) {
            ORVEK_LOG(LOG_ERROR, u"Orvek임시정보파일 삭제에 실패했습니다.[파일경로:%s]\n", path.c_str());
            return false;
        }
    }
    return true;
}

void CLottoDataUpdater::CloseTempInfoFiles() {
    for (auto& file : tempFiles_)
        if (file) {
            file->Close();
            file.reset();
        }
}

// Opens the file when its first record arrives and keeps it open in its slot for the following
// rounds, until CloseTempInfoFiles or a failed write. A kind other than the statistics and info
// ones lands in slot 2, so only the three temporary kinds may be passed.
bool CLottoDataUpdater::AppendToTempFile(DataPathKind kind, const void* data, LONG length) {
    const int slot = kind == DataPathStatisticsTemp ? 0 : kind == DataPathInfoTemp ? 1 : 2;
    std::unique_ptr<CFixedRecordFile>& file = tempFiles_[slot];
    if (!file) {
        const std::u16string path = Path(kind);
        auto opened = std::make_unique<CFixedRecordFile>(path, KB_GetFileSize(path.c_str()));
        if (!opened->Open()) {
            ORVEK_LOG(LOG_ERROR, u"Orvek정보파일 열기에 실패했습니다.[파일경로:%s]\n", path.c_str());
            return false;
        }
        file = std::move(opened);
    }
    if (!file->AppendData(data, length)) {
        const std::u16string path = file->GetFilePath();
        // Opened afresh next time, as before.
        file->Close();
        file.reset();
        ORVEK_LOG(LOG_ERROR, u"Orvek정보파일 쓰기에 실패했습니다.[파일경로:%s]\n", path.c_str());
        return false;
    }
    return true;
}

DownloadResult CLottoDataUpdater::ResultSetup(int round, DrawRecord* record, int connection, PagesAhead* ahead) const {
    std::memset(record, 0, sizeof *record);
    ORVEK_LOG(LOG_PROGRESS, u"Lotto정보 설정처리를 시작합니다.\n");
    if (direct_) {
        const DownloadResult r = round == 0 ? direct_->Newest(&record->round) : direct_->Round(round, record);
        if (r != DownloadOk) {
            ORVEK_LOG(LOG_ERROR, u"Orvek데이터 다운로드가 비정상적으로 종료되었습니다.\n");
            return r;
        }
        ORVEK_LOG(LOG_PROGRESS, u"Lotto정보 설정처리가 정상적으로 종료되었습니다.\n");
        return DownloadOk;
    }
    // The page goes to its file as before; the text is made from the same bytes in memory.
    std::string body;
    const DownloadResult r = DownloadResultPage(round, source_.server, &body, connection, ahead);
    if (r != DownloadOk) {
        ORVEK_LOG(LOG_ERROR, u"Orvek데이터 다운로드가 비정상적으로 종료되었습니다.\n");
        return r;
    }
    std::u16string text;
    if (!ConvertPageBytes(body, &text)) {
        const std::u16string path = PageFilePath(false, connection);
        ORVEK_LOG(LOG_ERROR, u"Orvek임시데이터 변환처리에 실패했습니다.[파일경로:%s]\n", path.c_str());
        return DownloadConvertFailed;
    }
    // A page of another round than the one asked for (a stale or wrong page) is no result
    // of this round; the newest-result page (round 0) names its own round.
    if (!ParseResultPage(text, record) || (round != 0 && record->round != round)) {
        ORVEK_LOG(LOG_ERROR, u"Orvek임시데이터 분석처리에 실패했습니다.\n");
        return DownloadParseFailed;
    }
    // Numbers a hostile or broken server made up never reach the history.
    const std::u16string source = source_.server == UpdateSourceUpdateServer ? u"제2서버" : u"제1서버";
    if (const auto refusal = CheckPageRecord(*record, round, source, nullptr)) {
        ORVEK_LOG(LOG_ERROR, u"%s\n", refusal->c_str());
        ORVEK_LOG(LOG_ERROR, u"Orvek임시데이터 분석처리에 실패했습니다.\n");
        return DownloadParseFailed;
    }
    ORVEK_LOG(LOG_PROGRESS, u"Lotto정보 설정처리가 정상적으로 종료되었습니다.\n");
    return DownloadOk;
}

DownloadResult CLottoDataUpdater::StoreSetup(int round, int storeCount, DrawDetailRecord* record, int connection,
                                             PagesAhead* ahead) const {
    std::memset(record, 0, sizeof *record);
    ORVEK_LOG(LOG_PROGRESS, u"Lotto판매정보 설정처리를 시작합니다.\n");
    if (direct_) {
        const DownloadResult r = direct_->Stores(round, record);
        if (r != DownloadOk) {
            ORVEK_LOG(LOG_ERROR, u"Orvek데이터 다운로드가 비정상적으로 종료되었습니다.\n");
            return r;
        }
        ORVEK_LOG(LOG_PROGRESS, u"Lotto판매정보 설정처리가 정상적으로 종료되었습니다.\n");
        return DownloadOk;
    }
    std::string body;
    const DownloadResult r = DownloadStorePage(round, source_.server, &body, connection, ahead);
    if (r != DownloadOk) {
        ORVEK_LOG(LOG_ERROR, u"Orvek데이터 다운로드가 비정상적으로 종료되었습니다.\n");
        return r;
    }
    std::u16string text;
    if (!ConvertPageBytes(body, &text)) {
        const std::u16string path = PageFilePath(true, connection);
        ORVEK_LOG(LOG_ERROR, u"Orvek임시데이터 변환처리에 실패했습니다.[파일경로:%s]\n", path.c_str());
        return DownloadConvertFailed;
    }
    if (!ParseStorePage(text, storeCount, record)) {
        ORVEK_LOG(LOG_ERROR, u"Orvek임시데이터 분석처리에 실패했습니다.\n");
        return DownloadParseFailed;
    }
    ORVEK_LOG(LOG_PROGRESS, u"Lotto판매정보 설정처리가 정상적으로 종료되었습니다.\n");
    return DownloadOk;
}

DownloadResult CLottoDataUpdater::GetNewestRound(int* newest) {
    ORVEK_LOG(LOG_PROGRESS, u"현재의 최종회차 확인을 시작합니다.\n");
    DrawRecord record;
    // Round 0 asks for the newest-result page. The folder is emptied whether or not that page
    // could be used.
    const DownloadResult r = ResultSetup(0, &record);
    EmptyTempFolder();
    if (r != DownloadOk) {
        *newest = 0;
        ORVEK_LOG(LOG_ERROR, u"Lotto정보 설정처리가 비정상적으로 종료되었습니다.\n");
        return r;
    }
    *newest = record.round;
    ORVEK_LOG(LOG_PROGRESS, u"현재의 최종회차 확인이 정상적으로 종료되었습니다.[%d회]\n", *newest);
    return DownloadOk;
}

CheckResult CLottoDataUpdater::CheckUpdate(int* newest, int* device) {
    *newest = 0;
    *device = 0;
    // An update interrupted earlier is finished (or discarded) before "CurRound" is read;
    // while another writer is at work it is that writer's to finish.
    if (platform::InstallLock lock(0); lock) RecoverInterruptedUpdate();
    ORVEK_LOG(LOG_PROGRESS, u"업데이트항목 확인 처리를 시작합니다.\n");
    const DownloadResult r = GetNewestRound(newest);
    if (r == DownloadNoConnection) return CheckNoConnection;
    if (r != DownloadOk) return CheckFailed;
    if (!ReadCurrentRound(device)) return CheckFailed;
    if (*newest == *device) return CheckUpToDate;
    if (*newest > *device) return CheckNewRounds;
    ORVEK_LOG(LOG_PROGRESS, u"업데이트항목 확인 처리가 정상적으로 종료되었습니다.\n");
    return CheckFailed;
}

bool CLottoDataUpdater::FileUpdate() {
    CloseTempInfoFiles();  // the commit moves them
    ORVEK_LOG(LOG_PROGRESS, u"파일업데이트 처리를 시작합니다.\n");
    // One writer at a time; the new rounds are owed their winning check from before the
    // commit until the check has written its days, whatever ends the process in between.
    platform::InstallLock lock;
    if (!lock) {
        ORVEK_LOG(LOG_ERROR, u"다른 작업이 진행중입니다.[%s]\n", platform::FromUtf8(lock.Holder()).c_str());
        return false;
    }
    int device = 0;
    if (ReadCurrentRound(&device) && !MarkRoundsToCheck(device + 1)) return false;
    const bool committed = CommitHistoryUpdate();
    ReleaseFetchLock();
    if (!committed) return false;
    ORVEK_LOG(LOG_PROGRESS, u"파일업데이트 처리가 정상적으로 종료되었습니다.\n");
    return true;
}

// Takes the settings from the record in the history, whereas the commit takes them from its
// journal; the round must therefore already be in the history file.
bool CLottoDataUpdater::SettingsUpdate(int round) {
    ORVEK_LOG(LOG_PROGRESS, u"레지스트리업데이트 처리를 시작합니다.\n");
    DrawRecord record;
    if (!ReadDrawRecord(round, &record) || !WriteRoundSettings(record)) return false;
    ORVEK_LOG(LOG_PROGRESS, u"레지스트리업데이트 처리가 정상적으로 종료되었습니다.\n");
    return true;
}

bool CLottoDataUpdater::FetchRound(int round, int connection, FetchedRound* out, PagesAhead* ahead) const {
    ORVEK_LOG(LOG_PROGRESS, u"업데이트 처리를 시작합니다.\n");
    out->hasDetail = false;
    if (ResultSetup(round, &out->record, connection, ahead) != DownloadOk) {
        ORVEK_LOG(LOG_ERROR, u"Orvek데이터 다운로드가 비정상적으로 종료되었습니다.\n");
        return false;
    }
    if (round >= FirstDetailRound) {
        const int storeCount = PageTextToInt(FixedText(out->record.tiers[0].winners));
        if (StoreSetup(round, storeCount, &out->detail, connection, ahead) != DownloadOk) {
            ORVEK_LOG(LOG_ERROR, u"Orvek데이터 다운로드가 비정상적으로 종료되었습니다.\n");
            return false;
        }
        out->hasDetail = true;
    }
    ORVEK_LOG(LOG_PROGRESS, u"업데이트 처리가 정상적으로 종료되었습니다.\n");
    return true;
}

// Has to be called in ascending round order, because the commit takes the last info record as the
// newest round. Each write is tried only if the one before succeeded.
bool CLottoDataUpdater::AppendRound(const FetchedRound& fetched) {
    std::uint8_t bytes[kDrawDetailRecordSize];
    ORVEK_LOG(LOG_PROGRESS, u"Orvek임시정보파일 작성을 시작합니다.\n");
    SerializeStatisticsInfo(fetched.record.numbers, bytes);
    bool ok = AppendToTempFile(DataPathStatisticsTemp, bytes, kStatisticsInfoSize);
    if (ok) {
        SerializeDrawRecord(fetched.record, bytes);
        ok = AppendToTempFile(DataPathInfoTemp, bytes, kDrawRecordSize);
    }
    if (ok && fetched.hasDetail) {
        SerializeDrawDetailRecord(fetched.detail, bytes);
        ok = AppendToTempFile(DataPathDetailTemp, bytes, kDrawDetailRecordSize);
    }
    if (!ok) {
        ORVEK_LOG(LOG_ERROR, u"Orvek임시정보파일 작성에 실패했습니다.\n");
        return false;
    }
    ORVEK_LOG(LOG_PROGRESS, u"Orvek임시정보파일 작성이 정상적으로 종료되었습니다.\n");
    return true;
}

// The whole value has to be a decimal number from 1 to 8. Other values are not clamped but give
// the default: "4" gives 4, while "4x", "0" and "9" give 6.
int UpdateConnectionCount() {
    if (const char* v = std::getenv("ORVEK_UPDATE_CONNECTIONS"); v && *v) {
        char* end = nullptr;
        const long n = std::strtol(v, &end, 10);
        if (end != v && *end == '\0' && n >= 1 && n <= 8) return static_cast<int>(n);
    }
    return 6;
}

namespace {

// The threads of a fetch over several connections: each keeps a few of the connections and
// its own page files, and takes the next rounds nobody has taken yet, as long as they are at
// most `window` rounds ahead of the one the worker is at.
class RoundFetcher {
public:
    RoundFetcher(const CLottoDataUpdater& updater, int first, int last, int connections, const Job& stop)
        : updater_(updater), next_(first), last_(last), window_(4 * connections), stop_(stop), current_(first) {
        // A few connections per thread: each thread parses while its transfers go on, and
        // fewer threads wake up fewer times per page than one per connection would.
        const int threads = (connections + kConnectionsPerThread - 1) / kConnectionsPerThread;
        for (int k = 0; k < threads; ++k) {
            const int mine = connections / threads + (k < connections % threads ? 1 : 0);
            threads_.emplace_back([this, k, mine] { Connection(k, mine); });
        }
    }
    ~RoundFetcher() { Shutdown(); }

    // Waits for `round` (the worker's current one); false when fetching it failed.
    bool Take(int round, CLottoDataUpdater::FetchedRound* out) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (current_ != round) {
            current_ = round;
            work_.notify_all();
        }
        ready_.wait(lock, [&] { return done_.count(round) != 0; });
        Slot slot = std::move(done_[round]);
        done_.erase(round);
        if (slot.ok) *out = slot.fetched;
        return slot.ok;
    }

    // The connections finish the page under way and end.
    void Shutdown() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        work_.notify_all();
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
    }

private:
    static constexpr int kConnectionsPerThread = 3;

    struct Slot {
        bool ok = false;
        CLottoDataUpdater::FetchedRound fetched;
    };

    // The next round nobody has taken; 0 when there is none to fetch. Without `wait`, only one
    // that may be fetched right now: the round after the one under way is asked for ahead
    // only when the window has room, since the worker may be waiting for the one under way.
    int Claim(bool wait) {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto ended = [&] { return quit_ || next_ > last_ || next_ > failedAt_; };
        // Nothing past a failed round is of use, nor past the round under way once a stop is
        // asked for (that one is still needed).
        const auto room = [&] {
            return next_ < current_ + window_ && (!stop_.StopRequested() || (wait && next_ <= current_));
        };
        if (wait) work_.wait(lock, [&] { return ended() || room(); });
        if (ended() || !room()) return 0;
        return next_++;
    }

    void Connection(int k, int connections) {
        // A stop (or the fetch's end) abandons the page this thread is waiting for.
        platform::HttpStopScope stop([this] { return stop_.StopRequested(); });
        // The thread's pages are asked for ahead, over its connections: the next rounds' are
        // on their way while this one's are parsed and stored.
        std::unique_ptr<PagesAhead> ahead;
        if (updater_.Source().server != UpdateSourceDirect)
            ahead = std::make_unique<PagesAhead>(updater_.Source().server, connections);
        std::deque<int> rounds;
        for (;;) {
            if (rounds.empty()) {
                const int round = Claim(true);
                if (round == 0) return;
                rounds.push_back(round);
            }
            // Each connection one round ahead of the one under way, as the window allows.
            while (rounds.size() < static_cast<std::size_t>(connections) + 1) {
                const int following = Claim(false);
                if (following == 0) break;
                rounds.push_back(following);
            }
            if (ahead)
                for (int r : rounds) ahead->Add(r);
            const int round = rounds.front();
            rounds.pop_front();
            {
                // Rounds taken ahead are of no use past a failed one, or once the fetch ends.
                std::lock_guard<std::mutex> lock(mutex_);
                if (quit_ || round > failedAt_) {
                    rounds.clear();
                    continue;
                }
            }
            Slot slot;
            slot.ok = updater_.FetchRound(round, k, &slot.fetched, ahead.get());
            const bool ok = slot.ok;
            bool wanted = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (!slot.ok && round < failedAt_) failedAt_ = round;
                wanted = round == current_;
                done_[round] = std::move(slot);
            }
            // Only the worker waits for a finished round, and only for the one it is at; the
            // other threads wait for the worker to move on.
            if (wanted) ready_.notify_one();
            if (!ok) work_.notify_all();  // nothing past it is fetched any more
        }
    }

    const CLottoDataUpdater& updater_;
    std::mutex mutex_;
    std::condition_variable work_;   // the connections: the worker moved on, or the end
    std::condition_variable ready_;  // the worker: a round it waits for arrived
    int next_;
    const int last_;
    const int window_;
    const Job& stop_;
    int current_;
    int failedAt_ = 1 << 30;
    bool quit_ = false;
    std::map<int, Slot> done_;
    std::vector<std::thread> threads_;
};

}  // namespace

// The rounds first + 1 to last, one by one in order, with the notices of each round around
// `doRound` (which fetches and appends it); a stop is honoured before each round and
// abandons the round under way.
template <typename DoRound>
JobEnd UpdateFetchJob::RunRounds(DoRound doRound) {
    for (int round = first_ + 1; round <= last_; ++round) {
        if (StopRequested()) return JobEnd::Stopped;
        Step();
        Text(0, Format("제 %03d 회차의 정보를 업데이트 중...", round));
        Step();
        const bool fetched = doRound(round);
        // A stop ends the transfer under way (the round then fails) and abandons the round
        // even when its pages had already come: a stopped fetch keeps nothing anyway.
        if (StopRequested()) return JobEnd::Stopped;
        if (!fetched) return JobEnd::Failed;
        Step();
    }
    return JobEnd::Done;
}

namespace {

std::mutex g_fetchMutex;
int g_fetchFd = -1;
bool g_fetchHeld = false;

}  // namespace

bool HoldFetchLock() {
    std::lock_guard<std::mutex> lock(g_fetchMutex);
    if (g_fetchHeld) return true;
    // Byte 1 of the install's lock file, as a lock of its own: the writers' lock (flock on
    // the whole file) is another kind and does not meet it.
    const std::string path = platform::InstallLockPath();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return g_fetchHeld = true;  // a folder that takes no file: the fetch fails on its own
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 1;
    range.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
        ::close(fd);
        ORVEK_LOG(LOG_ERROR, u"다른 작업이 진행중입니다.[%s]\n", platform::FromNativePath(path).c_str());
        return false;
    }
    g_fetchFd = fd;
    return g_fetchHeld = true;
}

bool HoldsFetchLock() {
    std::lock_guard<std::mutex> lock(g_fetchMutex);
    return g_fetchHeld;
}

void ReleaseFetchLock() {
    std::lock_guard<std::mutex> lock(g_fetchMutex);
    if (g_fetchFd >= 0) ::close(g_fetchFd);
    g_fetchFd = -1;
    g_fetchHeld = false;
}

void UpdateFetchJob::Prepare() { g_appGlobals.updateState = UpdateRunning; }

JobEnd UpdateFetchJob::Work() {
    platform::HttpStopScope stop([this] { return StopRequested(); });
    CLottoDataUpdater& updater = updater_;
    JobEnd end = JobEnd::Failed;
    if (updater.EnsureDataFolder() && HoldFetchLock() && updater.DeleteTempInfoFiles()) {
        const int connections = std::max(1, std::min(connections_, std::min(8, last_ - first_)));
        if (connections == 1) {
            // The pages are asked for ahead, so that the next one is on its way while this
            // one is parsed and stored; the results services are read one request at a time.
            std::unique_ptr<PagesAhead> ahead;
            if (updater.Source().server != UpdateSourceDirect) {
                ahead = std::make_unique<PagesAhead>(updater.Source().server, 1);
                for (int round = first_ + 1; round <= last_; ++round) ahead->Add(round);
            }
            end = RunRounds([&](int round) {
                CLottoDataUpdater::FetchedRound fetched;
                return updater.FetchRound(round, 0, &fetched, ahead.get()) && updater.AppendRound(fetched);
            });
        } else {
            // Pages left by a process killed earlier must not be read as this fetch's.
            updater.EmptyTempFolder();
            RoundFetcher fetcher(updater, first_ + 1, last_, connections, *this);
            end = RunRounds([&](int round) {
                CLottoDataUpdater::FetchedRound fetched;
                return fetcher.Take(round, &fetched) && updater.AppendRound(fetched);
            });
            fetcher.Shutdown();
        }
        // The page files are written over round after round; once every connection has
        // ended the folder is emptied, so nothing is left in it afterwards.
        updater.EmptyTempFolder();
    }
    // The commit opens the temporary info files afresh.
    updater.CloseTempInfoFiles();
    return end;
}

void UpdateFetchJob::AfterEnd(JobEnd end) {
    // The rounds of a failed or stopped fetch are thrown away; a fetch that another update
    // kept out leaves that update's files alone.
    if (end != JobEnd::Done) {
        if (HoldsFetchLock()) updater_.DeleteTempInfoFiles();
        ReleaseFetchLock();
    }
    g_appGlobals.updateState = end == JobEnd::Done || end == JobEnd::Stopped ? UpdateIdle : UpdateAbnormal;
}

void UpdateFetchJob::LogEnd(JobEnd end) {
    switch (end) {
    case JobEnd::Done: ORVEK_LOG(LOG_PROGRESS, u"업데이트가 정상 종료되었습니다.\n"); break;
    case JobEnd::Stopped: ORVEK_LOG(LOG_PROGRESS, u"사용자에 의해 업데이트가 종료되었습니다.\n"); break;
    default: ORVEK_LOG(LOG_PROGRESS, u"업데이트가 비정상 종료되었습니다.\n"); break;
    }
}

std::u16string CheckResultText(CheckResult result, int newest, int device, const std::u16string& lotteryDate) {
    switch (result) {
    case CheckNewRounds:
        // Device 1098 and newest 1100 give "1099 ~ 1100"; with a single round to fetch only its
        // number is shown.
        if (newest - device > 1) return Format("%d ~ %d회차의 정보를 업데이트 할 수 있습니다.", device + 1, newest);
        return Format("%d회차의 정보를 업데이트 할 수 있습니다.", newest);
    case CheckUpToDate:
        return u"이미 최신정보로 업데이트되어 있습니다.\r\n" + lotteryDate + u" " + Format("%d회차", newest);
    case CheckNoConnection: return u"인터넷에 접속할 수 없습니다. 네트워크 상태를 확인해 주세요.";
    default: return u"업데이트정보를 확인할 수 없습니다.";
    }
}
