#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/ui/SingleInstance.h"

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
