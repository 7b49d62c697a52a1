// Changes of saved sets as one writer at a time makes them: two processes at once, a writer
// killed on the way, a writer that failed, and the limits of a day and of an import.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/InstallLock.h"
#include "saved/SavedCsv.h"
#include "saved/SavedDay.h"
#include "store/SavedSetsChange.h"
#include "support/SavedFixture.h"
#include "support/TempInstall.h"
#include "update/WinningCheck.h"

namespace fs = std::filesystem;

namespace {

const CalendarDate kDay{2009, 10, 12};  // in the week of round 359 (drawn 2009-10-17)

std::string CsvLine(const CalendarDate& day, int first, int awaiting = 0) {
    return FormatIsoDate(day) + "," + std::to_string(first) + "," + std::to_string(first + 1) + "," +
           std::to_string(first + 2) + "," + std::to_string(first + 3) + "," + std::to_string(first + 4) + "," +
           std::to_string(first + 5) + ",0," + std::to_string(awaiting) + ",0,0,0,,0,0,0,0,0,0,0,0,0," +
           FormatIsoDate(day) + ",x\n";
}

// Every file below Data/User and the imported-file list, by name.
std::map<std::string, std::string> Files(const TempInstall& install) {
    std::map<std::string, std::string> files;
    for (const char* folder : {"/Data/User", "/Data/System"}) {
        const fs::path root = install.nativeRoot() + folder;
        if (!fs::exists(root)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file() && (std::string(folder) == "/Data/User" || e.path().filename() == "imported.lst"))
                files[fs::relative(e.path(), install.nativeRoot()).string()] = TempInstall::readFile(e.path().string());
    }
    return files;
}

// A process that holds the install lock until it is killed.
pid_t HoldLock() {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        platform::InstallLock lock;
        const char c = lock ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(2);
        for (;;) pause();
    }
    char c = 0;
    EXPECT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    close(ready[0]);
    close(ready[1]);
    return child;
}

void Reap(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

// One saved set appended to the day, as the save does it.
SavedChangeEnd AppendOne(const CalendarDate& day, int first) {
    SavedSetsChange change;
    std::vector<UserNumberRecord> records;
    if (change.ReadDay(day, &records)) {
        records.push_back(SavedSet(first, 0));
        change.PutDay(day, records);
    }
    return change.Commit();
}

class SavedChangeTest : public InstallTest {
protected:
    void SetUp() override {
        install.installShippedHistory();
        install.installCli();
    }
    TempInstall::CliResult Run(const std::string& args, const std::string& env = "") {
        return install.runCli(args, env);
    }
    std::string WriteCsv(const std::string& name, const std::string& body) {
        const std::string path = install.nativeRoot() + "/" + name;
        TempInstall::writeFile(path, std::string(kSavedCsvHeader) + "\n" + body);
        return path;
    }
};

}  // namespace

TEST_F(SavedChangeTest, TwoWritersAtOnceLoseNoSavedSet) {
    std::fflush(nullptr);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int saved = 0;
            for (int i = 0; i < 100; ++i) saved += AppendOne(kDay, 1 + (w * 100 + i) % 39) == SavedChangeEnd::Done;
            _exit(saved);
        }
    }
    int saved = 0;
    for (pid_t w : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(w, &status, 0), w);
        ASSERT_TRUE(WIFEXITED(status));
        saved += WEXITSTATUS(status);
    }
    EXPECT_EQ(saved, 200);
    DayFileStore store;
    ASSERT_TRUE(store.LoadDay(kDay));
    EXPECT_EQ(store.RecordCount(), saved);
    EXPECT_EQ(CountsOf(kDay).all, saved);
}

TEST_F(SavedChangeTest, ASecondWriterIsRefusedWithTheHolderWhileReadersGoOn) {
    WriteSavedDay(kDay, {SavedSet(1, 0)});
    ASSERT_EQ(Run("status").exitCode, 0);  // the hive of a first start is in place
    const pid_t holder = HoldLock();
    {
        SavedSetsChange change(50);
        EXPECT_FALSE(change.Locked());
        EXPECT_EQ(change.End(), SavedChangeEnd::Busy);
        EXPECT_NE(change.Holder().find(std::to_string(holder)), std::string::npos) << change.Holder();
    }
    const auto save = Run("save 2009-10-12 1 2 3 4 5 6", "ORVEK_LOCK_WAIT_MS=100");
    EXPECT_EQ(save.exitCode, 1);
    EXPECT_EQ(save.err.rfind("다른 작업이 진행중입니다\n잠금: ", 0), 0u) << save.err;
    EXPECT_NE(save.err.find(" " + std::to_string(holder) + "\n"), std::string::npos) << save.err;
    const auto state = Run("state 2009-10-12 awaiting 0", "ORVEK_LOCK_WAIT_MS=100");
    EXPECT_EQ(state.exitCode, 1);
    EXPECT_EQ(state.err.rfind("다른 작업이 진행중입니다\n잠금: ", 0), 0u) << state.err;
    // reading waits for nobody
    const auto day = Run("day 2009-10-12", "ORVEK_LOCK_WAIT_MS=100");
    EXPECT_EQ(day.exitCode, 0) << day.err;
    EXPECT_EQ(day.out, "01 02 03 04 05 06\t미사용\n");
    Reap(holder);
    EXPECT_EQ(Run("save 2009-10-12 1 2 3 4 5 6").exitCode, 0);
}

