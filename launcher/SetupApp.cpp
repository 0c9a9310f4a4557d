// Start-up and shutdown of setup.exe: the Windows version, the switches, the request to an
// earlier launcher to close, the window class and the hidden frame; the exit code.
#include "launcher/SetupApp.h"

#include "common/Path.h"
#include "common/RunLogName.h"
#include "common/RunReport.h"
#include "common/Trace.h"
#include "framework/Handle.h"
#include "framework/String.h"
#include "launcher/MainFrame.h"
#include "launcher/PlanConsole.h"
#include "plan/PlanReport.h"
#include "ui/WindowUser.h"
#include "ui/resource.h"

namespace {

// WS_OVERLAPPEDWINDOW with the framework's FWS_ADDTOTITLE.
constexpr DWORD FRAME_STYLE = 0x00CF8000;

// Launchers started in the same instant take turns at start: each in turn asks every launcher
// window that exists to close and then creates its own, so the one started last is the one that
// goes on, as when they start seconds apart. A launcher that holds the turn for longer than this
// (hung) no longer holds up the others.
constexpr const char* START_TURN_MUTEX = "Local\\ScrivoSetupStartTurn";
constexpr DWORD START_TURN_PATIENCE_MS = 10000;

class CStartTurn {
  public:
    CStartTurn() : m_mutex(CreateMutexA(nullptr, FALSE, START_TURN_MUTEX)) {
        if (!m_mutex)
            return;
        const DWORD wait = WaitForSingleObject(m_mutex.get(), START_TURN_PATIENCE_MS);
        // An abandoned turn (a launcher killed at start) is this one's as well.
        m_bHeld = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    }
    ~CStartTurn() {
        if (m_bHeld)
            ReleaseMutex(m_mutex.get());
    }
    CStartTurn(const CStartTurn&) = delete;
    CStartTurn& operator=(const CStartTurn&) = delete;

  private:
    UniqueHandle m_mutex;
    bool m_bHeld = false;
};

// Asks every launcher window there is to close, naming this launcher, and keeps the first few
// of them.
void CloseEarlierLaunchers(RunOptions& options) {
    HWND earlier = nullptr;
    while ((earlier = FindWindowExA(nullptr, earlier, LAUNCHER_WINDOW_CLASS, nullptr))) {
        PostMessageA(earlier, WM_CLOSE, GetCurrentProcessId(), LAUNCHER_CLOSE_TAG);
        DWORD pid = 0;
        GetWindowThreadProcessId(earlier, &pid);
        TraceMessage(REPORT_ASKED_TO_CLOSE, pid);
        if (options.nEarlierLaunchers < RunOptions::kMaxEarlier)
            options.hEarlierLaunchers[options.nEarlierLaunchers++] = earlier;
    }
}

// The folder and name that the run's files start with: beside the run's log, or in the
// temporary folder, where the run's log goes when none is named. A full path: the Installer
// writes its logs from a process of its own.
CString RunFileStem(const char* logFile) {
    CString folder;
    if (*logFile) {
        CString full;
        const DWORD size = GetFullPathNameA(logFile, 0, nullptr, nullptr);
        if (size > 0 && GetFullPathNameA(logFile, size, full.GetBuffer(static_cast<int>(size)),
                                         nullptr) < size) {
            full.ReleaseBuffer();
            folder = FolderOfPath(full);
        }
    } else {
        const DWORD size = GetTempPathA(0, nullptr);
        if (size > 0 && GetTempPathA(size, folder.GetBuffer(static_cast<int>(size))) < size)
            folder.ReleaseBuffer();
        else
            folder.Empty();
    }
    if (folder.IsEmpty())
        return folder;
    SYSTEMTIME now;
    GetLocalTime(&now);
    folder += RunFileName(RunStamp{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                                   now.wSecond, GetCurrentProcessId()},
                          "");
    return folder;
}

// What a /plan run needs of a host: a wait that looks again every tenth of a second. It has no
// window whose messages would need handling, and starts no watchdog.
class CPlanHost final : public IRunHost {
  public:
    void StartWatchdog() override {}
    bool WaitWhile(CFunctionRef<bool()> condition, DWORD patienceMs) override {
        const DWORD start = GetTickCount();
        while (condition()) {
            if (GetTickCount() - start >= patienceMs)
                return false;
            Sleep(100);
        }
        return true;
    }
};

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
    // A log that cannot be written does not stop the run.
    DWORD logError = 0;
    if (!m_options.switches.strLogFile.IsEmpty() &&
        !m_log.Start(m_options.switches.strLogFile, logError))
        TraceMessage("CVel12App::InitInstance> the log %s cannot be written (error %lu): the run "
                     "goes on without it\n",
                     m_options.switches.strLogFile.c_str(), logError);

