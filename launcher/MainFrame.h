// CMainFrame, the launcher's one hidden window and the owner of a run; CLauncherView, its empty
// client view; the window protocol and the upgrade marker.
#pragma once

#include <windows.h>

#include "framework/Wnd.h"
#include "launcher/SetupState.h"

class CVel12App;

constexpr const char* LAUNCHER_WINDOW_CLASS = "SCVSETUP";
constexpr UINT WM_PACKAGEDONE = WM_USER + 1; // 1025, posted by pkgping
constexpr UINT WM_STARTSETUP = WM_USER + 2;  // 1026, posted by the frame to itself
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

class CMainFrame : public CFrameWnd, public CSetupState {
  public:
    explicit CMainFrame(CVel12App& app);
    ~CMainFrame() override;

    // Windows Installer removal with the frame owning the Installer's user interface.
    int Uninstall(const char* productCode, int bShowUI);

    // Installation driver (launcher/Driver.cpp) and package sequencing (launcher/Sequencing.cpp).
    LRESULT OnStartSetup(WPARAM wParam, LPARAM lParam);
    LRESULT OnPackageSignal(WPARAM wParam, LPARAM lParam);
    BOOL InstallNextPackage(int index);

    // Check of the medium (detection/SourceCheck.cpp).
    bool CheckSourcePaths();

    // Setup launch (runner/RunInstall.cpp) and post-install actions (runner/PostInstall.cpp).
    int RunInstall(int index);
    int LookForScrivoIcon(int folderId, CString& path);
    int RegistryMapIniFile();
    int RegistryAddNewValue(HKEY key, const char* valueName, const char* value);

    // The user's choices (ui/Preferences.cpp).
    BOOL CollectUserPreferences();

    // True once the run is to end: a close was taken while a handler waited, or one waits in
    // the queue. Nothing is removed or started after that.
    bool IsCloseRequested() const;

    // A message box owned by the frame, titled with the launcher's box title.
    int FrameMessageBox(const char* text, UINT flags);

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

    // The window protocol: what a close, a completion signal and the start message do, decided
    // by whether a handler of this frame is running and whether a package runs.
    void OnCloseRequest();
    void OnSignalArrival(DWORD postedAt);
    // Runs once no handler of this frame is running any more: a close taken meanwhile, then a
    // signal kept meanwhile.
    void AfterHandlers();
    void TakeSignal();

    CVel12App& m_theApp;
    CLauncherView m_wndView;
    // Depth of message handlers of this frame running now; above 1 while a handler waits in a
    // modal loop that dispatches another message to the frame.
    int m_nHandlerDepth = 0;
    bool m_bStarted = false;
    // A close arrived while a handler waited: the upgrade marker is gone, the launcher's boxes
    // have ended, and the frame closes as soon as the handler returns.
    bool m_bCloseRequested = false;
    // A component setup has been started and its completion signal not yet handled; it was
    // started at m_dwPackageStartTick, so a signal posted before then is not its end.
    bool m_bPackageRunning = false;
    DWORD m_dwPackageStartTick = 0; // set by RunInstall
    // The running package's signal arrived while a handler waited; it is handled once the
    // handler has returned.
    bool m_bSignalKept = false;
};

// Upgrade marker: the sub-key "UpgradeInstall" of HKEY_LOCAL_MACHINE "SOFTWARE\Scrivo".
int SetUpgradeMarker();
int DeleteUpgradeMarker();
int DeleteRegistrySubKey(HKEY root, const char* keyPath, const char* subKeyName);
