// The hidden frame: creation, the start message, the watchdog, close and destruction.
#include "launcher/MainFrame.h"

#include "common/Trace.h"
#include "framework/Modal.h"
#include "detection/WindowsInstaller.h"
#include "launcher/SetupApp.h"
#include "launcher/Watchdog.h"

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

CMainFrame::CMainFrame(CVel12App& app)
    : CFrameWnd(app), CSetupState(BuildDistribution()), m_theApp(app) {}

CMainFrame::~CMainFrame() = default;

int CMainFrame::Uninstall(const char* productCode, int bShowUI) {
    return UninstallProduct(m_hWnd, productCode, bShowUI);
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
    // The window protocol's decisions come first: they depend on what is running, not on it.
    switch (msg) {
    case WM_CLOSE:
        OnCloseRequest();
        return 0;
    case WM_PACKAGEDONE:
        OnSignalArrival(static_cast<DWORD>(GetMessageTime()));
        return 0;
    case WM_STARTSETUP:
        // The driver runs once per launcher; another program posting the message again would
        // start the whole run a second time.
        if (m_bStarted) {
            TraceMessage("CMainFrame::OnStartSetup() already started, message ignored\n");
            return 0;
        }
        m_bStarted = true;
        break;
    }

    ++m_nHandlerDepth;
    LRESULT result = 0;
    switch (msg) {
    case WM_CREATE:
        result = OnCreate(reinterpret_cast<CREATESTRUCTA*>(lParam));
        break;
    case WM_SETFOCUS:
        OnSetFocus();
        break;
    case WM_TIMER:
        OnTimer(wParam);
        result = CFrameWnd::WindowProc(msg, wParam, lParam);
        break;
    case WM_DESTROY:
        OnDestroy();
        result = CFrameWnd::WindowProc(msg, wParam, lParam);
        break;
    case WM_STARTSETUP:
        result = OnStartSetup(wParam, lParam);
        break;
    default:
        result = CFrameWnd::WindowProc(msg, wParam, lParam);
        break;
    }
    --m_nHandlerDepth;

    if (m_nHandlerDepth == 0 && m_hWnd)
        AfterHandlers();
    return result;
}

void CMainFrame::OnCloseRequest() {
    if (m_nHandlerDepth == 0) {
        OnClose();
        return;
    }
    // A handler waits in a box, a dialog or the Installer's removal, whose loop dispatched this
    // close. Destroying the frame now would pull it from under that handler; making the user
    // answer first would keep this launcher (and its upgrade marker) beside a later one. So the
    // marker goes now, the launcher's boxes end as if cancelled, and the frame closes as soon as
    // the handler has returned.
    if (m_bCloseRequested)
        return;
    m_bCloseRequested = true;
    DeleteUpgradeMarker();
    CancelModalLoops();
}

void CMainFrame::OnSignalArrival(DWORD postedAt) {
    if (!m_bPackageRunning) {
        TraceMessage("CMainFrame::OnPackageSignal() no package running, signal ignored\n");
        return;
    }
    // A second signal of the package before, or a stray one that waited in the queue while
    // the next package was started.
    if (static_cast<LONG>(postedAt - m_dwPackageStartTick) < 0) {
        TraceMessage("CMainFrame::OnPackageSignal() signal posted before the running package was "
                     "started, ignored\n");
        return;
    }
    if (m_bCloseRequested) {
        TraceMessage("CMainFrame::OnPackageSignal() closing, signal ignored\n");
        return;
    }
    if (m_nHandlerDepth > 0) {
        m_bSignalKept = true;
        return;
    }
    TakeSignal();
}

void CMainFrame::AfterHandlers() {
    if (m_bCloseRequested) {
        m_bCloseRequested = false;
        m_bSignalKept = false;
        OnClose();
    } else if (m_bSignalKept) {
        m_bSignalKept = false;
        TakeSignal();
    }
}

void CMainFrame::TakeSignal() {
    ++m_nHandlerDepth;
    OnPackageSignal(0, 0);
    --m_nHandlerDepth;
    if (m_nHandlerDepth == 0 && m_hWnd)
        AfterHandlers();
}

bool CMainFrame::IsCloseRequested() const {
    MSG queued;
    const bool closeQueued =
        PeekMessageA(&queued, m_hWnd, WM_CLOSE, WM_CLOSE, PM_NOREMOVE | PM_NOYIELD) != 0;
    return closeQueued || m_bCloseRequested;
}

int CMainFrame::OnCreate(CREATESTRUCTA* cs) {
    if (CFrameWnd::WindowProc(WM_CREATE, 0, reinterpret_cast<LPARAM>(cs)) == -1)
        return -1;
    if (!m_wndView.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 0, 0,
                            m_hWnd, AFX_IDW_PANE_FIRST))
        return -1;
    PostMessage(WM_STARTSETUP, 0, 0);
    return 0;
}

void CMainFrame::OnSetFocus() {
    SetFocus(m_wndView.m_hWnd);
}

void CMainFrame::OnTimer(UINT_PTR) {
    if (WatchdogExpired(GetTickCount(), m_dwStartTick))
        PostMessage(WM_CLOSE, 0, 0);
}

void CMainFrame::OnDestroy() {
    KillTimer(m_hWnd, ID_TIMER_WATCHDOG);
    m_pVoiceList.reset();
}

void CMainFrame::OnClose() {
    DeleteUpgradeMarker();
    CFrameWnd::WindowProc(WM_CLOSE, 0, 0);
}
