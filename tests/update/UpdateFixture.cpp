#include "UpdateFixture.h"

#include <cstdlib>
#include <filesystem>

#include "KRCBL.h"
#include "app/Globals.h"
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

const std::vector<DrawFacts>& AllFacts() {
    static const std::vector<DrawFacts> facts = [] {
        std::vector<DrawFacts> f;
        std::string error;
        if (!ReadDrawCsv(std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv", &f, &error))
            throw std::runtime_error("draws.csv: " + error);
        return f;
    }();
    return facts;
}

UpdatePages PagesUpTo(int last) {
    UpdatePages pages;
    std::string error;
    if (!pages.Load(AllFacts(), last, &error)) throw std::runtime_error(error);
    return pages;
}

void WriteDefaultSettings() { ASSERT_TRUE(InitRegistrySettings(2)); }

RawAnswer PageAnswer(const UpdatePages& pages, const std::string& target) {
    std::string path = target, query;
    if (std::size_t q = target.find('?'); q != std::string::npos) {
        path = target.substr(0, q);
        query = target.substr(q + 1);
    }
    std::multimap<std::string, std::string> params;
    std::size_t start = 0;
    while (start < query.size()) {
        std::size_t amp = query.find('&', start);
        const std::string part = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        const std::size_t eq = part.find('=');
        params.emplace(part.substr(0, eq), eq == std::string::npos ? std::string() : part.substr(eq + 1));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    std::string body, type;
    const int status = pages.Answer(path, params, &body, &type);
    return RawHttpServer::Status(status, body);
}

std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

HistoryFileBytes Built(int from, int to) {
    HistoryFileBytes out;
    std::string error;
    EXPECT_TRUE(BuildHistoryFiles(AllFacts(), from, to, &out, &error)) << error;
    return out;
}

std::string ServedDetailRecord(int round) {
    DrawDetailRecord record{};
    const auto rows = UpdatePages::StoreRows(AllFacts()[round - 1]);
    for (std::size_t i = 0; i < rows.size() && i < kStoreEntryCount; ++i) {
        SetFixedText(record.entries[i].name, rows[i].name);
        SetFixedText(record.entries[i].kind, rows[i].kind);
        SetFixedText(record.entries[i].address, rows[i].address);
    }
    std::string bytes(kDrawDetailRecordSize, '\0');
    SerializeDrawDetailRecord(record, reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes;
}

void NoticeLog::PostNotice(UpdateNotice notice, const std::u16string& text) {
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
    platform::HttpLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.pageTimeoutMs = 2000;
    limits.maxLength = 1024 * 1024;
    platform::SetHttpLimits(limits);
    g_updateStopFlag = 0;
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

HistorySnapshot UpdateTest::Snapshot() const {
    HistorySnapshot s;
    s.stcs = TempInstall::readFile(install.nativePath(u"Data\\System\\stcs.lif"));
    s.info = TempInstall::readFile(install.nativePath(u"Data\\System\\info.lif"));
    s.infod = TempInstall::readFile(install.nativePath(u"Data\\System\\infod.lif"));
    KB_GetRegDW(HKEY_LOCAL_MACHINE, kLottoInfoKey, u"CurRound", &s.curRound);
    WCHAR text[512] = {};
    if (KB_GetRegSZ(HKEY_LOCAL_MACHINE, kLottoInfoKey, u"CurLottoNumber", text)) s.curLottoNumber = text;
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

UpdateRun UpdateTest::RunUpdate(std::function<void(const NoticeLog::Entry&)> onNotice) {
    UpdateRun run;
    CLottoDataUpdater updater;
    run.check = updater.CheckUpdate(&run.newest, &run.device);
    if (run.check != CheckNewRounds) return run;
    run.notices.onNotice = std::move(onNotice);
    g_updateStopFlag = 0;
    {
        UpdateWorkerThread worker;
        worker.Start(run.device, run.newest, &run.notices);
        worker.Join();
    }
    run.end = run.notices.Last();
    g_updateStopFlag = 1;
    if (run.end == UpdateNoticeDone) {
        run.fileUpdate = updater.FileUpdate();
        if (run.fileUpdate) run.settingsUpdate = updater.SettingsUpdate(run.newest);
    } else {
        updater.DeleteTempInfoFiles();
    }
    return run;
}

void UpdateTest::InstallHistoryUpTo(int last) {
    std::string error;
    ASSERT_TRUE(WriteHistoryFiles(AllFacts(), 1, last, install.nativePath(u"Data\\System"), &error)) << error;
    ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, kLottoInfoKey, u"CurRound", static_cast<DWORD>(last)));
}
