// The wait that only paints, as the gap between two packages uses it: it lasts its whole time
// however often its window needs painting, paints it each time, and leaves every other message in
// the queue.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>

#include "framework/Modal.h"

namespace {

std::atomic<int> g_paints{0};

LRESULT CALLBACK CountingPaints(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        ++g_paints;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(WaitPaintingOnly, LastsItsTimeWhileItsWindowIsRepaintedAndHandlesNothingElse) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountingPaints;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ModalTestWindow";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "wait", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);
    // A signal and a timer that come during the wait stay for afterwards.
    PostMessageA(window, WM_USER + 1, 0, 0);
    SetTimer(window, 1, 10, nullptr);

    constexpr DWORD kWaitMs = 1500;
    g_paints = 0;
    std::atomic<bool> waiting{true};
    // Another window moving over it, again and again.
    std::thread uncovering([&] {
        while (waiting) {
            InvalidateRect(window, nullptr, TRUE);
            Sleep(20);
        }
    });
    const DWORD start = GetTickCount();
    WaitPaintingOnly(start, kWaitMs);
    const DWORD took = GetTickCount() - start;
    waiting = false;
    uncovering.join();

    EXPECT_GE(took, kWaitMs);
    EXPECT_GT(g_paints.load(), 1);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, window, WM_USER + 1, WM_USER + 1, PM_REMOVE));
    EXPECT_TRUE(PeekMessageA(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE));
    KillTimer(window, 1);
    DestroyWindow(window);
}

} // namespace
