// Start-up and shutdown of setup.exe: the Windows version, the switches, the logs, the list of
// switches, the request to an earlier launcher to close, the window class and the hidden frame;
// the exit code.
#include "launcher/SetupApp.h"

#include <cstring>
#include <memory>

#include "common/Path.h"
#include "common/RunReport.h"
#include "common/Trace.h"
#include "common/WideText.h"
#include "detection/InstallerTemp.h"
#include "framework/Handle.h"
#include "framework/String.h"
#include "launcher/MainFrame.h"
#include "launcher/PlanConsole.h"
#include "plan/PlanReport.h"
#include "ui/QuietUser.h"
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
// of them for the run to wait for.
void CloseEarlierLaunchers(CWindowsWindows& windows) {
    HWND earlier = nullptr;
    while ((earlier = FindWindowExA(nullptr, earlier, LAUNCHER_WINDOW_CLASS, nullptr))) {
        PostMessageA(earlier, WM_CLOSE, GetCurrentProcessId(), LAUNCHER_CLOSE_TAG);
        DWORD pid = 0;
        GetWindowThreadProcessId(earlier, &pid);
        TraceMessage(REPORT_ASKED_TO_CLOSE, pid);
        windows.AddEarlierLauncher(earlier);
    }
}

// The folder and name that the run's other files start with: its own log's, without ".log", in
// the ANSI code page; empty when the run has no log of its own.
CString RunFileStem(const char* runLog) {
    const CString log = Utf8ToAnsi(runLog);
    const int extension = 4;
    return log.GetLength() > extension ? CString(log, log.GetLength() - extension) : CString();
}

