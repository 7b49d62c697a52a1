#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/ui/SingleInstance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstring>
#include <functional>

TEST(SingleInstance, ASecondStartEndsAndAsksTheFirstToComeForward) {
    const std::string key = "test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                            std::to_string(QCoreApplication::applicationPid());
    SingleInstance first(key);
    ASSERT_TRUE(first.Acquire());
    int knocks = 0;
    first.SetActivationHandler([&] { ++knocks; });

    SingleInstance second(key);
    EXPECT_FALSE(second.Acquire());
    QElapsedTimer waited;
    waited.start();
    while (knocks == 0 && waited.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(knocks, 1);

    // another install folder is another program
    SingleInstance other(key + "-elsewhere");
    EXPECT_TRUE(other.Acquire());

    // the name goes with the process: once the first is gone, the next start is the first
    SingleInstance later(key + "-later");
    {
        SingleInstance gone(key + "-later");
        ASSERT_TRUE(gone.Acquire());
    }
    EXPECT_TRUE(later.Acquire());
}

// Another account holding our name (on purpose or not) must not keep the program from
// starting, nor be able to pose as the running instance.
TEST(SingleInstance, ANameHeldByAnotherUserDoesNotBlockTheStart) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const std::string key = "squat-" + std::to_string(QCoreApplication::applicationPid());
    const std::string name =
        "orvek-" + std::to_string(::getuid()) + "-" + std::to_string(std::hash<std::string>{}(key));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path + 1, name.data(), name.size());
        const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), length) != 0 || ::listen(fd, 4) != 0) ::_exit(3);
        (void)::write(ready[1], "1", 1);
        for (int i = 0; i < 50; ++i) {  // hold the name for at most five seconds
            ::usleep(100 * 1000);
        }
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    SingleInstance mine(key);
    EXPECT_TRUE(mine.Acquire());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}
