// The trace channel of the real programs against the real trace viewer: the bytes of each
// record, the flags and their one-second cache, the single look-up of the viewer, and a viewer
// that hangs.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/harness/Harness.h"

using namespace harness;

namespace {

long RunTraceCall(const std::string& arguments) {
    ChildProcess call = ChildProcess::Start("\"" + BinPath("tracecall.exe") + "\" " + arguments);
    return call.Wait();
}

struct RecordCase {
    const char* what;
    const char* arguments;
    std::string expected;
};

class TraceRecords : public testing::TestWithParam<RecordCase> {};

TEST_P(TraceRecords, ArriveExactlyAsFormattedUpToFiveHundredCharacters) {
    TempFolder folder;
    TraceViewer viewer(folder);
    ASSERT_TRUE(viewer.IsRunning());
    ASSERT_EQ(RunTraceCall(GetParam().arguments), 0);
    const TraceViewer::Log log = viewer.Read();
    ASSERT_EQ(log.texts.size(), 1u) << GetParam().what;
    EXPECT_EQ(log.texts[0].size(), GetParam().expected.size()) << GetParam().what;
    EXPECT_EQ(log.texts[0], GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TraceRecords,
    testing::Values(RecordCase{"a line", "text:Starting\\ninstallation", "Starting\ninstallation"},
                    RecordCase{"500 characters", "repeat:a:500", std::string(500, 'a')},
                    RecordCase{"600 characters are cut to 500", "repeat:b:600",
                               std::string(500, 'b')},
                    RecordCase{"an empty format still sends a record", "empty", ""},
                    RecordCase{"a formatted number", "int:-42", "value -42\n"}));

TEST(TraceChannel, PkgPingSendsItsLineAsSixteenBytes) {
    TempFolder folder;
    TraceViewer viewer(folder);
    ChildProcess ping = ChildProcess::Start("\"" + BinPath("pkgping.exe") + "\"");
    ASSERT_EQ(ping.Wait(), 0);
    const TraceViewer::Log log = viewer.Read();
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "PkgPing running\n");
    EXPECT_EQ(log.texts[0].size(), 16u);
}

TEST(TraceChannel, FlagsWithBitZeroClearSendNothingAndSkipFormatting) {
    for (unsigned flags : {0u, 2u}) {
        TempFolder folder;
        TraceViewer viewer(folder, flags);
        EXPECT_EQ(RunTraceCall("text:one text:two badformat"), 0) << flags;
        EXPECT_TRUE(viewer.Read().texts.empty()) << flags;
    }
}

TEST(TraceChannel, FlagsAreAskedAgainOnlyAfterMoreThanASecond) {
    TempFolder folder;
    TraceViewer viewer(folder, 0);
    // One query at the look-up; calls within the second use the cached flags.
    ASSERT_EQ(RunTraceCall("text:a text:b text:c"), 0);
    EXPECT_EQ(viewer.Read().queries, 1);
    // A call made well after the second asks again.
    ASSERT_EQ(RunTraceCall("text:a sleep:1600 text:b text:c"), 0);
    EXPECT_EQ(viewer.Read().queries, 1 + 2);
}

TEST(TraceChannel, TheViewerIsLookedUpOnceSoOneStartedLaterIsNeverSeen) {
    TempFolder folder;
    const std::string firstCallDone = folder.File("first-call-done");
    ChildProcess call =
        ChildProcess::Start("\"" + BinPath("tracecall.exe") +
                            "\" text:early mark:" + firstCallDone + " sleep:1000 text:late");
    const DWORD start = GetTickCount();
    while (GetFileAttributesA(firstCallDone.c_str()) == INVALID_FILE_ATTRIBUTES &&
           GetTickCount() - start < kPatience)
        Sleep(10);
    TraceViewer viewer(folder);
    ASSERT_TRUE(viewer.IsRunning());
    EXPECT_EQ(call.Wait(), 0);
    const TraceViewer::Log log = viewer.Read();
    EXPECT_EQ(log.queries, 0);
    EXPECT_TRUE(log.texts.empty());
}

TEST(TraceChannel, WithoutAViewerNothingIsFormatted) {
    EXPECT_EQ(RunTraceCall("text:a badformat text:b"), 0);
}

TEST(TraceChannel, AHungViewerDelaysTheProgramsOnlyForABoundedTime) {
    ChildProcess hung = ChildProcess::Start("\"" + BinPath("hungviewer.exe") + "\"");
    ASSERT_NE(WaitForWindow("MfxTraceWindow", nullptr, hung.Id()), nullptr);
    EXPECT_EQ(RunTraceCall("text:a text:b sleep:1100 text:c text:d"), 0);
    ChildProcess ping = ChildProcess::Start("\"" + BinPath("pkgping.exe") + "\"");
    EXPECT_EQ(ping.Wait(), 0);
}

} // namespace