// What a /plan run needs of a window: a wait that looks again every tenth of a second. It has
// no window whose messages would need handling, no box to end and no timer: nothing else is
// asked of it.
class CPlanWindow final : public IRunWindow {
  public:
    void PostClose() override {}
    void EndBoxes() override {}
    void Close() override {}
    void SetTimer(unsigned, unsigned) override {}
    bool IsSignalQueued() override { return false; }
    bool WaitWhile(CFunctionRef<bool()> condition, unsigned long patienceMs) override {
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

// The folders that the run's own log may go to, in this order, each with its trailing backslash,
// in UTF-8 (empty where the system names none): the user's temporary folder (as SYSTEM, the
// system's), which a missing %TEMP% leaves unusable, then the system's, the Windows folder's Temp.
constexpr int kRunLogFolders = 2;
void RunLogFolders(CString (&folders)[kRunLogFolders]) {
    wchar_t folder[MAX_PATH + 1] = L"";
    DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    folders[0] = length > 0 && length <= MAX_PATH ? WideToUtf8(folder) : CString();
    length = GetSystemWindowsDirectoryW(folder, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH - 6)
        return;
    folders[1] = WideToUtf8(folder);
    if (folders[1][folders[1].GetLength() - 1] != '\\')
        folders[1] += '\\';
    folders[1] += "Temp\\";
}

// The setups' command lines are ANSI: a target folder read in UTF-8 is taken in the code page,
// and one with a character the code page cannot write is refused.
void TakeTargetFolderInAnsi(SetupSwitches& switches) {
    if (switches.strTargetFolder.IsEmpty())
        return;
    const CString ansi = Utf8ToAnsi(switches.strTargetFolder);
    // No folder name holds a '?': one is a character the code page lacks.
    if (std::strchr(ansi, '?') && switches.strError.IsEmpty())
        switches.strError.Format("the target folder \"%s\" holds a character that the system's "
                                 "code page cannot write",
                                 ansi.c_str());
    switches.strTargetFolder = ansi;
}

} // namespace

CVel12App::CVel12App() = default;

// The frame's window is gone when the message loop has ended; the object goes with the app.
CVel12App::~CVel12App() = default;

BOOL CVel12App::InitInstance() {
    m_bClassRegistered = false;

    m_osvi = OSVERSIONINFOA{};
    m_osvi.dwOSVersionInfoSize = sizeof m_osvi;
    GetVersionExA(&m_osvi);

    // Read from the Unicode command line, in UTF-8, so that /log takes any name Windows allows;
    // the switches and names are ASCII, which no other character's bytes are in UTF-8.
    const CString commandLine = WideToUtf8(GetCommandLineW());
    m_options.switches = ParseSetupSwitches(CommandLineArguments(commandLine));
    TakeTargetFolderInAnsi(m_options.switches);
    m_bCleanAll = m_options.switches.bCleanAll;
    m_bClean3 = m_options.switches.bClean3;
    if (!StartLogs())
        return FALSE;
    // Nothing else is done: no earlier launcher is asked to close.
    if (m_options.switches.bHelp) {
        ShowSwitches();
        return FALSE;
    }

    // After the logs, which stay in the folder they were given: the Installer's queries of the
    // survey, /plan's too, need a temporary folder that exists.
    GiveTheInstallerATemporaryFolder();
    // The system always names the running program's own file.
    (void)GetModuleFolder(m_options.strLauncherFolder);
    m_options.strRunFileStem = RunFileStem(m_log.RunLogPath());
    // Who asks for a log of the run, or has nobody to ask why a setup failed, has each setup's
    // Installer log its installation beside it.
    if (IsUnattended(m_options.switches) || !m_options.switches.strLogFile.IsEmpty())
        m_options.strInstallLogStem = m_options.strRunFileStem;
    m_options.bVistaOrLater = IsVistaOrLater();
    // A plan asks no earlier launcher to close and makes no window that pkgping or a later
    // launcher could take for a launcher's.
    if (m_options.switches.bPlan || m_options.switches.bCheck) {
        WritePlanAlone();
        return FALSE;
    }
    // Held until this launcher's window exists.
    const CStartTurn turn;
    CloseEarlierLaunchers(m_machine.windows);
    return MakeFrame() ? TRUE : FALSE;
}

bool CVel12App::MakeFrame() {
    if (!RegisterLauncherWindowClass(m_hInstance)) {
        TraceMessage("CVel12App::InitInstance> Class Registration Failed\n");
        return false;
    }
    m_bClassRegistered = true;

    m_pFrame = std::make_unique<CMainFrame>(*this, m_options, m_machine.Parts());
    m_pMainWnd = m_pFrame.get();
    if (!m_pFrame->LoadFrame(IDR_MAINFRAME, FRAME_STYLE, nullptr)) {
        // Without its window the launcher cannot run: end quietly, as with a refused start.
        m_pMainWnd = nullptr;
        m_pFrame.reset();
        return false;
    }
    AllowProtocolMessages(m_pFrame->m_hWnd, m_pfnUser32Lookup);
    // The Installer's basic UI during a removal is the frame's.
    m_machine.installer.SetOwner(m_pFrame->m_hWnd);
    // With nobody at the screen the frame is not shown even for that instant.
    if (!IsUnattended(m_options.switches)) {
        ShowWindow(m_pFrame->m_hWnd, SW_SHOW);
        ShowWindow(m_pFrame->m_hWnd, SW_HIDE);
    }
    UpdateWindow(m_pFrame->m_hWnd);
    return true;
}

int CVel12App::ExitInstance() {
    // An unattended run tells its outcome; a launcher that could not even run its frame failed.
    unsigned long exitCode = static_cast<unsigned long>(CWinApp::ExitInstance());
    if (m_bEndedAtStart)
        exitCode = m_nExitCodeAtStart;
    else if (m_options.switches.bCheck ||
             (IsUnattended(m_options.switches) && m_options.switches.bPlan))
        exitCode = m_nPlanExitCode;
    else if (IsUnattended(m_options.switches))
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
    CPlanWindow window;
    CRun run(BuildDistribution(), m_options, nobody, window, m_machine.Parts());
    run.PlanOnly();
    m_nPlanExitCode = run.ExitCode();
    const CPlanConsole console;
    if (!console.IsThere())
        return;
    if (run.HasPlan() && m_options.switches.bCheck &&
        CheckExitCode(run.Plan()) == EXIT_SUCCESS_CODE) {
        CString line;
        line.Format(CHECK_UP_TO_DATE, OutcomeText(run.Plan().outcome).keyword);
        console.Write(line);
        return;
    }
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
    if (IsUnattended(m_options.switches))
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

bool CVel12App::StartLogs() {
    CString folders[kRunLogFolders];
    RunLogFolders(folders);
    DWORD errors[kRunLogFolders] = {ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND};
    int used = -1;
    for (int i = 0; i < kRunLogFolders && used < 0; ++i) {
        const bool tried = i > 0 && EqualsIgnoringAsciiCase(folders[i], folders[0]);
        if (!folders[i].IsEmpty() && !tried && m_log.StartRunLog(folders[i], errors[i]))
            used = i;
    }
    const bool runLog = used >= 0;
    // The list of switches writes no file of the administrator's.
    const CString& file = m_options.switches.strLogFile;
    // A relative path is the system's to resolve, against the folder the launcher started in.
    const CString path = m_options.switches.bHelp ? CString() : file;
    LogFileRefusal refusal = LogFileRefusal::None;
    DWORD error = 0;
    const bool appended = path.IsEmpty() || m_log.AppendTo(path, refusal, error);
    // Where the run's own log is, and why it is not in the user's temporary folder, go to FILE
    // too.
    CString notCreated;
    notCreated.Format("no log could be created in %s (error %lu)", Utf8ToAnsi(folders[0]).c_str(),
                      errors[0]);
    if (runLog) {
        TraceMessage(REPORT_RUN_LOG, Utf8ToAnsi(m_log.RunLogPath()).c_str());
        if (used > 0)
            TraceMessage("CVel12App::InitInstance> %s: the log is in %s\n", notCreated.c_str(),
                         Utf8ToAnsi(folders[used]).c_str());
        RemoveOldRunLogs(folders[used], FileNameOfPath(m_log.RunLogPath()));
    } else {
        CString folder;
        folder.Format(" nor in %s (error %lu)", Utf8ToAnsi(folders[1]).c_str(), errors[1]);
        notCreated += folder;
        TraceMessage("CVel12App::InitInstance> %s\n", notCreated.c_str());
    }
    // Nobody would learn what the run did: it stops before it starts (a FILE that cannot be
    // written either is said below).
    if (!runLog && path.IsEmpty() && IsUnattended(m_options.switches) &&
        !m_options.switches.bHelp) {
        EndAtStart(RunOutcome::LogFailure, notCreated);
        return false;
    }
    if (appended)
        return true;
    CString why;
    if (refusal != LogFileRefusal::None)
        why = LogFileRefusalText(refusal);
    else
        why.Format("error %lu", error);
    CString detail;
    detail.Format("the log %s cannot be written (%s)", Utf8ToAnsi(path).c_str(), why.c_str());
    if (!IsUnattended(m_options.switches)) {
        TraceMessage("CVel12App::InitInstance> %s: the run goes on without it\n", detail.c_str());
        return true;
    }
    // Nobody would learn that the record asked for is missing: the run stops before it starts.
    TraceMessage("CVel12App::InitInstance> %s: the run ends\n", detail.c_str());
    EndAtStart(RunOutcome::LogFailure, detail);
    return false;
}

void CVel12App::ShowSwitches() {
    CString text;
    text.Load(IDS_SWITCHES_HELP);
    const BoxRequest box{0, text, nullptr, MB_OK | MB_ICONINFORMATION};
    if (IsUnattended(m_options.switches)) {
        CQuietUser nobody;
        nobody.Ask(box);
    } else {
        CWindowUser person;
        person.Ask(box);
    }
    EndAtStart(RunOutcome::HelpShown, "");
}

void CVel12App::EndAtStart(RunOutcome outcome, const char* detail) {
    if (*detail)
        TraceMessage(REPORT_OUTCOME, OutcomeText(outcome).keyword, detail);
    else
        TraceMessage(REPORT_OUTCOME_ALONE, OutcomeText(outcome).keyword);
    m_bEndedAtStart = true;
    m_nExitCodeAtStart = ExitCodeOf(outcome, 0);
}

bool CVel12App::IsVistaOrLater() const {
    return m_osvi.dwMajorVersion >= 6;
}
