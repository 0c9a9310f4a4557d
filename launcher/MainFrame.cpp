// The hidden frame: creation, the start message, the watchdog, close and destruction.
#include "launcher/MainFrame.h"

#include "common/Trace.h"
#include "framework/Modal.h"
#include "launcher/SetupApp.h"
#include "launcher/Watchdog.h"
#include "ui/LanguageMap.h"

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

CMainFrame::CMainFrame(CVel12App& app) : CFrameWnd(app), CSetupState(BuildDistribution()) {}

const CVel12App& CMainFrame::TheApp() const {
    return static_cast<const CVel12App&>(m_app);
}

CMainFrame::~CMainFrame() = default;

int CMainFrame::AppMessageBox(const char* text, UINT type) {
    return m_app.DoMessageBox(text, type);
}

int CMainFrame::FrameMessageBox(const char* text, UINT type) {
    CString title;
    LoadMessageTitle(*this, title);
    return ShowMessageBox(m_hWnd, text, title, type);
}

bool CMainFrame::IsVistaOrLater() const {
    return TheApp().IsVistaOrLater() != FALSE;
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
            static_cast<LONG>(static_cast<DWORD>(GetMessageTime()) - m_dwPackageStartTick) < 0);
        return 0;
    case WM_CLOSE:
        OnProtocolMessage(ProtocolMessage::Close);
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

void CMainFrame::OnProtocolMessage(ProtocolMessage message, bool postedBeforePackage) {
    switch (ReactTo(m_phase, message, m_nHandlerDepth > 0, postedBeforePackage)) {
    case Reaction::Handle:
        if (message == ProtocolMessage::Start) {
            m_phase = RunPhase::Driving;
            RunHandler([&] { return OnStartSetup(0, 0); });
        } else {
            m_phase = RunPhase::FinishingPackage;
            RunHandler([&] { return OnPackageSignal(0, 0); });
        }
        break;
    case Reaction::Keep:
        m_bSignalKept = true;
        break;
    case Reaction::CloseNow:
        OnClose();
        break;
    case Reaction::CloseAfterHandler:
        m_phase = RunPhase::Closing;
        DeleteUpgradeMarker();
        CancelModalLoops();
        break;
    case Reaction::IgnoreAlreadyStarted:
        TraceMessage("CMainFrame::OnStartSetup() already started, message ignored\n");
        break;
    case Reaction::IgnoreNoPackageRunning:
        TraceMessage("CMainFrame::OnPackageSignal() no package running, signal ignored\n");
        break;
    case Reaction::IgnorePostedBeforePackage:
        TraceMessage("CMainFrame::OnPackageSignal() signal posted before the running package was "
                     "started, ignored\n");
        break;
    case Reaction::IgnoreClosing:
        if (message == ProtocolMessage::Signal)
            TraceMessage("CMainFrame::OnPackageSignal() closing, signal ignored\n");
        break;
    }
}

bool CMainFrame::IsCloseRequested() const {
    MSG queued;
    const bool closeQueued =
        PeekMessageA(&queued, m_hWnd, WM_CLOSE, WM_CLOSE, PM_NOREMOVE | PM_NOYIELD) != 0;
    return closeQueued || m_phase == RunPhase::Closing;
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
    m_phase = RunPhase::Closed;
    DeleteUpgradeMarker();
    CFrameWnd::WindowProc(WM_CLOSE, 0, 0);
}
