// Start-up and shutdown of setup.exe: the Windows version, the switches, the request to an
// earlier launcher to close, the window class and the hidden frame; the exit code.
#include "launcher/SetupApp.h"

#include "common/Path.h"
#include "common/RunReport.h"
#include "common/Trace.h"
#include "framework/String.h"
#include "launcher/MainFrame.h"
#include "ui/resource.h"

namespace {

// WS_OVERLAPPEDWINDOW with the framework's FWS_ADDTOTITLE.
constexpr DWORD FRAME_STYLE = 0x00CF8000;

class CAboutDlg : public CDialog {
  public:
    explicit CAboutDlg(HWND parent) : CDialog(IDD_ABOUTBOX, parent) {}
};

} // namespace

CVel12App::CVel12App() = default;

// The frame's window is gone when the message loop has ended; the object goes with the app.
CVel12App::~CVel12App() = default;

BOOL CVel12App::InitInstance() {
    m_bClassRegistered = 0;

    m_osvi = OSVERSIONINFOA{};
    m_osvi.dwOSVersionInfoSize = sizeof m_osvi;
    GetVersionExA(&m_osvi);

    m_options.switches = ParseSetupSwitches(m_lpCmdLine);
    m_bCleanAll = m_options.switches.bCleanAll;
    m_bClean3 = m_options.switches.bClean3;

    GetModuleFolder(m_options.strLauncherFolder);
    m_options.bVistaOrLater = IsVistaOrLater() != FALSE;
    m_options.hEarlierLauncher = FindWindowA(LAUNCHER_WINDOW_CLASS, nullptr);
    if (m_options.hEarlierLauncher)
        PostMessageA(m_options.hEarlierLauncher, WM_CLOSE, 0, 0);

    if (!RegisterLauncherWindowClass(m_hInstance)) {
        TraceMessage("CVel12App::InitInstance> Class Registration Failed\n");
        return FALSE;
    }
    m_bClassRegistered = 1;

    m_pFrame = std::make_unique<CMainFrame>(*this, m_options);
    m_pMainWnd = m_pFrame.get();
    if (!m_pFrame->LoadFrame(IDR_MAINFRAME, FRAME_STYLE, nullptr)) {
        // Without its window the launcher cannot run: end quietly, as with a refused start.
        m_pMainWnd = nullptr;
        m_pFrame.reset();
        return FALSE;
    }
    AllowProtocolMessages(m_pFrame->m_hWnd, m_pfnUser32Lookup);
    // With nobody at the screen the frame is not shown even for that instant.
    if (!m_options.switches.bQuiet) {
        ShowWindow(m_pFrame->m_hWnd, SW_SHOW);
        ShowWindow(m_pFrame->m_hWnd, SW_HIDE);
    }
    UpdateWindow(m_pFrame->m_hWnd);
    return TRUE;
}

int CVel12App::ExitInstance() {
    // An unattended run tells its outcome; a launcher that could not even run its frame failed.
    unsigned long exitCode = static_cast<unsigned long>(CWinApp::ExitInstance());
    if (m_options.switches.bQuiet)
        exitCode = m_pFrame ? m_pFrame->Run().ExitCode() : EXIT_INSTALL_FAILURE;
    TraceMessage(REPORT_EXIT_CODE, exitCode);
    m_pMainWnd = nullptr;
    m_pFrame.reset();
    if (m_bClassRegistered)
        UnregisterClassA(LAUNCHER_WINDOW_CLASS, m_hInstance);
    return static_cast<int>(exitCode);
}

bool CVel12App::OnCmdMsg(UINT id) {
    if (id != ID_APP_ABOUT)
        return false;
    if (m_options.switches.bQuiet)
        return true;
    CAboutDlg about(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr);
    about.DoModal();
    return true;
}

BOOL CVel12App::IsVistaOrLater() const {
    return m_osvi.dwMajorVersion >= 6 ? TRUE : FALSE;
}
