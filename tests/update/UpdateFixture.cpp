/*
 * Gives the update tests an install of their own, a server to fetch from and a recorded run of the
 * real update procedure. SetUp prepares the files, settings and limits; a test then starts a
 * server, which also points both sources at it, and calls RunUpdate. That call hands the procedure
 * a front end that notes the check, the notices and the end of the fetch in an UpdateRun.
 * Snapshots taken before and after show whether files and settings changed. TearDown puts back the
 * state that outlives a test: limits, commit hook and environment.
 */
#include "UpdateFixture.h"

#include <cstdlib>
#include <filesystem>

#include "KRCBL.h"
#include "base/Globals.h"
#include "platform/Http.h"
#include "store/HistoryWriter.h"
#include "update/HistoryCommit.h"

namespace fs = std::filesystem;

namespace {
constexpr const char16_t* kLottoInfoKey = u"\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo";
constexpr const char16_t* kUpdateKey = u"\\SOFTWARE\\Kestrun\\Orvek\\Update";
}  // namespace

// InitRegistrySettings lives with the application's settings; declared here to keep this
// file free of that header's filter tables.
bool InitRegistrySettings(int mode);

void WriteDefaultSettings() { ASSERT_TRUE(InitRegistrySettings(2)); }

// Only status and body go into the raw answer; the content type is dropped.
RawAnswer PageAnswer(const UpdatePages& pages, const std::string& target) {
    std::string body, type;
    const int status = AnswerTarget(pages, target, &body, &type);
    return RawHttpServer::Status(status, body);
}

std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

HistoryFileBytes Built(int from, int to) {
    HistoryFileBytes out;
    std::string error;
    EXPECT_TRUE(BuildHistoryFiles(AllFacts(), from, to, &out, &error, &AllStores())) << error;
    return out;
}

// A round without stores still yields a record of full size, built from an empty list, so it can
// be compared byte for byte like the others.
std::string ServedDetailRecord(int round) {
    auto it = AllStores().find(round);
    const DrawDetailRecord record =
        BuildDrawDetailRecord(it == AllStores().end() ? std::vector<StoreFacts>() : it->second);
    std::string bytes(kDrawDetailRecordSize, '\0');
    SerializeDrawDetailRecord(record, reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes;
}

// The entry is stored before the callback runs, so a callback that counts notices already finds
// the current one.
void NoticeLog::Record(UpdateNotice notice, const std::u16string& text) {
    entries.push_back({notice, text});
    if (onNotice) onNotice(entries.back());
}

int NoticeLog::Count(UpdateNotice notice) const {
    int n = 0;
    for (const Entry& e : entries) n += e.notice == notice;
    return n;
}

void UpdateTest::SetUp() {
    install.installShippedHistory();
    WriteDefaultSettings();
    platform::SetHttpLimits({.connectTimeoutMs = 2000, .pageTimeoutMs = 2000, .maxLength = 1024 * 1024});
}

void UpdateTest::TearDown() {
    server.reset();
    platform::ResetHttpLimits();
    SetHistoryCommitHook({});
    unsetenv("ORVEK_UPDATE_SERVER");
    unsetenv("ORVEK_RESULTS_SITE");
}

void UpdateTest::StartServer(int last) {
    server = std::make_unique<UpdateServer>(PagesUpTo(last));
    std::string error;
    // Port 0 lets the system pick a free port, which is why the address is asked for only after
    // the start.
    ASSERT_TRUE(server->Start("127.0.0.1", 0, &error)) << error;
    PointSourcesAt(server->BaseAddress());
}

void UpdateTest::PointSourcesAt(const std::string& base) {
    setenv("ORVEK_UPDATE_SERVER", base.c_str(), 1);
    setenv("ORVEK_RESULTS_SITE", base.c_str(), 1);
}

void UpdateTest::SelectSource(int source) {
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, kUpdateKey, u"UpdateServer", static_cast<DWORD>(source)));
}

