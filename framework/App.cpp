// The program's life: start hook, message loop with the main frame's accelerators, end hook.
#include "framework/App.h"

#include "framework/Modal.h"
#include "framework/Wnd.h"

// Returns a pointer into the given string, past the program name and the blanks after it: "C:\My
// App\a.exe" /s gives /s, and a name alone gives an empty string.
const char* CommandLineArguments(const char* commandLine) {
    const char* p = commandLine;
    if (*p == '"') {
        ++p;
        while (*p && *p != '"')
            ++p;
        if (*p == '"')
            ++p;
    } else {
        while (*p && *p != ' ' && *p != '\t')
            ++p;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

int CWinApp::DoMessageBox(const char* text, UINT type) const {
    return ShowMessageBox(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, text, m_strAppName, type);
}

int CWinApp::DoMessageBox(UINT textId, UINT type) const {
    CString text;
    text.Load(textId);
    return DoMessageBox(text, type);
}

int CWinApp::Run(HINSTANCE instance) {
    m_hInstance = instance;
    m_lpCmdLine = CommandLineArguments(GetCommandLineA());
    m_strAppName.Load(AFX_IDS_APP_TITLE);
    // When InitInstance declines, the message loop is skipped, but ExitInstance still runs and
    // gives the result.
    if (InitInstance()) {
        MSG msg = {};
        // GetMessageA answers 0 for WM_QUIT and -1 for an error, and both end the loop. After
        // WM_QUIT, wParam holds the exit code.
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            HWND main = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
            if (main && m_pMainWnd->GetAccelerators() &&
                TranslateAcceleratorA(main, m_pMainWnd->GetAccelerators(), &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        m_nExitCode = static_cast<int>(msg.wParam);
    }
    return ExitInstance();
}
