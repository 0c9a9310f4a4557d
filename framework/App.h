// CWinApp: the application object of a program, its message loop and its message box.
#pragma once

#include <windows.h>

#include "framework/String.h"

class CFrameWnd;

class CWinApp {
  public:
    CWinApp() = default;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp() = default;

    // Start hook: TRUE enters the message loop, FALSE ends the process.
    virtual BOOL InitInstance() = 0;
    // End hook; answers the process exit code.
    virtual int ExitInstance() { return m_nExitCode; }
    // Application-level commands routed from the main frame; true when handled.
    virtual bool OnCmdMsg(UINT) { return false; }

    // The application's message box: owned by the main window, captioned with the application
    // name (string 57344).
    int DoMessageBox(const char* text, UINT type) const;
    int DoMessageBox(UINT textId, UINT type) const;

    HINSTANCE m_hInstance = nullptr;
    // The command line after the program name and the blanks that follow it.
    const char* m_lpCmdLine = "";
    CString m_strAppName;
    CFrameWnd* m_pMainWnd = nullptr;

    // Runs the program: start hook, message loop, end hook. Answers the exit code.
    int Run(HINSTANCE instance);

  private:
    int m_nExitCode = 0;
};

// The text after the program name, split the way Windows splits a command line: the name,
// quoted or not, and the blanks after it are skipped; nothing is trimmed at the end.
const char* CommandLineArguments(const char* commandLine);

// The framework's string holding the application name.
constexpr UINT AFX_IDS_APP_TITLE = 57344;
