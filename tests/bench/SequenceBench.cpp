// Benchmark (run by hand under Wine): a whole three-package add-voices run. Reports, for each
// completion signal, the time from the signal's arrival to the start of the next setup beyond
// the fixed 3000 ms wait, and the launcher's processor time as a share of its wall time.
//
// The trace viewer is this program's own window, on a thread of its own, so that every trace
// line is stamped the moment the launcher sends it.
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "catalog/Catalog.h"
#include "common/TraceProtocol.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"
#include "tests/harness/Session.h"

using namespace harness;

namespace {

struct Stamped {
    double ms;
    std::string text;
};

std::vector<Stamped> g_records;
CRITICAL_SECTION g_lock;
LARGE_INTEGER g_frequency;

double NowMs() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(g_frequency.QuadPart);
}

LRESULT CALLBACK ViewerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == TRACE_MSG_GETFLAGS)
        return TRACE_FLAG_ENABLED;
    if (msg == WM_COPYDATA) {
        const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const double ms = NowMs();
        EnterCriticalSection(&g_lock);
        g_records.push_back(
            {ms, std::string(static_cast<const char*>(record->lpData), record->cbData)});
        LeaveCriticalSection(&g_lock);
        return TRUE;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RunViewer(HANDLE ready, DWORD* threadId) {
    *threadId = GetCurrentThreadId();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ViewerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = TRACE_WINDOW_CLASS;
    RegisterClassA(&wc);
    CreateWindowExA(0, TRACE_WINDOW_CLASS, "bench viewer", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                    nullptr, wc.hInstance, nullptr);
    SetEvent(ready);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
}

} // namespace

int main() {
    QueryPerformanceFrequency(&g_frequency);
    InitializeCriticalSection(&g_lock);

    if (!InstallFrenchScrivo())
        return 1;
    Medium medium("addvoices");
    if (!medium.Build())
        return 1;

    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD viewerThread = 0;
    std::thread viewer(RunViewer, ready, &viewerThread);
    WaitForSingleObject(ready, INFINITE);

    LauncherSession session({}, Answer{IDOK, nullptr});
    const long exitCode = session.Run("\"" + medium.LauncherPath() + "\"");
    PostThreadMessageA(viewerThread, WM_QUIT, 0, 0);
    viewer.join();

    std::printf("launcher exit code %ld, %zu setups started\n", exitCode, medium.SetupLog().size());
    double signalAt = -1;
    for (const Stamped& r : g_records) {
        if (r.text == "Signal message received\n") {
            signalAt = r.ms;
        } else if (signalAt >= 0 && r.text.compare(0, 14, "Command line: ") == 0) {
            std::printf("signal to next setup's start: %.1f ms beyond the 3000 ms wait\n",
                        r.ms - signalAt - 3000.0);
            signalAt = -1;
        }
    }
    std::printf("launcher: %.0f ms of processor time over %.0f ms of wall time (%.2f%%)\n",
                session.CpuMilliseconds(), session.WallMilliseconds(),
                100.0 * session.CpuMilliseconds() / session.WallMilliseconds());
    DeleteCriticalSection(&g_lock);
    return 0;
}
