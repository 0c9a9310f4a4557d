// The Wine test harness.
#include "tests/harness/Harness.h"

#include <shlwapi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "catalog/CatalogTable.h"

namespace harness {

std::string ReadBytes(const std::string& path) {
    // Binary mode keeps CR LF pairs and Ctrl-Z bytes, so the string holds the file byte for byte.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The row indexes kCatalog directly, so it must be one of the table's rows.
std::string CatalogVersion(int row) {
    const CatalogEntry& c = kCatalog[row];
    return std::to_string(c.nMajor) + "." + std::to_string(c.nMinor) + "." +
           std::to_string(c.nBuild);
}

namespace {

// Turns "/home/t/bin" into "Z:\home\t\bin\" and "." into ".\"; a path that already ends in a
// backslash gets no second one, so a file name can be appended as it is.
std::string ToWindowsPath(std::string unixPath) {
    for (char& c : unixPath)
        if (c == '/')
            c = '\\';
    // Wine shows the Unix root as drive Z:, so only absolute paths get the drive; relative ones
    // stay relative to the current folder.
    if (!unixPath.empty() && unixPath[0] == '\\')
        unixPath = "Z:" + unixPath;
    if (unixPath.empty() || unixPath.back() != '\\')
        unixPath += '\\';
    return unixPath;
}

} // namespace

std::string BinDir() {
    const char* dir = std::getenv("SCRIVO_BIN_DIR");
    return ToWindowsPath(dir ? dir : ".");
}

std::string BinPath(const char* fileName) {
    return BinDir() + fileName;
}

// Both Start functions end here. When the process cannot be created, the child comes back empty:
// IsStarted is false, Id is 0 and Wait gives -1.
ChildProcess ChildProcess::Launch(const std::string& commandLine, const char* folder,
                                  const STARTUPINFOA& startup, bool inheritHandles) {
    ChildProcess child;
    STARTUPINFOA si = startup;
    PROCESS_INFORMATION pi = {};
    // CreateProcessA takes a writable command line, so it gets a copy instead of the caller's
    // string.
    std::string mutableLine = commandLine;
    if (CreateProcessA(nullptr, &mutableLine[0], nullptr, nullptr, inheritHandles, 0, nullptr,
                       folder, &si, &pi)) {
        CloseHandle(pi.hThread);
        child.m_process.reset(pi.hProcess);
        child.m_id = pi.dwProcessId;
    }
    return child;
}

ChildProcess ChildProcess::Start(const std::string& commandLine, const char* folder) {
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    return Launch(commandLine, folder, si, false);
}

ChildProcess ChildProcess::StartWithOutput(const std::string& commandLine,
                                           const std::string& outputPath, bool errorsToo) {
    // The handle must be inheritable, and Launch must be told to inherit, or the child could not
    // write to the file. This process closes its own handle on return; the child keeps the
    // inherited one.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    const UniqueFileHandle output(CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                              &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                              nullptr));
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    // This flag replaces all three standard handles together, so input and errors are passed on
    // explicitly even when only the output is redirected.
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = output.get();
    si.hStdError = errorsToo ? output.get() : GetStdHandle(STD_ERROR_HANDLE);
    return Launch(commandLine, nullptr, si, true);
}

// Also gives -1 for a process that was never started or was killed through this object. The handle
// stays open after a successful wait, so the exit code can be asked for again.
long ChildProcess::Wait(DWORD timeoutMs) {
    if (!m_process)
        return -1;
    if (WaitForSingleObject(m_process.get(), timeoutMs) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_process.get(), &code);
    return static_cast<long>(code);
}

bool ChildProcess::IsRunning() const {
    // A zero time-out only polls: the handle is signalled once the process has ended, so a
    // time-out means that it still runs.
    return m_process && WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT;
}

// Still works after the process has ended, as long as Kill has not closed the handle; without a
// handle the result is 0.
double ChildProcess::CpuMilliseconds() const {
    FILETIME created, exited, kernel, user;
    if (!m_process || !GetProcessTimes(m_process.get(), &created, &exited, &kernel, &user))
        return 0;
    // Joins the two 32-bit halves of a FILETIME. With 2,500,000 kernel and 500,000 user ticks the
    // method returns 300 ms.
    const auto ticks = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) / 10000.0; // 100-nanosecond units
}

bool ChildProcess::WaitForIdle(DWORD timeoutMs) const {
    return m_process && WaitForInputIdle(m_process.get(), timeoutMs) == 0;
}

// TerminateProcess only begins the end, so the wait lets the process release its files before the
// caller goes on. An empty or moved-from object passes through untouched, which lets the
// destructor call this unconditionally.
void ChildProcess::Kill() {
    if (IsRunning()) {
        TerminateProcess(m_process.get(), 1);
        WaitForSingleObject(m_process.get(), kPatience);
    }
    m_process.reset();
}

TempFolder::TempFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    char name[MAX_PATH];
    // The name is free once its placeholder file is deleted: another thread may take it in
    // that moment, and only one of them creates the folder.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // With 0 as the number, Windows picks an unused name and creates an empty file under it;
        // that file has to go before a folder can take the name.
        GetTempFileNameA(base, "scv", 0, name);
        DeleteFileA(name);
        if (CreateDirectoryA(name, nullptr))
            break;
    }
    m_path = std::string(name) + "\\";
}