    GetModuleFolder(m_options.strLauncherFolder);
    m_options.strRunFileStem = RunFileStem(m_options.switches.strLogFile);
    m_options.bVistaOrLater = IsVistaOrLater() != FALSE;
    // A plan asks no earlier launcher to close and makes no window that pkgping or a later
    // launcher could take for a launcher's.
    if (m_options.switches.bPlan) {
        WritePlanAlone();
        return FALSE;
    }
    // Held until this launcher's window exists.
    const CStartTurn turn;
    CloseEarlierLaunchers(m_options);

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
    if (m_options.switches.bQuiet && m_options.switches.bPlan)
        exitCode = m_nPlanExitCode;
    else if (m_options.switches.bQuiet)
        exitCode = m_pFrame ? m_pFrame->Run().ExitCode() : EXIT_INSTALL_FAILURE;
    TraceMessage(REPORT_EXIT_CODE, exitCode);
    TraceEndOpenLine();
    m_log.End(exitCode);
    m_pMainWnd = nullptr;
    m_pFrame.reset();
    if (m_bClassRegistered)
        UnregisterClassA(LAUNCHER_WINDOW_CLASS, m_hInstance);
    return static_cast<int>(exitCode);
}

void CVel12App::WritePlanAlone() {
    CQuietUser nobody;
    CPlanHost host;
    CRun run(BuildDistribution(), m_options, nobody, host);
    run.PlanOnly();
    m_nPlanExitCode = run.ExitCode();
    const CPlanConsole console;
    if (!console.IsThere())
        return;
    if (run.HasPlan()) {
        WritePlanLines(
            run.Plan(),
            [](unsigned stringId) {
                CString text;
                text.Load(stringId);
                return text;
            },
            [&console](const char* line) { console.Write(line); });
        return;
    }
    CString line;
    if (run.OutcomeDetail().IsEmpty())
        line.Format(REPORT_OUTCOME_ALONE, OutcomeText(run.Outcome()).keyword);
    else
        line.Format(REPORT_OUTCOME, OutcomeText(run.Outcome()).keyword,
                    run.OutcomeDetail().c_str());
    console.Write(line);
}

bool CVel12App::OnCmdMsg(UINT id) {
    if (id != ID_APP_ABOUT)
        return false;
    if (m_options.switches.bQuiet)
        return true;
    const HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    TraceMessage(REPORT_DIALOG_SHOWN, REPORT_DIALOG_ABOUT);
    CAboutDlg about(owner);
    const INT_PTR answer = about.DoModal();
    TraceMessage(REPORT_DIALOG_ANSWERED, REPORT_DIALOG_ABOUT,
                 answer == IDOK                    ? REPORT_ANSWER_OK
                 : IsLauncherCloseRequested(owner) ? REPORT_ANSWER_CLOSED
                                                   : REPORT_ANSWER_CANCEL);
    return true;
}

BOOL CVel12App::IsVistaOrLater() const {
    return m_osvi.dwMajorVersion >= 6 ? TRUE : FALSE;
}
