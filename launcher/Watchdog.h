// The watchdog's decision: a run ends one hour after its installation process started.
#pragma once

#include <cstdint>

#include "common/RunReport.h"

constexpr std::uint32_t WATCHDOG_LIMIT_MS = 3600000;
static_assert(WATCHDOG_LIMIT_MS == REPORT_WATCHDOG_LIMIT_S * 1000, "the summary's limit");

// The difference is taken as unsigned 32-bit, so a wrap of the tick count does no harm.
inline bool WatchdogExpired(std::uint32_t now, std::uint32_t startTick) {
    return static_cast<std::uint32_t>(now - startTick) > WATCHDOG_LIMIT_MS;
}