// Values that cannot be read keep their defaults, so a missing text and an empty one compare as
// equal.
HistorySnapshot UpdateTest::Snapshot() const {
    HistorySnapshot s;
    s.stcs = TempInstall::readFile(install.nativePath(u"Data\\System\\stcs.lif"));
    s.info = TempInstall::readFile(install.nativePath(u"Data\\System\\info.lif"));
    s.infod = TempInstall::readFile(install.nativePath(u"Data\\System\\infod.lif"));
    KB_GetRegDW(HKEY_LOCAL_MACHINE, kLottoInfoKey, u"CurRound", &s.curRound);
    WCHAR text[512] = {};
    if (KB_GetRegSZ(HKEY_LOCAL_MACHINE, kLottoInfoKey, u"CurLottoNumber", text)) s.curLottoNumber = text;
    // Cleared so that the second value cannot pick up text left from the first.
    text[0] = 0;
    if (KB_GetRegSZ(HKEY_LOCAL_MACHINE, kLottoInfoKey, u"CurLotteryDate", text)) s.curLotteryDate = text;
    return s;
}

bool UpdateTest::TempFolderEmpty() const {
    const std::string folder = install.nativePath(u"Temp");
    if (!fs::exists(folder)) return true;
    return fs::is_empty(folder);
}

bool UpdateTest::TempInfoFilesGone() const {
    for (const char16_t* name : {u"Data\\System\\stcs.tmp", u"Data\\System\\info.tmp", u"Data\\System\\infod.tmp"})
        if (fs::exists(install.nativePath(name))) return false;
    return true;
}

// Blocks until the update is over. The callback runs on the worker thread in the middle of the
// fetch, where a test can call StopFetch or look at the files.
UpdateRun UpdateTest::RunUpdate(std::function<void(const NoticeLog::Entry&)> onNotice) {
    // The plain front end, with the check and the fetch's notices recorded.
    struct Recording : UpdateFrontEnd {
        UpdateRun* run;
        Job** fetching;
        void OnCheck(const UpdateCheck& check) override {
            run->check = check.result;
            run->newest = check.newest;
            run->device = check.device;
        }
        // The job is published in fetching_ before it starts, since the first notice may call
        // StopFetch at once, and withdrawn after the join, because it belongs to the caller.
        // Joining also makes the recorded notices readable from this thread.
        JobEnd RunFetch(UpdateFetchJob& fetch) override {
            *fetching = &fetch;
            fetch.Start(&run->notices);
            fetch.Join();
            *fetching = nullptr;
            run->end = EndNotice(fetch.End());
            return fetch.End();
        }
    };
    UpdateRun run;
    run.notices.onNotice = std::move(onNotice);
    Recording frontEnd;
    frontEnd.run = &run;
    frontEnd.fetching = &fetching_;
    // The leading :: is needed: inside the class the plain name means this member.
    const UpdateOutcome outcome = ::RunUpdate(StoredSourceChoice(), frontEnd);
    // A fetch that ended in any other way leaves the defaults: FileUpdateFailed and both flags
    // false.
    if (run.end == UpdateNoticeDone) {
        run.outcome = outcome;
        // Completed sets both flags and FileUpdateFailed neither; any other outcome means the
        // files were updated but the settings were not.
        run.fileUpdate = run.outcome != UpdateOutcome::FileUpdateFailed;
        run.settingsUpdate = run.outcome == UpdateOutcome::Completed;
    }
    return run;
}

// Only asks for the end; RunFetch still waits in Join until the worker has stopped. Does nothing
// when no fetch is running.
void UpdateTest::StopFetch() {
    if (fetching_) fetching_->RequestStop();
}

// Files and "CurRound" must name the same last round. If writing fails, the ASSERT returns before
// the setting is touched.
void UpdateTest::InstallHistoryUpTo(int last) {
    std::string error;
    ASSERT_TRUE(WriteHistoryFiles(AllFacts(), 1, last, install.nativePath(u"Data\\System"), &error)) << error;
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, kLottoInfoKey, u"CurRound", static_cast<DWORD>(last)));
}
