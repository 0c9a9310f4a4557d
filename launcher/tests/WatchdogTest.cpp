// The watchdog's one-hour decision, including a wrap of the tick count.
#include "launcher/Watchdog.h"

#include <gtest/gtest.h>

namespace {

struct WatchdogCase {
    const char* what;
    std::uint32_t start;
    // Tick count in milliseconds, as `start` is; after a wrap it is the smaller of the two.
    std::uint32_t now;
    bool expired;
};

class WatchdogDecision : public testing::TestWithParam<WatchdogCase> {};

TEST_P(WatchdogDecision, ClosesOnlyAfterOneHour) {
    const WatchdogCase& c = GetParam();
    // The current tick goes first; both have the same type, so swapped arguments would still
    // compile.
    EXPECT_EQ(WatchdogExpired(c.now, c.start), c.expired) << c.what;
}

// The last two cases start 100 ticks before the count returns to zero, so `now` at 3600000 - 100
// is exactly 3600000 ms later and not yet expired; one tick more is.
INSTANTIATE_TEST_SUITE_P(
    Ticks, WatchdogDecision,
    testing::Values(WatchdogCase{"just started", 1000, 1000, false},
                    WatchdogCase{"exactly one hour", 1000, 1000 + 3600000, false},
                    WatchdogCase{"one millisecond past the hour", 1000, 1000 + 3600001, true},
                    WatchdogCase{"a minute past the hour", 5, 5 + 3660000, true},
                    WatchdogCase{"wrap, under the hour", 0xFFFFFF00u, 0x00001000u, false},
                    WatchdogCase{"wrap, exactly the hour", 0xFFFFFFFFu - 99, 3600000 - 100, false},
                    WatchdogCase{"wrap, past the hour", 0xFFFFFFFFu - 99, 3600000 - 99, true}));

// /timeout MINUTES: the limit moves, measured the same way.
TEST(WatchdogDecision, EndsAtTheLimitTheCommandLineSets) {
    EXPECT_EQ(WatchdogLimitMs(1), 60000u);
    EXPECT_EQ(WatchdogLimitMs(1440), 86400000u);
    EXPECT_FALSE(WatchdogExpired(1000 + 60000, 1000, WatchdogLimitMs(1)));
    EXPECT_TRUE(WatchdogExpired(1000 + 60001, 1000, WatchdogLimitMs(1)));
    // Exactly 1440 minutes apart, without a wrap: still running.
    EXPECT_FALSE(
        WatchdogExpired(0xFFFFFFFFu - 99, 0xFFFFFFFFu - 99 - 86400000u, WatchdogLimitMs(1440)));
    // Here the count wraps: 100 ticks up to zero plus 86400000 - 99 make 86400001 ms, one past the
    // limit.
    EXPECT_TRUE(WatchdogExpired(86400000u - 99, 0xFFFFFFFFu - 99, WatchdogLimitMs(1440)));
}

} // namespace
