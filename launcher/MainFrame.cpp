// The hidden frame: creation, the window protocol, the watchdog, close and destruction.
#include "launcher/MainFrame.h"

#include "framework/Modal.h"

namespace {
// How often a wait of the run looks again at what it waits for.
constexpr DWORD WAIT_POLL_MS = 100;
} // namespace

// CLauncherView

BOOL CLauncherView::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    // The sunken edge takes the place of the plain WS_BORDER that OnCreate asks for, so the view
    // does not get both.
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    cs.style &= ~static_cast<LONG>(WS_BORDER);
    m_strClass =
        RegisterWindowClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursorA(nullptr, IDC_ARROW),
                            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr);
    // The structure only points to the name, so the string is a member and outlives this call.
    cs.lpszClass = m_strClass;
    return TRUE;
}

LRESULT CLauncherView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // The pair draws nothing but validates the update region; without it Windows would keep
        // sending WM_PAINT.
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

// The run is built last, since it takes a reference to one of the two users and to the frame; the
// cast gives both arms of the conditional one type.
CMainFrame::CMainFrame(CWinApp& app, const RunOptions& options, const RunMachine& machine)
    : CFrameWnd(app), m_bUnattended(IsUnattended(options.switches)),
      m_quietUser(options.switches.bPassive),
      m_run(BuildDistribution(), options,
            m_bUnattended ? static_cast<IRunUser&>(m_quietUser) : m_user, *this, machine) {}

CMainFrame::~CMainFrame() = default;

void CMainFrame::PostClose() {
    PostMessage(WM_CLOSE, 0, 0);
}

void CMainFrame::EndBoxes() {
    CancelModalLoops();
}

// Goes past the frame's own WindowProc, which would hand WM_CLOSE back to the run instead of
// letting the window go.
void CMainFrame::Close() {
    CFrameWnd::WindowProc(WM_CLOSE, 0, 0);
}

void CMainFrame::SetTimer(unsigned id, unsigned periodMs) {
    ::SetTimer(m_hWnd, id, periodMs, nullptr);
}

// Only looks: the signal stays queued, and WindowProc later takes it with its posting time.
bool CMainFrame::IsSignalQueued() {
    MSG queued;
    return PeekMessageA(&queued, m_hWnd, WM_PACKAGEDONE, WM_PACKAGEDONE,
                        PM_NOREMOVE | PM_NOYIELD) != FALSE;
}

bool CMainFrame::WaitWhile(CFunctionRef<bool()> condition, unsigned long patienceMs) {
    const DWORD start = GetTickCount();
    while (condition()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (m_user.IsCloseRequested() || GetTickCount() - start >= patienceMs)
            return false;
        // With no handles this is a sleep of at most 100 ms that a new message cuts short; the
        // condition may change without any message, hence the limit.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, WAIT_POLL_MS, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            // Can re-enter WindowProc, so a close or a signal may reach the run in the middle of
            // the wait.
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
    // These three stay outside the CHandling scope below: the run opens its own for a start or a
    // signal, and a depth already above 0 would make each message look as if it came while another
    // handler waits.
    switch (msg) {
    case WM_STARTSETUP:
        m_run.OnStartMessage();
        return 0;
    case WM_PACKAGEDONE:
        // The posting time lets the run tell a stale signal: posted at 4990 with the package
        // started at 5000, the difference is -10, so it counts as posted before.
        m_run.OnSignalMessage(static_cast<DWORD>(GetMessageTime()));
        return 0;
    case WM_CLOSE:
        // A later launcher names itself; anyone else is not known.
        m_run.OnCloseMessage(static_cast<unsigned long>(lParam) == LAUNCHER_CLOSE_TAG
                                 ? static_cast<DWORD>(wParam)
                                 : 0);
        return 0;
    }
    // Any other handler of the frame: a close or a signal that comes while it waits (the About
    // box) is taken once it has returned.
    const CRun::CHandling handling(m_run);
    switch (msg) {
    case WM_CREATE:
        return OnCreate(reinterpret_cast<CREATESTRUCTA*>(lParam));
    case WM_SETFOCUS:
        OnSetFocus();
        return 0;
    case WM_TIMER:
        m_run.OnTimer(static_cast<unsigned>(wParam));
        break;
    case WM_DESTROY:
        OnDestroy();
        break;
    }
    return CFrameWnd::WindowProc(msg, wParam, lParam);
}

int CMainFrame::OnCreate(CREATESTRUCTA* cs) {
    if (CFrameWnd::WindowProc(WM_CREATE, 0, reinterpret_cast<LPARAM>(cs)) == -1)
        return -1;
    if (!m_wndView.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 0, 0,
                            m_hWnd, AFX_IDW_PANE_FIRST))
        return -1;
    m_user.SetOwner(m_hWnd);
    m_quietUser.SetLauncher(m_hWnd);
    // Posted, not called, so that window creation finishes before the run starts; both users have
    // their window by then.
    PostMessage(WM_STARTSETUP, 0, 0);
    return 0;
}

void CMainFrame::OnSetFocus() {
    SetFocus(m_wndView.m_hWnd);
}

void CMainFrame::OnDestroy() {
    // Either timer may never have been set, when the run ends early; KillTimer then merely returns
    // FALSE.
    KillTimer(m_hWnd, ID_TIMER_WATCHDOG);
    KillTimer(m_hWnd, ID_TIMER_SETUP_WATCH);
    m_user.HideWait();
}
