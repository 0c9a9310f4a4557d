// The watchdog's one-hour decision, including a wrap of the tick count.
#include "launcher/Watchdog.h"

#include <gtest/gtest.h>

namespace {

// Each row gives a start and a current tick in milliseconds with the expected verdict, and one
// parameterized test feeds every row to WatchdogExpired.
struct WatchdogCase {
    const char* what;
    std::uint32_t start;
    std::uint32_t now;
    bool expired;
};

class WatchdogDecision : public testing::TestWithParam<WatchdogCase> {};

TEST_P(WatchdogDecision, ClosesOnlyAfterOneHour) {
    const WatchdogCase& c = GetParam();
    // The call takes now before start, the reverse of the struct's order.
    EXPECT_EQ(WatchdogExpired(c.now, c.start), c.expired) << c.what;
}

// The limit is exclusive: 3600000 ms elapsed is not expired, 3600001 is. Starting 100 ticks before
// the wrap, now = 3599900 makes exactly 3600000.
INSTANTIATE_TEST_SUITE_P(
    Ticks, WatchdogDecision,
    testing::Values(WatchdogCase{"just started", 1000, 1000, false},
                    WatchdogCase{"exactly one hour", 1000, 1000 + 3600000, false},
                    WatchdogCase{"one millisecond past the hour", 1000, 1000 + 3600001, true},
                    WatchdogCase{"a minute past the hour", 5, 5 + 3660000, true},
                    WatchdogCase{"wrap, under the hour", 0xFFFFFF00u, 0x00001000u, false},
                    WatchdogCase{"wrap, exactly the hour", 0xFFFFFFFFu - 99, 3600000 - 100, false},
                    WatchdogCase{"wrap, past the hour", 0xFFFFFFFFu - 99, 3600000 - 99, true}));

} // namespace
