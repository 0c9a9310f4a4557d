// CMainFrame, the launcher's one hidden window: its public address, the window protocol, the
// watchdog; CLauncherView, its empty client view. The run itself is a CRun that the frame owns
// and hands each protocol message to.
#pragma once

#include <windows.h>

#include "common/WindowProtocol.h"
#include "framework/Wnd.h"
#include "launcher/Run.h"
#include "launcher/RunOptions.h"
#include "launcher/RunPhase.h"
#include "ui/QuietUser.h"
#include "ui/WindowUser.h"

constexpr UINT_PTR ID_TIMER_WATCHDOG = 100;
constexpr UINT WATCHDOG_PERIOD_MS = 60000;
// How often the frame looks whether a setup it started has ended, and whether the running
// package's setup has failed without a signal.
constexpr UINT_PTR ID_TIMER_SETUP_WATCH = 101;
constexpr UINT SETUP_WATCH_PERIOD_MS = 1000;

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

class CMainFrame : public CFrameWnd {
  public:
    CMainFrame(CWinApp& app, const RunOptions& options);
    ~CMainFrame() override;

    const CRun& Run() const { return m_run; }

    // When the run's installation process started; the watchdog measures from it.
    DWORD m_dwStartTick = 0;

  protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnCmdMsg(UINT id) override;

  private:
    // What the run needs of the frame: the watchdog, and a wait that handles the frame's
    // messages as a box does.
    class Host final : public IRunHost {
      public:
        explicit Host(CMainFrame& frame) : m_frame(frame) {}
        void StartWatchdog() override;
        bool WaitWhile(CFunctionRef<bool()> condition, DWORD patienceMs) override;

      private:
        CMainFrame& m_frame;
    };

    int OnCreate(CREATESTRUCTA* cs);
    void OnSetFocus();
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnClose();

    // The window protocol: the start message, a completion signal or a close, decided by the
    // run's phase (see RunPhase.h) and acted on here. `closerPid`: the later launcher that sent
    // the close, when it said so (0: not known).
    void OnProtocolMessage(ProtocolMessage message, bool postedBeforePackage = false,
                           DWORD closerPid = 0);
    // Runs a message handler of the frame; once no handler is running any more, takes a close or
    // a signal that came while one waited.
    template <typename Handler> LRESULT RunHandler(Handler handler);
    // After the run's start or a signal: a package runs, or the frame closes.
    void Continue(RunStep step);
    // A close from outside ends the run (the watchdog's, a later launcher's, or anyone else's).
    void EndRunByClose(DWORD closerPid = 0);
    // The ends of the setups the run started; a package's setup that failed without a signal
    // ends the run.
    void WatchRunningSetup();
    // Every close removes the upgrade marker, unless the run leaves the main product removed.
    void RemoveUpgradeMarker();

    CLauncherView m_wndView;
    // Nobody answers (/quiet, /passive).
    const bool m_bUnattended;
    CWindowUser m_user;
    // The run's user with /quiet or /passive; the window's user otherwise.
    CQuietUser m_quietUser;
    Host m_host{*this};
    CRun m_run;
    RunPhase m_phase = RunPhase::Created;
    // Depth of message handlers of this frame running now; above 1 while a handler waits in a
    // modal loop that dispatches another message to the frame.
    int m_nHandlerDepth = 0;
    // The running package's signal came while a handler waited.
    bool m_bSignalKept = false;
    // The watchdog has asked the frame to close.
    bool m_bWatchdogExpired = false;
};
