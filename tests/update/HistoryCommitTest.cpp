// The file update is all or nothing: a failure or a crash at any point leaves either the
// old history with the old round or the new history with the new round.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "KRCBL.h"
#include "Spawn.h"
#include "UpdateFixture.h"
#include "app/Startup.h"
#include "base/Globals.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "update/HistoryCommit.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNewest = 1238;

class HistoryCommitTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        oldState = Snapshot();
        added = Built(360, kNewest);
        newState = oldState;
        newState.stcs += Bytes(added.statistics);
        newState.info += Bytes(added.info);
        newState.infod += Bytes(added.detail);
        newState.curRound = kNewest;
        const DrawFacts& f = AllFacts()[kNewest - 1];
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "%02d,%02d,%02d,%02d,%02d,%02d,%02d", f.numbers[0], f.numbers[1],
                      f.numbers[2], f.numbers[3], f.numbers[4], f.numbers[5], f.bonus);
        newState.curLottoNumber = platform::FromUtf8(numbers);
        newState.curLotteryDate = FormatDrawDate(f.year, f.month, f.day);
        PrepareFetchedRounds();
    }

    // The state the worker leaves: the old history and the fetched rounds in the
    // temporary info files.
    void PrepareFetchedRounds() {
        const std::string dir = install.nativePath(u"Data\\System");
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
        TempInstall::writeFile(dir + "/stcs.lif", oldState.stcs);
        TempInstall::writeFile(dir + "/info.lif", oldState.info);
        TempInstall::writeFile(dir + "/infod.lif", oldState.infod);
        TempInstall::writeFile(dir + "/stcs.tmp", Bytes(added.statistics));
        TempInstall::writeFile(dir + "/info.tmp", Bytes(added.info));
        TempInstall::writeFile(dir + "/infod.tmp", Bytes(added.detail));
        const char16_t* key = u"\\SOFTWARE\\Kestrun\\Orvek\\LottoInfo";
        ASSERT_TRUE(KB_SetRegDW(HKEY_LOCAL_MACHINE, key, u"CurRound", oldState.curRound));
        ASSERT_TRUE(KB_SetRegSZ(HKEY_LOCAL_MACHINE, key, u"CurLottoNumber", oldState.curLottoNumber.c_str()));
        ASSERT_TRUE(KB_SetRegSZ(HKEY_LOCAL_MACHINE, key, u"CurLotteryDate", oldState.curLotteryDate.c_str()));
    }

    // Only the history files (and, before the update counts as done, the fetched rounds)
    // remain: no staged copies, no journal.
    std::vector<std::string> DataFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(install.nativePath(u"Data\\System")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    HistorySnapshot oldState, newState;
    HistoryFileBytes added;
};

const std::vector<std::string> kOnlyHistory{"info.lif", "infod.lif", "stcs.lif"};
const std::vector<std::string> kHistoryAndFetched{"info.lif",  "info.tmp", "infod.lif",
                                                  "infod.tmp", "stcs.lif", "stcs.tmp"};

TEST_F(HistoryCommitTest, CompletedFileUpdateIsTheOldFilesFollowedByTheNewRecords) {
    EXPECT_TRUE(CLottoDataUpdater(UpdateSourceChoice{}).FileUpdate());
    EXPECT_TRUE(Snapshot() == newState);
    EXPECT_EQ(DataFolder(), kOnlyHistory);
    EXPECT_TRUE(RecoverInterruptedUpdate());
    EXPECT_TRUE(Snapshot() == newState);
}

