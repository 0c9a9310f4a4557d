// The launcher frame in the test's own process: the clean-up switches of the command line and
// the watchdog's reaction to timer messages of any id.
#include <gtest/gtest.h>

#include <windows.h>

#include "launcher/MainFrame.h"
#include "launcher/SetupApp.h"
#include "tests/support/TestFrame.h"

namespace {

struct SwitchCase {
    const char* arguments;
    int bCleanAll;
    int bClean3;
};

class CleanupSwitchCases : public testing::TestWithParam<SwitchCase> {};

TEST_P(CleanupSwitchCases, SetExactlyTheFlagsOfTheWholeArgumentText) {
    const SwitchCase& c = GetParam();
    const CleanupSwitches switches = ParseCleanupSwitches(c.arguments);
    EXPECT_EQ(switches.bCleanAll, c.bCleanAll) << '"' << c.arguments << '"';
    EXPECT_EQ(switches.bClean3, c.bClean3) << '"' << c.arguments << '"';
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, CleanupSwitchCases,
    testing::Values(SwitchCase{"/cleanall", 1, 0}, SwitchCase{"/CLEANALL", 1, 0},
                    SwitchCase{"/CleanAll", 1, 0}, SwitchCase{"/cleanall ", 0, 0},
                    SwitchCase{"/cleanall /clean3", 0, 0}, SwitchCase{"/clean3", 0, 1},
                    SwitchCase{"/CLEAN3", 0, 1}, SwitchCase{"-cleanall", 0, 0},
                    SwitchCase{"cleanall", 0, 0}, SwitchCase{"", 0, 0}, SwitchCase{"/clean", 0, 0},
                    SwitchCase{"/clean33", 0, 0}));

// The switches are read from what follows the program name and its blanks.
struct SplitCase {
    const char* commandLine;
    const char* arguments;
};

class CommandLineSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, SkipsTheProgramNameAndTheBlanksAfterIt) {
    EXPECT_STREQ(CommandLineArguments(GetParam().commandLine), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, CommandLineSplit,
    testing::Values(SplitCase{"setup.exe    /clean3", "/clean3"},
                    SplitCase{"\"D:\\my medium\\setup.exe\" /cleanall", "/cleanall"},
                    SplitCase{"\"D:\\setup.exe\"/cleanall", "/cleanall"},
                    SplitCase{"setup.exe /cleanall ", "/cleanall "}, SplitCase{"setup.exe", ""}));

TEST(CleanupSwitches, SeveralBlanksBeforeTheSwitchStillSetIt) {
    EXPECT_EQ(ParseCleanupSwitches(CommandLineArguments("setup.exe \t  /clean3")).bClean3, 1);
}

class WatchdogOnFrame : public testing::TestWithParam<UINT_PTR> {
  protected:
    void SetUp() override { ASSERT_TRUE(m_test.Create()); }
    // Whether the frame posted itself a WM_CLOSE.
    bool ClosePosted() {
        MSG msg;
        return PeekMessageA(&msg, m_frame->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE) != FALSE;
    }
    TestFrame m_test;
    std::unique_ptr<CMainFrame>& m_frame = m_test.m_frame;
};

TEST_P(WatchdogOnFrame, AnyTimerClosesTheFrameOnlyAfterTheHour) {
    m_frame->m_dwStartTick = GetTickCount() - 3590000;
    SendMessageA(m_frame->m_hWnd, WM_TIMER, GetParam(), 0);
    EXPECT_FALSE(ClosePosted());

    m_frame->m_dwStartTick = GetTickCount() - 3600001 - 1000;
    SendMessageA(m_frame->m_hWnd, WM_TIMER, GetParam(), 0);
    EXPECT_TRUE(ClosePosted());
    // After the hour every tick asks again.
    SendMessageA(m_frame->m_hWnd, WM_TIMER, GetParam(), 0);
    EXPECT_TRUE(ClosePosted());
}

INSTANTIATE_TEST_SUITE_P(TimerIds, WatchdogOnFrame, testing::Values(100, 7, 0));

} // namespace
