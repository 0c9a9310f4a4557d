// The names of the files a run leaves: the run's start and process, then what each file is.
#include "common/RunLogName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RunLogName, NamesEachFileAfterTheRunsStartAndProcess) {
    const RunStamp stamp{2026, 12, 8, 9, 3, 5, 1234};
    EXPECT_STREQ(RunFileName(stamp, ".log").c_str(), "ScrivoSetup_20261208_090305_1234.log");
    EXPECT_STREQ(RunFileName(stamp, RowRemovalLogSuffix(3)).c_str(),
                 "ScrivoSetup_20261208_090305_1234_row3_removal.log");
    EXPECT_STREQ(RunFileName(stamp, RowRemovalLogSuffix(64)).c_str(),
                 "ScrivoSetup_20261208_090305_1234_row64_removal.log");
    EXPECT_STREQ(RunFileName(stamp, BABEL_REMOVAL_LOG_SUFFIX).c_str(),
                 "ScrivoSetup_20261208_090305_1234_babel_removal.log");
}

} // namespace