TEST_F(SavedChangeTest, AWriterKilledOnTheWayIsFinishedOrUndoneByTheNext) {
    // Short version of scripts/kill-loop.sh: state changes killed at random moments.
    WriteSavedDay(kDay, {SavedSet(1, 0), SavedSet(2, 0), SavedSet(3, 1)});
    std::mt19937 rng(20091012);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::vector<UserNumberRecord> listed;
            for (int step = 0;; ++step) {
                LoadSavedDay(kDay, &listed);
                ChangeSavedSetStates(kDay, listed, {0, 1, 2}, step % 2);
            }
        }
        usleep(static_cast<useconds_t>(delayUs(rng)));
        Reap(child);
        // The next writer comes: whatever was cut off is finished or thrown away first.
        ASSERT_EQ(AppendOne({2009, 10, 13}, 7), SavedChangeEnd::Done);
        DayFileStore store;
        ASSERT_TRUE(store.LoadDay(kDay));
        ASSERT_EQ(store.RecordCount(), 3);
        const DayCounts expected = CountDaySets(store.Records());
        const DayCounts got = CountsOf(kDay);
        EXPECT_EQ(0, std::memcmp(&got, &expected, sizeof got)) << got.awaiting << " " << expected.awaiting;
        for (const auto& e : fs::recursive_directory_iterator(install.nativeRoot() + "/Data"))
            EXPECT_FALSE(e.path().string().ends_with(".new") || e.path().filename() == "saved.jnl") << e.path();
    }
}

TEST_F(SavedChangeTest, OpeningADayRecountsEveryCountOfAStaleSummary) {
    WriteSavedDay(kDay, {SavedSet(1, 1), SavedSet(2, 1), SavedSet(3, 0)});
    // the total right, the awaiting count wrong: as a kill during a state change once left it
    MonthSummary stale{};
    stale.days[kDay.day - 1].all = 3;
    stale.days[kDay.day - 1].awaiting = 0;
    std::string bytes(kMonthSummarySize, '\0');
    SerializeMonthSummary(stale, reinterpret_cast<std::uint8_t*>(bytes.data()));
    TempInstall::writeFile(platform::ToNativePath(DayFileStore::GetDayFilePath(kDay, true)), bytes);
    std::vector<UserNumberRecord> listed;
    ASSERT_TRUE(LoadSavedDay(kDay, &listed));
    EXPECT_EQ(CountsOf(kDay).awaiting, 2);
    EXPECT_EQ(Run("month 2009-10").out.find("2009-10-12\t3\t2\t0\n") != std::string::npos, true);
}

TEST_F(SavedChangeTest, AFailedWritersLeftoversGoWithTheNextWriter) {
    WriteSavedDay(kDay, {SavedSet(1, 0)});
    const auto before = Files(install);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // staged on three days, then gone without its commit
        SavedSetsChange change;
        for (int d = 12; d <= 14; ++d) change.PutDay({2009, 10, d}, {SavedSet(d, 1)});
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_NE(Files(install), before);  // its new files and journal are there
    // and an update killed while it marked its rounds as owed a check
    TempInstall::writeFile(install.nativeRoot() + "/Data/User/check.due.99999.new", "360\n");
    ASSERT_EQ(AppendOne({2009, 11, 2}, 5), SavedChangeEnd::Done);
    auto after = Files(install);
    after.erase("Data/User/2009/11/02.udf");
    after.erase("Data/User/2009/11/00.udf");
    EXPECT_EQ(after, before);
}

TEST_F(SavedChangeTest, ADayHoldsAtMostWhatItsCountsCanHold) {
    std::vector<UserNumberRecord> full(kMaxSetsPerDay, SavedSet(1, 0));
    {
        SavedSetsChange change;
        std::vector<UserNumberRecord> tooMany(kMaxSetsPerDay + 1, SavedSet(1, 0));
        EXPECT_FALSE(change.PutDay(kDay, tooMany));
        EXPECT_EQ(change.End(), SavedChangeEnd::DayFull);
    }
    {
        SavedSetsChange change;
        ASSERT_TRUE(change.PutDay(kDay, full));
        ASSERT_EQ(change.Commit(), SavedChangeEnd::Done);
    }
    EXPECT_EQ(CountsOf(kDay).all, kMaxSetsPerDay);
    const std::string bytes = TempInstall::readFile(DayFilePath(kDay));
    EXPECT_EQ(AppendOne(kDay, 2), SavedChangeEnd::DayFull);
    const auto import = Run("import '" + WriteCsv("one.csv", CsvLine(kDay, 3)) + "'");
    EXPECT_EQ(import.exitCode, 1);
    EXPECT_EQ(import.err,
              "2009년 10월 12일에는 번호를 65,535개까지 저장할 수 있습니다. 아무 번호도 가져오지 않았습니다.\n");
    EXPECT_EQ(TempInstall::readFile(DayFilePath(kDay)), bytes);
    EXPECT_EQ(CountsOf(kDay).all, kMaxSetsPerDay);
}

