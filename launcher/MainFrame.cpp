// The hidden frame: creation, the window protocol, the watchdog, close and destruction.
#include "launcher/MainFrame.h"

#include "common/RunReport.h"
#include "common/Trace.h"
#include "framework/Modal.h"
#include "launcher/UpgradeMarker.h"
#include "launcher/Watchdog.h"

namespace {
// How often a wait of the run looks again at what it waits for.
constexpr DWORD WAIT_POLL_MS = 100;
} // namespace

// CLauncherView

BOOL CLauncherView::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    cs.style &= ~static_cast<LONG>(WS_BORDER);
    m_strClass =
        RegisterWindowClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursorA(nullptr, IDC_ARROW),
                            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr);
    cs.lpszClass = m_strClass;
    return TRUE;
}

LRESULT CLauncherView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(m_hWnd, &ps);
        EndPaint(m_hWnd, &ps);
        return 0;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

// CMainFrame

BOOL RegisterLauncherWindowClass(HINSTANCE instance) {
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(128));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = LAUNCHER_WINDOW_CLASS;
    return RegisterNamedWindowClass(wc);
}

CMainFrame::CMainFrame(CWinApp& app, const RunOptions& options)
    : CFrameWnd(app), m_bUnattended(IsUnattended(options.switches)),
      m_quietUser(options.switches.bPassive),
      m_run(BuildDistribution(), options,
            m_bUnattended ? static_cast<IRunUser&>(m_quietUser) : m_user, m_host) {}

CMainFrame::~CMainFrame() = default;

void CMainFrame::Host::StartWatchdog() {
    m_frame.m_dwStartTick = GetTickCount();
    SetTimer(m_frame.m_hWnd, ID_TIMER_WATCHDOG, WATCHDOG_PERIOD_MS, nullptr);
}

bool CMainFrame::Host::WaitWhile(CFunctionRef<bool()> condition, DWORD patienceMs) {
    const DWORD start = GetTickCount();
    while (condition()) {
        if (m_frame.m_user.IsCloseRequested() || GetTickCount() - start >= patienceMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, WAIT_POLL_MS, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return true;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
    cs.lpszClass = LAUNCHER_WINDOW_CLASS;
    return CFrameWnd::PreCreateWindow(cs) ? TRUE : FALSE;
}

bool CMainFrame::OnCmdMsg(UINT id) {
    // The view handles no commands of its own, so routing goes straight to the frame's.
    return CFrameWnd::OnCmdMsg(id);
}

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_STARTSETUP:
        OnProtocolMessage(ProtocolMessage::Start);
        return 0;
    case WM_PACKAGEDONE:
        OnProtocolMessage(
            ProtocolMessage::Signal,
            static_cast<LONG>(static_cast<DWORD>(GetMessageTime()) - m_run.PackageStartTick()) < 0);
        return 0;
    case WM_CLOSE:
        // A later launcher names itself; anyone else is not known.
        OnProtocolMessage(ProtocolMessage::Close, false,
                          static_cast<unsigned long>(lParam) == LAUNCHER_CLOSE_TAG
                              ? static_cast<DWORD>(wParam)
                              : 0);
        return 0;
    }
    return RunHandler([&] {
        switch (msg) {
        case WM_CREATE:
            return static_cast<LRESULT>(OnCreate(reinterpret_cast<CREATESTRUCTA*>(lParam)));
        case WM_SETFOCUS:
            OnSetFocus();
            return LRESULT{0};
        case WM_TIMER:
            OnTimer(wParam);
            break;
        case WM_DESTROY:
            OnDestroy();
            break;
        }
        return CFrameWnd::WindowProc(msg, wParam, lParam);
    });
}

template <typename Handler> LRESULT CMainFrame::RunHandler(Handler handler) {
    ++m_nHandlerDepth;
    const LRESULT result = handler();
    --m_nHandlerDepth;
    if (m_nHandlerDepth > 0 || !m_hWnd)
        return result;
    // No handler waits any more: a close or a signal that came meanwhile is taken now.
    if (m_phase == RunPhase::Closing) {
        m_bSignalKept = false;
        OnClose();
    } else if (m_bSignalKept) {
        m_bSignalKept = false;
        OnProtocolMessage(ProtocolMessage::Signal);
    }
    return result;
}