// Whatever the source, fetched records that do not continue the history never reach it.
TEST_F(HistoryCommitTest, FetchedRecordsThatDoNotContinueTheHistoryAreRefusedNamingTheRound) {
    struct Case {
        const char* what;
        std::size_t record;  // which fetched record (0 = round 360)
        std::function<void(DrawRecord&)> spoil;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"a gap", 0, [](DrawRecord& r) { r.round = 361; }, "업데이트 결과 360회: 회차 361: 요청한 360회가 아님"},
        {"a date before the round before", 5,
         [](DrawRecord& r) { std::copy_n(u"2009년 10월 10일", 14, r.date); }, "업데이트 결과 365회: 추첨일 2009-10-10"},
        {"a bonus among the numbers", 3, [](DrawRecord& r) { r.numbers.bonus = r.numbers.numbers[0]; },
         "업데이트 결과 363회: 보너스번호"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrepareFetchedRounds();
        std::vector<std::uint8_t> info = added.info;
        DrawRecord record;
        std::memcpy(&record, info.data() + c.record * kDrawRecordSize, kDrawRecordSize);
        c.spoil(record);
        std::memcpy(info.data() + c.record * kDrawRecordSize, &record, kDrawRecordSize);
        TempInstall::writeFile(install.nativePath(u"Data\\System") + "/info.tmp", Bytes(info));
        EXPECT_FALSE(CLottoDataUpdater(UpdateSourceChoice{}).FileUpdate());
        EXPECT_TRUE(Snapshot() == oldState);
        EXPECT_NE(Log().find(c.said), std::string::npos) << Log();
    }
}

TEST_F(HistoryCommitTest, FailureBeforeTheJournalKeepsTheOldHistoryAfterItTheNew) {
    for (int point = static_cast<int>(HistoryCommitPoint::StagedStatistics);
         point <= static_cast<int>(HistoryCommitPoint::JournalRemoved); ++point) {
        SCOPED_TRACE(point);
        PrepareFetchedRounds();
        SetHistoryCommitHook([point](HistoryCommitPoint p) { return static_cast<int>(p) != point; });
        const bool ok = CLottoDataUpdater(UpdateSourceChoice{}).FileUpdate();
        SetHistoryCommitHook({});
        if (point < static_cast<int>(HistoryCommitPoint::JournalWritten)) {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(Snapshot() == oldState);
            EXPECT_EQ(DataFolder(), kHistoryAndFetched);
        } else {
            // Past the journal the update counts as done and is finished at once.
            EXPECT_TRUE(ok);
            EXPECT_TRUE(Snapshot() == newState);
            EXPECT_EQ(DataFolder(), kOnlyHistory);
        }
    }
}

TEST_F(HistoryCommitTest, UnreadableFetchedRoundsLeaveEverythingAsItWas) {
    // A folder where a temporary file should be cannot be opened as a file.
    fs::remove(install.nativePath(u"Data\\System\\infod.tmp"));
    fs::create_directory(install.nativePath(u"Data\\System\\infod.tmp"));
    EXPECT_FALSE(CLottoDataUpdater(UpdateSourceChoice{}).FileUpdate());
    EXPECT_NE(Log().find("Orvek임시데이터 파일"), std::string::npos);
    EXPECT_TRUE(Snapshot() == oldState);
    fs::remove(install.nativePath(u"Data\\System\\infod.tmp"));
}

// The victim (disabled in normal runs; the crash tests start it): runs the file update on the install folder its parent
// prepared and ends the process at the point it is told to (or wherever the parent kills it).
TEST(HistoryCommitCrash, DISABLED_Child) {
    const char* root = std::getenv("ORVEK_CRASH_ROOT");
    if (!root) GTEST_SKIP() << "only run as the crash test's child";
    const std::u16string install = platform::FromNativePath(root) + u"\\";
    platform::SetModuleFileNameOverride(install + u"orvek-test");
    platform::SetHivePath(std::string(root) + "/registry.db");
    g_appGlobals = AppGlobals{};
    install.copy(g_appGlobals.installPath, std::size(g_appGlobals.installPath) - 1);
    g_logSettings = LogSettings{};
    const int point = std::atoi(std::getenv("ORVEK_CRASH_POINT"));
    SetHistoryCommitHook([point](HistoryCommitPoint p) {
        if (static_cast<int>(p) == point) _exit(3);
        return true;
    });
    const int ready = std::atoi(std::getenv("ORVEK_CRASH_READY_FD"));
    const char byte = 'R';
    if (write(ready, &byte, 1) != 1) _exit(4);
    close(ready);
    _exit(CLottoDataUpdater(UpdateSourceChoice{}).FileUpdate() ? 0 : 1);
}

