// The machine a run works on (state/Machine.h) on Windows: the message texts of the string table
// and the system, the clock, the windows of other programs, and CWindowsMachine, which gathers
// every Win32 form (the Installer and the files of detection/, the processes and the shell
// actions of runner/) into the RunMachine a run is given.
#pragma once

#include <windows.h>

#include "detection/WindowsFiles.h"
#include "detection/WindowsInstaller.h"
#include "runner/WindowsProcesses.h"
#include "runner/WindowsShell.h"
#include "state/Machine.h"

// The window class of the running main product's toolbar: the run does not install while one
// exists.
constexpr const char* MAIN_PRODUCT_TOOLBAR_CLASS = "ScrivoToolbar";

class CWindowsMessages final : public IMessages {
  public:
    CString Load(unsigned id) override;
    CString SystemText(unsigned long error) override;
};

class CWindowsClock final : public IClock {
  public:
    std::uint32_t Ticks() override;
    void WaitPaintingOnly(std::uint32_t start, std::uint32_t ms) override;
};

class CWindowsWindows final : public IWindows {
  public:
    // Remembers a launcher window asked to close at start (the first kMaxEarlier of them).
    void AddEarlierLauncher(HWND launcher);
    bool MainProductRuns() override;
    bool EarlierLauncherRuns() override;

    static constexpr int kMaxEarlier = 8;

  private:
    HWND m_earlier[kMaxEarlier] = {};
    int m_nEarlier = 0;
};

struct CWindowsMachine {
    CWindowsInstaller installer;
    CWindowsProcesses processes;
    CWindowsWindows windows;
    CWindowsClock clock;
    CWindowsFiles files;
    CWindowsShell shell;
    CWindowsMessages messages;

    RunMachine Parts() {
        return RunMachine{installer, processes, windows, clock, files, shell, messages};
    }
};
