// CVel12App: the launcher's application object (start-up, switches, shutdown).
#pragma once

#include <windows.h>

#include <memory>

#include "framework/App.h"
#include "launcher/MessageFilter.h"

class CMainFrame;

// The clean-up switches of the command line that follows the program name.
struct CleanupSwitches {
    int bCleanAll = 0;
    int bClean3 = 0;
};
CleanupSwitches ParseCleanupSwitches(const char* arguments);

class CVel12App : public CWinApp {
  public:
    CVel12App();
    ~CVel12App() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    bool OnCmdMsg(UINT id) override;
    BOOL IsVistaOrLater() const;

    int m_bCleanAll = 0;
    int m_bClean3 = 0;
    OSVERSIONINFOA m_osvi = {};
    int m_bClassRegistered = 0;
    // The window of an earlier launcher asked to close at start, or null.
    HWND m_hEarlierLauncher = nullptr;
    // Where start-up looks up the message filter functions (a fake in tests).
    User32Lookup m_pfnUser32Lookup = LookUpUser32;

  private:
    std::unique_ptr<CMainFrame> m_pFrame;
};
