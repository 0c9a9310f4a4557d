// CMainFrame, the launcher's one hidden window and the owner of a run; CLauncherView, its empty
// client view; the window protocol and the upgrade marker.
#pragma once

#include <windows.h>

#include "common/WindowProtocol.h"
#include "framework/Wnd.h"
#include "launcher/RunPhase.h"
#include "state/RunWindow.h"
#include "state/SetupState.h"

class CVel12App;

constexpr UINT_PTR ID_TIMER_WATCHDOG = 100;
constexpr UINT WATCHDOG_PERIOD_MS = 60000;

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

// The frame holds the run's state and dispatches the window protocol; the driver and the
// sequencing are its handlers. What the subsystems need of a window they reach through
// IRunWindow.
class CMainFrame : public CFrameWnd, public CSetupState, public IRunWindow {
  public:
    explicit CMainFrame(CVel12App& app);
    ~CMainFrame() override;

    // Installation driver (launcher/Driver.cpp) and package sequencing (launcher/Sequencing.cpp).
    LRESULT OnStartSetup(WPARAM wParam, LPARAM lParam);
    LRESULT OnPackageSignal(WPARAM wParam, LPARAM lParam);
    BOOL InstallNextPackage(int index);

    // IRunWindow. IsCloseRequested: a close came while a handler waited, or one waits in the
    // queue.
    HWND Owner() const override { return m_hWnd; }
    int AppMessageBox(const char* text, UINT type) override;
    int FrameMessageBox(const char* text, UINT type) override;
    bool IsCloseRequested() const override;
    bool IsVistaOrLater() const override;

  protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool OnCmdMsg(UINT id) override;

  private:
    int OnCreate(CREATESTRUCTA* cs);
    void OnSetFocus();
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnClose();
    // The language of the run before any dialog: the installed main product's, or the only
    // language variant of it that the medium carries.
    void ChooseLanguage();
    // Ends the run: posts WM_CLOSE to the frame; answers 0 for the handler to return.
    LRESULT Close();
    // Waits, handling the frame's messages, until the earlier launcher asked to close at start
    // has gone, at most half a minute.
    void WaitForEarlierLauncher();
    // The application object the frame was made with (the framework keeps it as its base).
    const CVel12App& TheApp() const;

    // The window protocol: the start message, a completion signal or a close, decided by the
    // run's phase (see RunPhase.h) and acted on here.
    void OnProtocolMessage(ProtocolMessage message, bool postedBeforePackage = false);
    // Runs a message handler of the frame; once no handler is running any more, takes a close or
    // a signal that came while one waited.
    template <typename Handler> LRESULT RunHandler(Handler handler);

    CLauncherView m_wndView;
    RunPhase m_phase = RunPhase::Created;
    // Depth of message handlers of this frame running now; above 1 while a handler waits in a
    // modal loop that dispatches another message to the frame.
    int m_nHandlerDepth = 0;
    // The running package's signal came while a handler waited.
    bool m_bSignalKept = false;
    // When the running package's setup was started: a signal posted before is not its end.
    DWORD m_dwPackageStartTick = 0;
};

// Upgrade marker: the sub-key "UpgradeInstall" of HKEY_LOCAL_MACHINE "SOFTWARE\Scrivo".
int SetUpgradeMarker();
int DeleteUpgradeMarker();
