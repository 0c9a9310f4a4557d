// CMainFrame, the launcher's one hidden window: its public address; CLauncherView, its empty
// client view. The run (CRun) is the frame's: the frame turns the window protocol's messages into
// calls to the run (the start message, a completion signal with its posting time, a close, a
// timer) and carries out what the run asks of a window (IRunWindow).
#pragma once

#include <windows.h>

#include "common/WindowProtocol.h"
#include "framework/Wnd.h"
#include "launcher/Run.h"
#include "launcher/RunOptions.h"
#include "ui/QuietUser.h"
#include "ui/WindowUser.h"

// The launcher's window class "SCVSETUP", with icon 128; also succeeds when this process has
// registered it already.
BOOL RegisterLauncherWindowClass(HINSTANCE instance);

class CLauncherView : public CWnd {
  protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  private:
    CString m_strClass;
};

class CMainFrame : public CFrameWnd, private IRunWindow {
  public:
    // The run works on `machine`.
    CMainFrame(CWinApp& app, const RunOptions& options, const RunMachine& machine);
    ~CMainFrame() override;

    const CRun& Run() const { return m_run; }

  protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnCmdMsg(UINT id) override;

  private:
    // What the run asks of its window.
    void PostClose() override;
    void EndBoxes() override;
    void Close() override;
    void SetTimer(unsigned id, unsigned periodMs) override;
    bool IsSignalQueued() override;
    bool WaitWhile(CFunctionRef<bool()> condition, unsigned long patienceMs) override;

    int OnCreate(CREATESTRUCTA* cs);
    void OnSetFocus();
    void OnDestroy();

    CLauncherView m_wndView;
    // Nobody answers (/quiet, /passive).
    const bool m_bUnattended;
    CWindowUser m_user;
    // The run's user with /quiet or /passive; the window's user otherwise.
    CQuietUser m_quietUser;
    CRun m_run;
};