void CMainFrame::OnProtocolMessage(ProtocolMessage message, bool postedBeforePackage,
                                   DWORD closerPid) {
    switch (ReactTo(m_phase, message, m_nHandlerDepth > 0, postedBeforePackage)) {
    case Reaction::Handle:
        if (message == ProtocolMessage::Start) {
            m_phase = RunPhase::Driving;
            RunHandler([&] {
                Continue(m_run.Start());
                return LRESULT{0};
            });
        } else {
            m_phase = RunPhase::FinishingPackage;
            RunHandler([&] {
                Continue(m_run.OnPackageSignal());
                return LRESULT{0};
            });
        }
        break;
    case Reaction::Keep:
        m_bSignalKept = true;
        break;
    case Reaction::CloseNow:
        EndRunByClose(closerPid);
        OnClose();
        break;
    case Reaction::CloseAfterHandler:
        EndRunByClose(closerPid);
        m_phase = RunPhase::Closing;
        RemoveUpgradeMarker();
        CancelModalLoops();
        break;
    case Reaction::IgnoreAlreadyStarted:
        TraceMessage("CMainFrame::OnStartSetup() already started, message ignored\n");
        break;
    case Reaction::IgnoreNoPackageRunning:
        TraceMessage("CMainFrame::OnPackageSignal() no package running, signal ignored\n");
        TraceMessage(REPORT_SIGNAL_IGNORED, REPORT_SIGNAL_NO_PACKAGE);
        break;
    case Reaction::IgnorePostedBeforePackage:
        TraceMessage("CMainFrame::OnPackageSignal() signal posted before the running package was "
                     "started, ignored\n");
        TraceMessage(REPORT_SIGNAL_IGNORED, REPORT_SIGNAL_BEFORE_PACKAGE);
        break;
    case Reaction::IgnoreClosing:
        if (message == ProtocolMessage::Signal) {
            TraceMessage("CMainFrame::OnPackageSignal() closing, signal ignored\n");
            TraceMessage(REPORT_SIGNAL_IGNORED, REPORT_SIGNAL_CLOSING);
        }
        break;
    }
}

void CMainFrame::Continue(RunStep step) {
    if (step == RunStep::Ended) {
        PostMessage(WM_CLOSE, 0, 0);
    } else if (m_phase != RunPhase::Closing) {
        m_phase = RunPhase::WaitingForPackage;
        SetTimer(m_hWnd, ID_TIMER_SETUP_WATCH, SETUP_WATCH_PERIOD_MS, nullptr);
    }
}

void CMainFrame::EndRunByClose(DWORD closerPid) {
    if (m_bWatchdogExpired) {
        m_run.EndByClose(RunOutcome::ClosedByWatchdog);
        return;
    }
    CString closer;
    if (closerPid)
        closer.Format(REPORT_CLOSED_BY, closerPid);
    m_run.EndByClose(RunOutcome::ClosedFromOutside, closer);
}

int CMainFrame::OnCreate(CREATESTRUCTA* cs) {
    if (CFrameWnd::WindowProc(WM_CREATE, 0, reinterpret_cast<LPARAM>(cs)) == -1)
        return -1;
    if (!m_wndView.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 0, 0,
                            m_hWnd, AFX_IDW_PANE_FIRST))
        return -1;
    m_user.SetOwner(m_hWnd);
    m_quietUser.SetLauncher(m_hWnd);
    PostMessage(WM_STARTSETUP, 0, 0);
    return 0;
}

void CMainFrame::OnSetFocus() {
    SetFocus(m_wndView.m_hWnd);
}

void CMainFrame::OnTimer(UINT_PTR id) {
    if (WatchdogExpired(GetTickCount(), m_dwStartTick)) {
        m_bWatchdogExpired = true;
        PostMessage(WM_CLOSE, 0, 0);
    }
    if (id == ID_TIMER_WATCHDOG && m_phase == RunPhase::WaitingForPackage)
        m_run.ReportWaiting();
    if (id == ID_TIMER_SETUP_WATCH)
        WatchRunningSetup();
}

void CMainFrame::WatchRunningSetup() {
    // A signal already queued, or kept while a handler waits, is the package's end, whatever its
    // setup did next.
    MSG queued;
    if (m_phase != RunPhase::WaitingForPackage || m_bSignalKept ||
        PeekMessageA(&queued, m_hWnd, WM_PACKAGEDONE, WM_PACKAGEDONE, PM_NOREMOVE | PM_NOYIELD)) {
        m_run.NoteEndedSetups();
        return;
    }
    // The failure's box may be shown: a signal that comes meanwhile is no running package's.
    m_phase = RunPhase::FinishingPackage;
    Continue(m_run.CheckRunningSetup());
}

void CMainFrame::OnDestroy() {
    KillTimer(m_hWnd, ID_TIMER_WATCHDOG);
    KillTimer(m_hWnd, ID_TIMER_SETUP_WATCH);
    m_user.HideWait();
}

void CMainFrame::RemoveUpgradeMarker() {
    // Kept, or set again when a close that came during the main product's removal had removed
    // it already.
    if (m_run.KeepsUpgradeMarker())
        SetUpgradeMarker();
    else
        DeleteUpgradeMarker();
}

void CMainFrame::OnClose() {
    m_phase = RunPhase::Closed;
    // A close's outcome comes after the answer of the box it ended.
    m_run.ReportOutcome();
    RemoveUpgradeMarker();
    CFrameWnd::WindowProc(WM_CLOSE, 0, 0);
}
