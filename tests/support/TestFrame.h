// TestFrame: the launcher's frame created in the test's own process, with its application
// object, for tests that call the frame's operations or send it messages directly.
#pragma once

#include <windows.h>

#include <memory>

#include "launcher/MainFrame.h"
#include "launcher/SetupApp.h"

class TestFrame {
  public:
    // Registers the launcher's window class and loads the frame from bundle 128. The start
    // message that creation posts is left in the queue: the tests dispatch none of it.
    bool Create() {
        if (!RegisterLauncherWindowClass(GetModuleHandleA(nullptr)))
            return false;
        m_frame = std::make_unique<CMainFrame>(m_app, RunOptions{});
        m_app.m_pMainWnd = m_frame.get();
        return m_frame->LoadFrame(128, WS_OVERLAPPEDWINDOW, nullptr) != FALSE;
    }
    // Destroys the window and empties the queue: the main frame's end posts WM_QUIT, which would
    // otherwise end the next test's first dialog at once.
    ~TestFrame() {
        if (m_frame && m_frame->m_hWnd)
            DestroyWindow(m_frame->m_hWnd);
        m_app.m_pMainWnd = nullptr;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    CVel12App m_app;
    std::unique_ptr<CMainFrame> m_frame;
};
