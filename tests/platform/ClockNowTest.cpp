// The fixed "now" of ORVEK_NOW: the accepted forms.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Clock.h"

namespace {

// Checks that ParseFixedNow takes a full date, with or without a time after a 'T', and refuses
// impossible days, missing digits and other separators. The expected values are UTC seconds, so
// the zone is set first: 10:00 lies 36000 seconds after midnight.
TEST(ClockNow, AcceptsADayOrADayAndTimeAndNothingElse) {
    setenv("TZ", "UTC", 1);
    tzset();
    struct Case {
        const char* text;
        bool ok;
        std::time_t when;
    } cases[] = {
        {"2009-10-19", true, 1255910400},
        {"2009-10-19T10:00:00", true, 1255946400},
        {"2024-02-29T23:59:59", true, 1709251199},
        {"2023-02-29", false, 0},
        {"2009-13-01", false, 0},
        {"2009-10-19 10:00:00", false, 0},
        {"2009-10-19T24:00:00", false, 0},
        {"2009-1-19", false, 0},
        {"2009- 1-19", false, 0},
        {"2009-10-19T10:00", false, 0},
        {"yesterday", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::time_t when = 0;
        EXPECT_EQ(platform::ParseFixedNow(c.text, &when), c.ok);
        if (c.ok) EXPECT_EQ(when, c.when);
    }
    unsetenv("TZ");
    // The C library keeps the zone it read last, so removing the variable needs another tzset.
    tzset();
}

}  // namespace
