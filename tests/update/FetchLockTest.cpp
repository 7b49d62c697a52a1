// Two updates of one install at once: the second fetch is kept out and leaves the first's
// fetched rounds alone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "update/LottoDataUpdater.h"
#include "update/UpdateFixture.h"

TEST_F(UpdateTest, ASecondFetchIsKeptOutAndLeavesTheFirstOnesRoundsAlone) {
    const std::string fetched = install.nativePath(u"Data\\System\\stcs.tmp");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        // the first update, in the middle of its fetch
        const char c = HoldFetchLock() ? 'y' : 'n';
        TempInstall::writeFile(fetched, "first");
        if (write(ready[1], &c, 1) != 1) _exit(2);
        for (;;) pause();
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    UpdateFetchJob fetch(UpdateSourceChoice{}, 359, 361, 1);
    EXPECT_EQ(fetch.Run(), JobEnd::Failed);
    EXPECT_EQ(TempInstall::readFile(fetched), "first");
    EXPECT_NE(install.readLog().find("다른 작업이 진행중입니다."), std::string::npos);

    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    // gone with its process: the next fetch may start
    EXPECT_TRUE(HoldFetchLock());
    ReleaseFetchLock();
}