TEST_F(SavedChangeTest, AnImportIsAllOrNothingAndTheSameFileTwiceAddsNothing) {
    std::string body;
    for (int d = 2; d <= 20; ++d)
        for (int i = 0; i < 5; ++i) body += CsvLine({2009, 9, d}, 1 + i, i % 2);
    for (int i = 0; i < 1000; ++i) body += CsvLine({2009, 9, 1}, 1 + i % 39);  // a day file of 540,000 bytes
    const std::string file = WriteCsv("sets.csv", body);
    ASSERT_EQ(Run("status").exitCode, 0);  // the hive of a first start is in place
    const auto empty = Files(install);

    // A disk that fills up on the way (no file may grow past 512 KB; SIGXFSZ ignored, so
    // the write fails as on a full disk): nothing is added, nothing of the attempt is left.
    std::string out;
    int code = 0;
    ASSERT_TRUE(RunShell(
        "cd '" + install.nativeRoot() + "' && trap '' XFSZ && ulimit -f 512 && ./orvek-cli import '" + file + "' 2>&1",
        &out, &code));
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("아무 번호도 가져오지 않았습니다."), std::string::npos) << out;
    EXPECT_EQ(Files(install), empty);
    // ... and again once there is room: all of it.
    ASSERT_EQ(Run("import '" + file + "'").exitCode, 0);
    const auto imported = Files(install);
    EXPECT_EQ(CountsOf({2009, 9, 1}).all, 1000);
    EXPECT_EQ(CountsOf({2009, 9, 7}).all, 5);
    EXPECT_EQ(CountsOf({2009, 9, 7}).awaiting, 2);

    // The same file a second time adds nothing, unless asked.
    const auto twice = Run("import '" + file + "'");
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_EQ(twice.err, "이미 가져온 파일입니다. 다시 가져오려면 --again을 붙이십시오.\n");
    EXPECT_EQ(Files(install), imported);
    ASSERT_EQ(Run("import '" + file + "' --again").exitCode, 0);
    EXPECT_EQ(CountsOf({2009, 9, 7}).all, 10);
    EXPECT_EQ(CountsOf({2009, 9, 7}).awaiting, 4);
}

TEST_F(SavedChangeTest, EndlessOrHugeInputIsRefusedBeforeItIsRead) {
    const auto before = Files(install);
    const auto zero = Run("import /dev/zero");
    EXPECT_EQ(zero.exitCode, 1);
    EXPECT_EQ(zero.err, "1번째 줄: 줄이 너무 깁니다.\n");
    // a sparse file past the limit: refused by its size, not by reading 64 MB
    const std::string huge = install.nativeRoot() + "/huge.csv";
    TempInstall::writeFile(huge, std::string(kSavedCsvHeader) + "\n");
    fs::resize_file(huge, kImportMaxBytes + 1);
    const auto t0 = std::chrono::steady_clock::now();
    const auto big = Run("import '" + huge + "'");
    EXPECT_EQ(big.exitCode, 1);
    EXPECT_EQ(big.err, "CSV 파일이 너무 큽니다(64MB까지 가져올 수 있습니다).\n");
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    // an endless stream (of empty lines, which add nothing): refused at the limit
    std::string out;
    int code = 0;
    ASSERT_TRUE(RunShell("cd '" + install.nativeRoot() + "' && (echo '" + std::string(kSavedCsvHeader) +
                             "'; yes '') | ./orvek-cli import /dev/stdin 2>&1",
                         &out, &code));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out, "CSV 파일이 너무 큽니다(64MB까지 가져올 수 있습니다).\n");
    EXPECT_EQ(Files(install), before);
}

TEST_F(SavedChangeTest, AStartFindingAnOwedCheckRunsIt) {
    // An update committed round 359 and was killed before its check.
    WriteSavedDay(kDay, {SavedSet(1, 1), {}});
    {
        platform::InstallLock lock;
        ASSERT_TRUE(MarkRoundsToCheck(359));
    }
    const auto status = Run("status");
    ASSERT_EQ(status.exitCode, 0) << status.err;
    EXPECT_EQ(RoundsToCheckFrom(), 0);
    DayFileStore store;
    ASSERT_TRUE(store.LoadDay(kDay));
    EXPECT_EQ(store.Records()[0].checked, 1);
    EXPECT_EQ(store.Records()[0].round, 359);
    EXPECT_EQ(CountsOf(kDay).awaiting, 0);

    // A mark whose commit never happened (round 360 is not in the history) only goes.
    WriteSavedDay({2009, 10, 20}, {SavedSet(1, 1)});
    {
        platform::InstallLock lock;
        ASSERT_TRUE(MarkRoundsToCheck(360));
    }
    ASSERT_EQ(Run("status").exitCode, 0);
    EXPECT_EQ(RoundsToCheckFrom(), 0);
    EXPECT_EQ(CountsOf({2009, 10, 20}).awaiting, 1);
}
