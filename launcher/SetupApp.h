// CVel12App: the launcher's application object (start-up, switches, shutdown).
#pragma once

#include <windows.h>

#include <memory>

#include "common/RunReport.h"
#include "common/TraceLogFile.h"
#include "framework/App.h"
#include "launcher/MessageFilter.h"
#include "launcher/RunOptions.h"
#include "ui/WindowsMachine.h"

class CMainFrame;

class CVel12App : public CWinApp {
  public:
    CVel12App();
    ~CVel12App() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    bool OnCmdMsg(UINT id) override;
    bool IsVistaOrLater() const;

    bool m_bCleanAll = false;
    bool m_bClean3 = false;
    OSVERSIONINFOA m_osvi = {};
    bool m_bClassRegistered = false;
    // What the run is given: the switches, the earlier launcher asked to close at start.
    RunOptions m_options;
    // Where start-up looks up the message filter functions (a fake in tests).
    User32Lookup m_pfnUser32Lookup = LookUpUser32;

  private:
    // The run's own log in the temporary folder, where the old runs' logs are removed, and /log
    // FILE. False when the run ends here: FILE cannot be written and nobody is at the screen to
    // learn it.
    [[nodiscard]] bool StartLogs();
    // The launcher's window class and its hidden frame, made and loaded; false when the
    // launcher cannot run.
    [[nodiscard]] bool MakeFrame();
    // The box of /? (not shown with nobody at the screen); the run ends with it.
    void ShowSwitches();
    // A run that ends at start-up, before its frame exists, with `outcome`.
    void EndAtStart(RunOutcome outcome, const char* detail);

    // /plan: the run's plan, written to the log and the console; no launcher's window, nothing
    // changed.
    void WritePlanAlone();

    // The run's own log, and /log FILE.
    CTraceLogFile m_log;
    bool m_bEndedAtStart = false;
    unsigned long m_nExitCodeAtStart = 0;
    // The machine the run works on.
    CWindowsMachine m_machine;
    std::unique_ptr<CMainFrame> m_pFrame;
    // The exit code of an unattended /plan.
    unsigned long m_nPlanExitCode = 0;
};
