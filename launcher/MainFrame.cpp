// The hidden frame: creation, the start message, the watchdog, close and destruction.
#include "launcher/MainFrame.h"

#include "common/Trace.h"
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
    if (msg == WM_CLOSE && m_nHandlerDepth > 0) {
        // A handler of this frame is waiting in a dialog or message box whose modal loop
        // dispatched this close: destroying the frame now would pull it from under that
        // handler. The close is deferred until the handler has returned.
        m_bClosePending = true;
        return 0;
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
    case WM_CLOSE:
        OnClose();
        break;
    case WM_PACKAGEDONE:
        if (m_bPackageRunning && m_nHandlerDepth == 1)
            result = OnPackageSignal(wParam, lParam);
        else
            TraceMessage("CMainFrame::OnPackageSignal() no package running, signal ignored\n");
        break;
    case WM_STARTSETUP:
        result = OnStartSetup(wParam, lParam);
        break;
    default:
        result = CFrameWnd::WindowProc(msg, wParam, lParam);
        break;
    }
    --m_nHandlerDepth;

    if (m_nHandlerDepth == 0 && m_bClosePending && m_hWnd) {
        m_bClosePending = false;
        OnClose();
    }
    return result;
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