class HistoryCrashTest : public HistoryCommitTest {
protected:
    // Starts the victim; returns once it is about to run the file update.
    pid_t StartVictim(int point) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        const pid_t pid = SpawnProcess(
            "/proc/self/exe", {"--gtest_also_run_disabled_tests", "--gtest_filter=HistoryCommitCrash.DISABLED_Child"},
            {{{"ORVEK_CRASH_ROOT", install.nativeRoot()},
              {"ORVEK_CRASH_POINT", std::to_string(point)},
              {"ORVEK_CRASH_READY_FD", std::to_string(fds[1])}},
             "",
             {fds[1]}});
        close(fds[1]);
        char byte = 0;
        EXPECT_EQ(read(fds[0], &byte, 1), 1);
        close(fds[0]);
        return pid;
    }

    // Once the journal is removed the update is complete; a kill while the fetched rounds
    // are being deleted one by one may leave any of them, and the next fetch deletes them.
    static bool OnlyHistoryAndSomeFetched(const std::vector<std::string>& folder) {
        return std::includes(folder.begin(), folder.end(), kOnlyHistory.begin(), kOnlyHistory.end()) &&
               std::includes(kHistoryAndFetched.begin(), kHistoryAndFetched.end(), folder.begin(), folder.end());
    }

    // What the next start finds, after its recovery step.
    enum Outcome { Old, New, Broken };
    Outcome NextStart() {
        EXPECT_TRUE(RecoverInterruptedUpdate());
        const HistorySnapshot s = Snapshot();
        const std::vector<std::string> folder = DataFolder();
        if (s == oldState && folder == kHistoryAndFetched) return Old;
        if (s == newState && OnlyHistoryAndSomeFetched(folder)) return New;
        return Broken;
    }
};

TEST_F(HistoryCrashTest, ProcessEndingAtEveryStepLeavesAConsistentHistory) {
    for (int point = static_cast<int>(HistoryCommitPoint::StagedStatistics);
         point <= static_cast<int>(HistoryCommitPoint::JournalRemoved); ++point) {
        SCOPED_TRACE(point);
        PrepareFetchedRounds();
        EXPECT_EQ(WaitProcess(StartVictim(point)), 3);
        EXPECT_EQ(NextStart(), point < static_cast<int>(HistoryCommitPoint::JournalWritten) ? Old : New);
    }
}

// orvek-cli's start-up finishes an update that a crash cut off, before any command reads
// the history.
TEST_F(HistoryCrashTest, HeadlessStartupFinishesAnUpdateCutOffAfterItsJournal) {
    PrepareFetchedRounds();
    EXPECT_EQ(WaitProcess(StartVictim(static_cast<int>(HistoryCommitPoint::RenamedStatistics))), 3);
    ASSERT_FALSE(Snapshot() == newState);
    std::u16string error;
    ASSERT_TRUE(RunHeadlessStartup(&error)) << platform::ToUtf8(error);
    EXPECT_TRUE(Snapshot() == newState);
}

TEST_F(HistoryCrashTest, ProcessKilledAtRandomMomentsLeavesAConsistentHistory) {
    // How long an uninterrupted file update takes from the victim's ready signal.
    PrepareFetchedRounds();
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(WaitProcess(StartVictim(0)), 0);
    const auto full = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(NextStart(), New);

    std::mt19937 random(12345);
    std::uniform_int_distribution<long> delay(0, full.count() * 5 / 4);
    int outcomes[3] = {};
    for (int i = 0; i < 30; ++i) {
        PrepareFetchedRounds();
        const pid_t pid = StartVictim(0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(pid, SIGKILL);
        WaitProcess(pid);
        ++outcomes[NextStart()];
    }
    EXPECT_EQ(outcomes[Broken], 0);
    RecordProperty("old", outcomes[Old]);
    RecordProperty("new", outcomes[New]);
    std::printf("file update %lld us; after random kills: %d old, %d new\n", static_cast<long long>(full.count()),
                outcomes[Old], outcomes[New]);
}

}  // namespace