TempFolder::~TempFolder() {
    // SHFileOperation wants a double-NUL-terminated list.
    std::string from = m_path.substr(0, m_path.size() - 1);
    from.push_back('\0');
    SHFILEOPSTRUCTA op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // No prompt or error box may appear, as nobody is there to answer it; a folder that cannot be
    // deleted is left behind silently.
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationA(&op);
}

// The window is never shown, yet searches by class and title find it. It belongs to the thread
// that constructs it, and Close must run on that same thread, because DestroyWindow refuses
// windows of other threads.
ToolbarWindow::ToolbarWindow() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ScrivoToolbar";
    RegisterClassA(&wc); // fails harmlessly when an earlier window registered it
    m_hwnd = CreateWindowExA(0, "ScrivoToolbar", "Scrivo", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                             nullptr, wc.hInstance, nullptr);
}

void ToolbarWindow::Close() {
    if (m_hwnd)
        DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
}

std::vector<HWND> FindTopLevelWindows(const char* className, const char* title, DWORD pid) {
    std::vector<HWND> found;
    HWND after = nullptr;
    // Each search resumes behind the window found last, and a null title matches any.
    while ((after = FindWindowExA(nullptr, after, className, title)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(after, &owner);
        if (pid == 0 || owner == pid)
            found.push_back(after);
    }
    return found;
}

// Looks at least once, even with a time-out of 0. The unsigned subtraction survives the wrap of
// the tick count: from 0xFFFFFFF0 to 0x10 it gives 32 ms.
HWND WaitForWindow(const char* className, const char* title, DWORD pid, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    do {
        std::vector<HWND> windows = FindTopLevelWindows(className, title, pid);
        if (!windows.empty())
            return windows.front();
        Sleep(20);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

bool WaitForNoWindow(const char* className, const char* title, DWORD pid, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    do {
        if (FindTopLevelWindows(className, title, pid).empty())
            return true;
        Sleep(20);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}

std::wstring WindowTextW(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    // The extra character is room for the terminating NUL; the resize then cuts the string to what
    // was really copied, which is nothing when the call fails.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd, &text[0], length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

std::string ClassNameOf(HWND hwnd) {
    char name[256];
    const int length = GetClassNameA(hwnd, name, sizeof name);
    return std::string(name, static_cast<size_t>(length > 0 ? length : 0));
}

std::wstring DialogView::Text() const {
    // Pictures are unnumbered statics too; their text names a resource: a 0xFF byte (read as
    // U+00FF under code page 1252), then its id.
    for (const ControlView& c : controls) {
        // An empty text counts as the message, so a box with no words yields it rather than a
        // later static's text. The picture marker is tested in both its forms, 0xFFFF and 0xFF.
        if (c.id == 0xFFFF && (c.text.empty() || (c.text[0] != 0xFFFF && c.text[0] != 0xFF)))
            return c.text;
    }
    return std::wstring();
}

std::vector<int> DialogView::Buttons() const {
    std::vector<int> ids;
    for (const ControlView& c : controls)
        if (c.visible && StrCmpIA(c.className.c_str(), "Button") == 0)
            ids.push_back(c.id);
    return ids;
}

// The pointer leads into `controls` and is valid only while this view lives unchanged. When
// several controls share an id, as unnumbered statics do, the first in z-order is returned.
const ControlView* DialogView::Control(int id) const {
    for (const ControlView& c : controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

DialogView ReadDialog(HWND dialog) {
    DialogView view;
    view.hwnd = dialog;
    view.caption = WindowTextW(dialog);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        ControlView c;
        // Unnumbered controls report -1 or 65535 depending on how they were created; the mask
        // makes both 0xFFFF, the value that Text looks for.
        c.id = GetDlgCtrlID(child) & 0xFFFF;
        c.className = ClassNameOf(child);
        c.text = WindowTextW(child);
        c.visible = IsWindowVisible(child) != FALSE;
        c.enabled = IsWindowEnabled(child) != FALSE;
        view.controls.push_back(c);
    }
    return view;
}

HWND WaitForDialog(const char* caption, DWORD pid, DWORD timeoutMs) {
    // A box exists before it is filled in and shown: it is read once it is visible.
    const DWORD start = GetTickCount();
    do {
        for (HWND dialog : FindTopLevelWindows("#32770", caption, pid)) {
            if (IsWindowVisible(dialog))
                return dialog;
        }
        Sleep(20);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

void PressButton(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    // Posted, not sent: the call returns at once, even if the click opens another box, so the
    // caller must wait for the effect itself.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

std::string Utf8(const std::wstring& text) {
    if (text.empty())
        return std::string();
    // The first call only measures. The explicit length keeps a terminating NUL out of the count,
    // but a length of 0 is an error to this function, hence the early return above.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], bytes,
                        nullptr, nullptr);
    return out;
}

bool KeyExists(HKEY root, const char* path) {
    UniqueHKey key;
    return RegOpenKeyExA(root, path, 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

// Succeeds for a key that already exists too, and creates missing parent keys on the way.
bool CreateKey(HKEY root, const char* path) {
    UniqueHKey key;
    return RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(),
                           nullptr) == ERROR_SUCCESS;
}

void DeleteKeyTree(HKEY root, const char* path) {
    SHDeleteKeyA(root, path);
}

TraceViewer::TraceViewer(const TempFolder& folder, unsigned flags)
    : m_logPath(folder.File("trace.log")) {
    std::ostringstream command;
    command << '"' << BinPath("traceview.exe") << "\" --protocol --flags " << flags << " --out \""
            << m_logPath << '"';
    m_process = ChildProcess::Start(command.str());
    // Waiting for the window here ensures that programs started afterwards find the viewer; if it
    // never appears, IsRunning is false.
    m_window = WaitForWindow("MfxTraceWindow", nullptr, m_process.Id());
}

// Closing the window and waiting lets the viewer finish and release its log, so the TempFolder
// must outlive this object. A viewer that does not end in time is killed when m_process is
// destroyed.
TraceViewer::~TraceViewer() {
    if (m_window)
        PostMessageA(m_window, WM_CLOSE, 0, 0);
    m_process.Wait();
}

// Parses the whole file anew on each call, so it can be used while the viewer is writing. A query
// is "Q\n"; a text is "T SIZE:", SIZE bytes and a newline. In "T 5:abcd\n\n" the colon is at 3,
// the text is the 5 bytes from 4, its own newline included, and the next record starts at 10.
TraceViewer::Log TraceViewer::Read() const {
    Log log;
    std::ifstream in(m_logPath, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t pos = 0;
    while (pos < data.size()) {
        if (data.compare(pos, 2, "Q\n") == 0) {
            ++log.queries;
            pos += 2;
        } else if (data.compare(pos, 2, "T ") == 0) {
            const size_t colon = data.find(':', pos);
            if (colon == std::string::npos)
                break;
            const size_t size = std::stoul(data.substr(pos + 2, colon - pos - 2));
            if (colon + 1 + size + 1 > data.size())
                break; // a record still being written
            log.texts.push_back(data.substr(colon + 1, size));
            pos = colon + 1 + size + 1;
        } else {
            // Anything else, such as the first byte of an unfinished record, ends the reading with
            // what was complete so far.
            break;
        }
    }
    return log;
}

std::string TraceViewer::Output() const {
    std::string all;
    for (const std::string& text : Read().texts)
        all += text;
    return all;
}

std::string WithoutInstallerLog(const std::string& commandLine, std::string* log) {
    if (log)
        log->clear();
    const std::string option = "/l*v \\\"";
    // The option is cut with the space before it, so a match at position 0 is left alone. For
    // example, setup.exe /V"/qn /l*v \"C:\\a.log\"" becomes setup.exe /V"/qn".
    const size_t at = commandLine.find(option);
    if (at == std::string::npos || at == 0)
        return commandLine;
    const size_t end = commandLine.find("\\\"", at + option.size());
    if (end == std::string::npos)
        return commandLine;
    if (log) {
        const std::string doubled =
            commandLine.substr(at + option.size(), end - at - option.size());
        // Copies the first backslash of a pair and skips the second, so C:\\t\\a.log becomes
        // C:\t\a.log; a single backslash stays.
        for (size_t i = 0; i < doubled.size(); ++i) {
            *log += doubled[i];
            if (doubled[i] == '\\' && i + 1 < doubled.size() && doubled[i + 1] == '\\')
                ++i;
        }
    }
    std::string rest = commandLine;
    const std::string alone = " /V\"";
    // When the option opens the /V argument, the whole argument goes; this relies on the option
    // being all it holds. In s.exe /V"/l*v \"F\"" `at` is 9 and `end` is 17, so 15 characters from
    // position 5 are erased and s.exe remains.
    if (at >= alone.size() && commandLine.compare(at - alone.size(), alone.size(), alone) == 0)
        return rest.erase(at - alone.size(),
                          end + 3 - (at - alone.size())); // with its closing quote
    return rest.erase(at - 1, end + 2 - (at - 1));
}

} // namespace harness
