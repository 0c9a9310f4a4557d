// StandInWindow: an IRunWindow for tests that call a subsystem's operations without the frame:
// no owner window, the boxes as the launcher shows them, a close requested when the test says so.
#pragma once

#include "framework/Modal.h"
#include "state/RunWindow.h"

class StandInWindow : public IRunWindow {
  public:
    HWND Owner() const override { return nullptr; }
    int AppMessageBox(const char* text, UINT type) override {
        return ShowMessageBox(nullptr, text, "Scrivo Setup", type);
    }
    int FrameMessageBox(const char* text, UINT type) override {
        return ShowMessageBox(nullptr, text, "Scrivo Setup", type);
    }
    bool IsCloseRequested() const override { return m_bCloseRequested; }
    bool IsVistaOrLater() const override { return true; }

    bool m_bCloseRequested = false;
};
