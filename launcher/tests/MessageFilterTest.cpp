// The message filter for the window protocol: which filter function start-up finds, which
// messages it lets through to which window, and a start on a system without any (XP). Wine
// enforces no integrity levels, so what reaches an elevated launcher cannot be seen here: the
// filter functions are replaced through the lookup that start-up uses.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "launcher/MainFrame.h"
#include "launcher/MessageFilter.h"
#include "launcher/SetupApp.h"
#include "tests/support/TraceRecorder.h"

namespace {

struct FilterCall {
    HWND window; // null for the per-process form
    UINT message;
    DWORD action;
    bool operator==(const FilterCall& other) const {
        return window == other.window && message == other.message && action == other.action;
    }
};

std::vector<FilterCall> g_calls;
bool g_perWindowOffered = false;
bool g_perProcessOffered = false;

BOOL WINAPI FakePerWindow(HWND window, UINT message, DWORD action, void*) {
    g_calls.push_back({window, message, action});
    return TRUE;
}

BOOL WINAPI FakePerProcess(UINT message, DWORD action) {
    g_calls.push_back({nullptr, message, action});
    return TRUE;
}

FARPROC FakeLookup(const char* name) {
    if (g_perWindowOffered && std::strcmp(name, "ChangeWindowMessageFilterEx") == 0)
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(FakePerWindow));
    if (g_perProcessOffered && std::strcmp(name, "ChangeWindowMessageFilter") == 0)
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(FakePerProcess));
    return nullptr;
}

struct SystemCase {
    const char* name;
    bool perWindow;
    bool perProcess;
    MessageFilterScope scope;
    bool framesOwn; // the calls name the frame (per-window form) or no window (per process)
};

class MessageFilterAtStart : public testing::TestWithParam<SystemCase> {
  protected:
    void SetUp() override {
        g_calls.clear();
        g_perWindowOffered = GetParam().perWindow;
        g_perProcessOffered = GetParam().perProcess;
    }
};

// Start-up as the program runs it, in the test's process: the window class, the frame, the
// filter. The start message that the frame posts itself is left undispatched.
class StartedApp {
  public:
    StartedApp() {
        m_app.m_hInstance = GetModuleHandleA(nullptr);
        m_app.m_pfnUser32Lookup = FakeLookup;
        m_started = m_app.InitInstance() != FALSE;
    }
    ~StartedApp() {
        m_app.ExitInstance();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    StartedApp(const StartedApp&) = delete;
    StartedApp& operator=(const StartedApp&) = delete;

    bool Started() const { return m_started; }
    HWND Frame() const { return m_app.m_pMainWnd ? m_app.m_pMainWnd->m_hWnd : nullptr; }

  private:
    CVel12App m_app;
    bool m_started = false;
};

TEST_P(MessageFilterAtStart, LetsThroughExactlyTheTwoProtocolMessages) {
    StartedApp app;
    ASSERT_TRUE(app.Started());
    ASSERT_NE(app.Frame(), nullptr);
    std::vector<FilterCall> expected;
    if (GetParam().scope != MessageFilterScope::None) {
        HWND window = GetParam().framesOwn ? app.Frame() : nullptr;
        // MSGFLT_ALLOW and MSGFLT_ADD are both 1.
        expected = {{window, 1025, 1}, {window, 1026, 1}};
    }
    EXPECT_EQ(g_calls, expected);
}

TEST_P(MessageFilterAtStart, AnswersTheScopeItOpened) {
    EXPECT_EQ(AllowProtocolMessages(nullptr, FakeLookup), GetParam().scope);
}

INSTANTIATE_TEST_SUITE_P(
    Systems, MessageFilterAtStart,
    testing::Values(SystemCase{"Windows7AndLater", true, true, MessageFilterScope::Frame, true},
                    SystemCase{"Vista", false, true, MessageFilterScope::Process, false},
                    SystemCase{"XP", false, false, MessageFilterScope::None, false}),
    [](const testing::TestParamInfo<SystemCase>& info) { return info.param.name; });

// The system's own lookup finds the per-window form in this USER32 (Wine's, like that of
// Windows 7 and later), and the call on a real window succeeds (a refusal leaves a trace line).
TEST(MessageFilterOfTheSystem, IsThePerWindowFormAndAcceptsTheFrame) {
    EXPECT_NE(LookUpUser32("ChangeWindowMessageFilterEx"), nullptr);
    ClearTrace();
    HWND window = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(AllowProtocolMessages(window), MessageFilterScope::Frame);
    EXPECT_EQ(TracedOutput(), "");
    DestroyWindow(window);
}

} // namespace
