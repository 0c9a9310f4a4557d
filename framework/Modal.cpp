// The thread's modal loops and the paint-only wait.
#include "framework/Modal.h"

#include <cstring>

namespace {

// The framework's windows live on the program's one thread. One slot per modal loop running,
// innermost last; a slot holds its window once the window exists. Loops nest a few deep at most
// (a box, an About box above it); deeper ones are not tracked.
constexpr size_t MAX_MODAL_DEPTH = 16;
HWND g_modalWindows[MAX_MODAL_DEPTH];
size_t g_modalDepth = 0;
bool g_modalLoopsCancelled = false;
HHOOK g_messageBoxHook = nullptr;

bool IsDialogBoxWindow(HWND hwnd) {
    char className[8] = "";
    return GetClassNameA(hwnd, className, sizeof className) > 0 &&
           std::strcmp(className, "#32770") == 0;
}

// A message box tells nobody its window; the first dialog window that the call creates is it.
LRESULT CALLBACK RecordMessageBox(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK hook = g_messageBoxHook;
    if (code == HCBT_CREATEWND && IsDialogBoxWindow(reinterpret_cast<HWND>(wParam))) {
        CModalWindowScope::Register(reinterpret_cast<HWND>(wParam));
        UnhookWindowsHookEx(hook);
        g_messageBoxHook = nullptr;
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

} // namespace

CModalWindowScope::CModalWindowScope() : m_depth(g_modalDepth) {
    if (g_modalDepth < MAX_MODAL_DEPTH)
        g_modalWindows[g_modalDepth] = nullptr;
    ++g_modalDepth;
}

CModalWindowScope::~CModalWindowScope() {
    g_modalDepth = m_depth;
}

void CModalWindowScope::Register(HWND hwnd) {
    const size_t top = g_modalDepth - 1;
    if (g_modalDepth > 0 && top < MAX_MODAL_DEPTH && !g_modalWindows[top])
        g_modalWindows[top] = hwnd;
}

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    if (g_modalLoopsCancelled)
        return IDCANCEL;
    CModalWindowScope scope;
    g_messageBoxHook = SetWindowsHookExA(WH_CBT, RecordMessageBox, nullptr, GetCurrentThreadId());
    const int answer = MessageBoxA(owner, text, caption, type);
    if (g_messageBoxHook) {
        UnhookWindowsHookEx(g_messageBoxHook);
        g_messageBoxHook = nullptr;
    }
    return answer;
}

void CancelModalLoops() {
    g_modalLoopsCancelled = true;
    for (size_t i = g_modalDepth < MAX_MODAL_DEPTH ? g_modalDepth : MAX_MODAL_DEPTH; i > 0; --i) {
        if (g_modalWindows[i - 1] && IsWindow(g_modalWindows[i - 1]))
            EndDialog(g_modalWindows[i - 1], IDCANCEL);
    }
}

bool ModalLoopsCancelled() {
    return g_modalLoopsCancelled;
}

void WaitPaintingOnly(DWORD start, DWORD ms) {
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            DispatchMessageA(&msg);
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_PAINT);
    }
}
