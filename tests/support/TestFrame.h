// TestFrame: the launcher's frame created in the test's own process, with its application
// object, for tests that call the frame's operations or send it messages directly. The frame's
// run works on this process's Windows machine, but for its clock, which the test sets.
#pragma once

#include <windows.h>

#include <memory>

#include "launcher/MainFrame.h"
#include "launcher/SetupApp.h"
#include "tests/support/StandInMachine.h"
#include "ui/WindowsMachine.h"

class TestFrame {
  public:
    // Registers the launcher's window class and loads the frame from bundle 128. The start
    // message that creation posts is left in the queue: the tests dispatch none of it.
    bool Create() {
        if (!RegisterLauncherWindowClass(GetModuleHandleA(nullptr)))
            return false;
        const RunMachine machine{
            m_machine.installer, m_machine.processes, m_machine.windows, m_clock,
            m_machine.files,     m_machine.shell,     m_machine.messages};
        m_frame = std::make_unique<CMainFrame>(m_app, RunOptions{}, machine);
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
    CWindowsMachine m_machine;
    // The run's clock, which the test sets: the driver does not run here, so the watchdog
    // measures from the clock's 0.
    StandInClock m_clock;
    std::unique_ptr<CMainFrame> m_frame;
};
