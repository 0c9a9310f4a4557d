// StandInWindow: an IRunWindow for tests that call a subsystem's operations without the frame:
// the owner window the test gives (none by default), the boxes as the launcher shows them, the
// Windows version and a requested close as the test says.
#pragma once

#include "framework/Modal.h"
#include "state/RunWindow.h"

class StandInWindow : public IRunWindow {
  public:
    HWND Owner() const override { return m_owner; }
    int AppMessageBox(const char* text, UINT type) override {
        return ShowMessageBox(m_owner, text, "Scrivo Setup", type);
    }
    int FrameMessageBox(const char* text, UINT type) override {
        return ShowMessageBox(m_owner, text, "Scrivo Setup", type);
    }
    bool IsCloseRequested() const override { return m_bCloseRequested; }
    bool IsVistaOrLater() const override { return m_bVistaOrLater; }

    HWND m_owner = nullptr;
    bool m_bCloseRequested = false;
    bool m_bVistaOrLater = true;
};
