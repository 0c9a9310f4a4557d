// The launcher frame in the test's own process: the clean-up switches of the command line, the
// watchdog's reaction to timer messages of any id, and the frame closing itself through its
// watchdog timer and its message loop, with the run's outcome.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "launcher/MainFrame.h"
#include "launcher/SetupApp.h"
#include "runner/UpgradeMarker.h"
#include "launcher/Watchdog.h"
#include "tests/harness/Harness.h"
#include "tests/support/TestFrame.h"

namespace {

// The speech add-on is offered in every language from Windows Vista, major version 6, on.
TEST(SetupApp, TakesVistaAndLaterFromTheMajorVersion) {
    const struct {
        DWORD major;
        bool vistaOrLater;
    } systems[] = {{5, false}, {6, true}, {10, true}};
    for (const auto& system : systems) {
        CVel12App app;
        app.m_osvi.dwMajorVersion = system.major;
        EXPECT_EQ(app.IsVistaOrLater(), system.vistaOrLater) << system.major;
    }
}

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

// The run's installation process started at the clock's 0.
TEST_P(WatchdogOnFrame, AnyTimerClosesTheFrameOnlyAfterTheHour) {
    m_test.m_clock.m_now = 3590000;
    SendMessageA(m_frame->m_hWnd, WM_TIMER, GetParam(), 0);
    EXPECT_FALSE(ClosePosted());

    m_test.m_clock.m_now = 3600001 + 1000;
    SendMessageA(m_frame->m_hWnd, WM_TIMER, GetParam(), 0);
    EXPECT_TRUE(ClosePosted());
    // After the hour every tick asks again.
    SendMessageA(m_frame->m_hWnd, WM_TIMER, GetParam(), 0);
    EXPECT_TRUE(ClosePosted());
}

INSTANTIATE_TEST_SUITE_P(TimerIds, WatchdogOnFrame, testing::Values(100, 7, 0));

// The frame with its watchdog timer running and the run's start some time ago, its messages
// handled by a message loop as the launcher's: after the hour the frame closes itself, removes
// the upgrade marker and ends the loop, the run ended by the watchdog (a quiet run's exit code
// 1460); before it, tick after tick leaves the frame and its run as they are.
// The timer ticks every few milliseconds here instead of every minute.
struct WatchdogRunCase {
    const char* name;
    DWORD startedAgoMs;
    bool closes;
};

class WatchdogRun : public testing::TestWithParam<WatchdogRunCase> {};

TEST_P(WatchdogRun, TheFrameClosesItselfOnlyAfterTheHour) {
    const WatchdogRunCase& c = GetParam();
    TestFrame test;
    ASSERT_TRUE(test.Create());
    const HWND frame = test.m_frame->m_hWnd;
    ASSERT_EQ(SetUpgradeMarker(), 1);
    // The start message that creation posted would run the driver: it is taken out unhandled.
    MSG msg;
    while (PeekMessageA(&msg, frame, WM_STARTSETUP, WM_STARTSETUP, PM_REMOVE)) {
    }

    // The run's installation process started at the clock's 0.
    test.m_clock.m_now = c.startedAgoMs;
    SetTimer(frame, ID_TIMER_WATCHDOG, 10, nullptr);
    // Ends the loop if the frame has not closed by then.
    const UINT_PTR patience = SetTimer(nullptr, 0, harness::kPatience, nullptr);
    int watchdogTicks = 0;
    bool quit = false;
    while (watchdogTicks < 20) {
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            quit = true;
            break;
        }
        if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == patience)
            break;
        if (msg.message == WM_TIMER && msg.hwnd == frame && msg.wParam == ID_TIMER_WATCHDOG)
            ++watchdogTicks;
        DispatchMessageA(&msg);
    }
    KillTimer(nullptr, patience);

    EXPECT_EQ(quit, c.closes);
    EXPECT_EQ(IsWindow(frame) != FALSE, !c.closes);
    EXPECT_EQ(harness::KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Scrivo\\UpgradeInstall"),
              !c.closes);
    if (c.closes) {
        EXPECT_EQ(msg.wParam, 0u); // the exit code of the loop
    }
    const CRun& run = test.m_frame->Run();
    EXPECT_EQ(run.HasEnded(), c.closes);
    if (c.closes) {
        EXPECT_EQ(run.Outcome(), RunOutcome::ClosedByWatchdog);
        EXPECT_EQ(run.ExitCode(), EXIT_TIMEOUT);
    }
    // Gone afterwards, whether or not the run left it.
    (void)DeleteUpgradeMarker();
}

INSTANTIATE_TEST_SUITE_P(
    Starts, WatchdogRun,
    testing::Values(WatchdogRunCase{"TenSecondsBeforeTheHour", WATCHDOG_LIMIT_MS - 10000, false},
                    WatchdogRunCase{"OneSecondAfterTheHour", WATCHDOG_LIMIT_MS + 1000, true}),
    [](const testing::TestParamInfo<WatchdogRunCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
