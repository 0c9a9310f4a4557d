// The Wine test harness: run the real programs as processes, find and read their windows and
// message boxes, answer them, read the trace viewer's records, look at the registry.
//
// Classes: ChildProcess, TempFolder, ToolbarWindow, TraceViewer; plain functions for windows and
// the registry.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/Handle.h"

namespace harness {

// Generous upper bounds for things that normally take milliseconds; a test waits this long only
// when the behaviour it checks is broken.
constexpr DWORD kPatience = 20000;

// The folder holding the built programs (SCRIVO_BIN_DIR), as a Windows path with a trailing
// backslash.
std::string BinDir();
std::string BinPath(const char* fileName);

// A process that the test started; ended by the destructor if it is still running.
class ChildProcess {
  public:
    ChildProcess() = default;
    // Starts the command line as given; `folder` is the working folder (null: the test's).
    static ChildProcess Start(const std::string& commandLine, const char* folder = nullptr);
    // Starts the command line with its standard output into the file `outputPath` (replaced),
    // and with `errorsToo` its standard error as well.
    static ChildProcess StartWithOutput(const std::string& commandLine,
                                        const std::string& outputPath, bool errorsToo = false);

    bool IsStarted() const { return static_cast<bool>(m_process); }
    DWORD Id() const { return m_id; }
    HANDLE Handle() const { return m_process.get(); }
    // The exit code, or -1 when the process is still running after `timeoutMs`.
    long Wait(DWORD timeoutMs = kPatience);
    bool IsRunning() const;
    // Processor time (user and kernel) the process has used so far, in milliseconds.
    double CpuMilliseconds() const;
    // Waits until the process waits for input in its message loop.
    bool WaitForIdle(DWORD timeoutMs = kPatience) const;
    void Kill();

    ChildProcess(ChildProcess&&) = default;
    ChildProcess& operator=(ChildProcess&&) = default;
    ~ChildProcess() { Kill(); }

  private:
    static ChildProcess Launch(const std::string& commandLine, const char* folder,
                               const STARTUPINFOA& startup, bool inheritHandles);

    UniqueHandle m_process;
    DWORD m_id = 0;
};

// A folder for one test, removed with its contents at the end.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // The folder with a trailing backslash.
    const std::string& Path() const { return m_path; }
    std::string File(const char* name) const { return m_path + name; }

  private:
    std::string m_path;
};

// The main product's toolbar window, open while the object lives (or until Close): a run waits
// for the main product to end while it is open.
class ToolbarWindow {
  public:
    ToolbarWindow();
    ~ToolbarWindow() { Close(); }
    ToolbarWindow(const ToolbarWindow&) = delete;
    ToolbarWindow& operator=(const ToolbarWindow&) = delete;
    void Close();

  private:
    HWND m_hwnd = nullptr;
};

// Top-level windows of a class (any title, when title is null) that belong to process `pid`
// (any process, when 0).
std::vector<HWND> FindTopLevelWindows(const char* className, const char* title, DWORD pid = 0);
// Waits until such a window exists; null after the time-out.
HWND WaitForWindow(const char* className, const char* title, DWORD pid = 0,
                   DWORD timeoutMs = kPatience);
// Waits until no such window exists.
bool WaitForNoWindow(const char* className, const char* title, DWORD pid = 0,
                     DWORD timeoutMs = kPatience);

std::wstring WindowTextW(HWND hwnd);
std::string ClassNameOf(HWND hwnd);

struct ControlView {
    int id;
    std::string className;
    std::wstring text;
    bool visible;
    bool enabled;
};

// A dialog or message box as the user sees it: its caption, and its controls in z-order.
struct DialogView {
    HWND hwnd = nullptr;
    std::wstring caption;
    std::vector<ControlView> controls;
    // The text of a message box (its static control 65535); of another dialog, its first
    // unnumbered text.
    std::wstring Text() const;
    // The ids of the visible push buttons, in z-order.
    std::vector<int> Buttons() const;
    const ControlView* Control(int id) const;
};
DialogView ReadDialog(HWND dialog);

// Waits for a visible dialog or message box (class "#32770") of process `pid` (any, when 0).
HWND WaitForDialog(const char* caption = nullptr, DWORD pid = 0, DWORD timeoutMs = kPatience);
// Presses a button of a dialog the way a click would.
void PressButton(HWND dialog, int id);

// A file's whole contents; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
bool Contains(const std::string& text, const std::string& part);
// Row `row`'s version on the medium, "major.minor.build" as the Installer reports it.
std::string CatalogVersion(int row);

// Text in UTF-8 from UTF-16, for readable assertions.
std::string Utf8(const std::wstring& text);

// Registry.
// A setup's command line without the Installer's logging option that an unattended run, or one
// with /log, adds inside its /V argument (" /l*v \"FILE\"", or all of /V"/l*v \"FILE\"" for a
// setup that has no other /V argument); `log`, when given, receives FILE with the command line's
// doubled backslashes undone, empty when there is none.
std::string WithoutInstallerLog(const std::string& commandLine, std::string* log = nullptr);

bool KeyExists(HKEY root, const char* path);
bool CreateKey(HKEY root, const char* path);
void DeleteKeyTree(HKEY root, const char* path);

// The trace viewer tools/traceview, run in protocol mode into a file of the test.
class TraceViewer {
  public:
    struct Log {
        int queries = 0;                // flags queries answered
        std::vector<std::string> texts; // texts received, exactly as sent
    };
    explicit TraceViewer(const TempFolder& folder, unsigned flags = 1);
    ~TraceViewer();
    TraceViewer(const TraceViewer&) = delete;
    TraceViewer& operator=(const TraceViewer&) = delete;
    bool IsRunning() const { return m_window != nullptr; }
    Log Read() const;
    // All texts joined.
    std::string Output() const;

  private:
    std::string m_logPath;
    ChildProcess m_process;
    HWND m_window = nullptr;
};

} // namespace harness
