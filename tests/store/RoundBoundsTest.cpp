// Round numbers from outside reach the history reader: anything below round 1 fails like a
// missing record, the lowest int included.
#include <gtest/gtest.h>

#include <climits>

#include "store/DrawFiles.h"
#include "support/TempInstall.h"

TEST(RoundBounds, RoundsBelowTheFirstFailWithoutTouchingTheRecord) {
    TempInstall install;
    install.installShippedHistory();
    for (int round : {INT_MIN, INT_MIN + 1, -1, 0, 360, INT_MAX}) {
        SCOPED_TRACE(round);
        DrawRecord record;
        record.round = 77;
        EXPECT_FALSE(ReadDrawRecord(round, &record));
        EXPECT_EQ(record.round, 0);
    }
    DrawRecord first;
    ASSERT_TRUE(ReadDrawRecord(1, &first));
    EXPECT_EQ(first.round, 1);
}
