// The watchdog's decision: a run ends when its time limit has passed since its installation
// process started, one hour unless the command line says otherwise (/timeout).
#pragma once

#include <cstdint>

#include "common/RunReport.h"

constexpr std::uint32_t WATCHDOG_LIMIT_MS = 3600000;
static_assert(WATCHDOG_LIMIT_MS == REPORT_WATCHDOG_LIMIT_S * 1000, "the summary's limit");

// The difference is taken as unsigned 32-bit, so a wrap of the tick count does no harm; a limit
// is at most a day, far below the 49 days of a wrap.
inline bool WatchdogExpired(std::uint32_t now, std::uint32_t startTick,
                            std::uint32_t limitMs = WATCHDOG_LIMIT_MS) {
    return static_cast<std::uint32_t>(now - startTick) > limitMs;
}

// The limit of a run of `minutes` (/timeout).
constexpr std::uint32_t WatchdogLimitMs(unsigned long minutes) {
    return static_cast<std::uint32_t>(minutes * 60000ul);
}
