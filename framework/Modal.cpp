// The thread's modal loops and the paint-only wait.
#include "framework/Modal.h"

#include <cstring>
#include <vector>

namespace {

// One slot per modal loop running on this thread, innermost last; a slot holds its window once
// the window exists.
thread_local std::vector<HWND> t_modalWindows;
thread_local bool t_modalLoopsCancelled = false;
thread_local HHOOK t_messageBoxHook = nullptr;

bool IsDialogBoxWindow(HWND hwnd) {
    char className[8] = "";
    return GetClassNameA(hwnd, className, sizeof className) > 0 &&
           std::strcmp(className, "#32770") == 0;
}

// A message box tells nobody its window; the first dialog window that the call creates is it.
LRESULT CALLBACK RecordMessageBox(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK hook = t_messageBoxHook;
    if (code == HCBT_CREATEWND && IsDialogBoxWindow(reinterpret_cast<HWND>(wParam))) {
        CModalWindowScope::Register(reinterpret_cast<HWND>(wParam));
        UnhookWindowsHookEx(hook);
        t_messageBoxHook = nullptr;
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

} // namespace

CModalWindowScope::CModalWindowScope() : m_depth(t_modalWindows.size()) {
    t_modalWindows.push_back(nullptr);
}

CModalWindowScope::~CModalWindowScope() {
    t_modalWindows.resize(m_depth);
}

void CModalWindowScope::Register(HWND hwnd) {
    if (!t_modalWindows.empty() && !t_modalWindows.back())
        t_modalWindows.back() = hwnd;
}

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    if (t_modalLoopsCancelled)
        return IDCANCEL;
    CModalWindowScope scope;
    t_messageBoxHook = SetWindowsHookExA(WH_CBT, RecordMessageBox, nullptr, GetCurrentThreadId());
    const int answer = MessageBoxA(owner, text, caption, type);
    if (t_messageBoxHook) {
        UnhookWindowsHookEx(t_messageBoxHook);
        t_messageBoxHook = nullptr;
    }
    return answer;
}

void CancelModalLoops() {
    t_modalLoopsCancelled = true;
    for (auto it = t_modalWindows.rbegin(); it != t_modalWindows.rend(); ++it) {
        if (*it && IsWindow(*it))
            EndDialog(*it, IDCANCEL);
    }
}

bool ModalLoopsCancelled() {
    return t_modalLoopsCancelled;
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
