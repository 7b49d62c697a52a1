// A process killed at any moment while it deletes, rewrites and recounts saved sets leaves,
// once the next start has finished or undone the cut-off change, every day file and month
// summary as it was before or after one operation.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/FileSystem.h"
#include "store/DayFileStore.h"
#include "store/SavedSetsChange.h"
#include "support/TempInstall.h"

namespace {

constexpr int kIds = 39;  // record i holds the numbers i+1 .. i+6
const CalendarDate kDay{2010, 5, 14};
const CalendarDate kOtherDay{2010, 5, 20};

// Record i of the sequence; its flags vary so that every window of records counts differently.
UserNumberRecord Known(int i) {
    i %= kIds;
    UserNumberRecord r{};
    for (int k = 0; k < 6; ++k) r.numbers[k] = static_cast<std::uint16_t>(i + 1 + k);
    for (int k = 0; k < 9; ++k) r.verify[k] = static_cast<std::uint16_t>((i + k) % 3);
    r.awaiting = i % 2;
    r.checked = i % 3 == 0;
    r.rank = r.checked ? static_cast<std::uint16_t>(i % 4 == 0 ? NoRank : i % 5 + 1) : 0;
    r.round = r.checked ? 400 : 0;
    SetFixedText(r.amount, r.checked && r.rank != NoRank ? u"5,000원" : u"");
    r.year = static_cast<std::int16_t>(kDay.year);
    r.month = static_cast<std::int16_t>(kDay.month);
    r.day = static_cast<std::int16_t>(kDay.day);
    return r;
}

std::string Bytes(const UserNumberRecord& r) {
    std::string b(kUserNumberRecordSize, '\0');
    SerializeUserNumberRecord(r, reinterpret_cast<std::uint8_t*>(b.data()));
    return b;
}

// The day-file content of the window of records start .. start + length - 1.
std::string Window(int start, int length) {
    std::string b;
    for (int i = 0; i < length; ++i) b += Bytes(Known(start + i));
    return b;
}

DayCounts CountsOf(int start, int length) {
    DayCounts c{};
    c.all = static_cast<std::uint16_t>(length);
    for (int i = 0; i < length; ++i) {
        UserNumberRecord r = Known(start + i);
        if (r.awaiting == 1 && r.unusable == 0 && r.checked == 0) ++c.awaiting;
        if (r.checked == 1 && r.rank != NoRank) ++c.won;
        if (r.rank >= 1 && r.rank <= 5) ++c.ranks[r.rank - 1];
    }
    return c;
}

// Delete the first record, recount; add the next one at the end, recount; forever.
[[noreturn]] void ChurnUntilKilled() {
    DayFileStore store;
    for (long step = 1;; ++step) {
        bool ok;
        if (step % 2 == 1) {
            ok = store.DeleteDayRecord(kDay, 0);
        } else {
            UserNumberRecord r = Known(static_cast<int>(step / 2) + 4);
            ok = store.FillCurrentRecord(r.numbers, r.verify, r.unusable, r.awaiting, r.checked, r.round, r.rank,
                                         r.amount, r.year, r.month, r.day) &&
                 store.WriteDayRecord(kDay, 4);
        }
        if (!ok || !store.RecountDay(kDay)) _exit(3);
    }
}

class CrashTest : public InstallTest {};

}  // namespace

TEST_F(CrashTest, KilledWhileDeletingAndRecountingLeavesBeforeOrAfter) {
    const std::string dayFile = platform::ToNativePath(DayFileStore::GetDayFilePath(kDay, false));
    const std::string otherFile = platform::ToNativePath(DayFileStore::GetDayFilePath(kOtherDay, false));
    const std::string summaryFile = platform::ToNativePath(DayFileStore::GetDayFilePath(kDay, true));
    std::mt19937 rng(20091017);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    int runsThatChangedSomething = 0;

    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        TempInstall::writeFile(dayFile, Window(0, 5));
        TempInstall::writeFile(otherFile, Window(7, 2));
        {
            DayFileStore store;
            ASSERT_TRUE(store.RecountDay(kDay));
            ASSERT_TRUE(store.RecountDay(kOtherDay));
        }
        std::fflush(nullptr);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) ChurnUntilKilled();
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;
        // What the next start does first: the change the kill cut off is finished or undone.
        ASSERT_TRUE(RecoverInterruptedSavedChange());

        // The day file: whole records, a window of 4 or 5 consecutive known records.
        const std::string day = TempInstall::readFile(dayFile);
        ASSERT_EQ(day.size() % kUserNumberRecordSize, 0u) << day.size();
        const int length = static_cast<int>(day.size() / kUserNumberRecordSize);
        ASSERT_TRUE(length == 4 || length == 5) << length;
        const int start = static_cast<std::uint8_t>(day[0]) - 1;  // numbers[0] - 1
        ASSERT_EQ(day, Window(start, length));
        if (!(start == 0 && length == 5)) ++runsThatChangedSomething;

        // The summary: 496 bytes, the other day untouched, this day counted as the day file
        // is now or as it was one operation earlier (killed before the recount).
        const std::string bytes = TempInstall::readFile(summaryFile);
        ASSERT_EQ(bytes.size(), kMonthSummarySize);
        const MonthSummary summary = ParseMonthSummary(reinterpret_cast<const std::uint8_t*>(bytes.data()));
        const DayCounts other = CountsOf(7, 2);
        EXPECT_EQ(0, std::memcmp(&summary.days[kOtherDay.day - 1], &other, sizeof other));
        for (int d = 1; d <= 31; ++d) {
            if (d == kDay.day || d == kOtherDay.day) continue;
            EXPECT_EQ(summary.days[d - 1].all, 0) << "day " << d;
        }
        const DayCounts now = CountsOf(start, length);
        const DayCounts before = length == 5 ? CountsOf(start, 4) : CountsOf(start - 1 + kIds, 5);
        const DayCounts& got = summary.days[kDay.day - 1];
        EXPECT_TRUE(std::memcmp(&got, &now, sizeof got) == 0 || std::memcmp(&got, &before, sizeof got) == 0)
            << "counted " << got.all << "/" << got.awaiting << "/" << got.won;
    }
    // Most kills land after some work was done; otherwise nothing was tested.
    EXPECT_GT(runsThatChangedSomething, 10);
}
