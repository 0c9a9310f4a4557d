// The capture window has a thread of its own that only stores each record and answers, so a
// text's send never waits for the list. The list is a virtual list-view over the records: on a
// timer the window thread takes the records stored since and gives the list its new count, so
// neither drawing nor tens of thousands of lines slow the programs down.
#include "tools/traceview/ListWindow.h"

#include <commctrl.h>
#include <commdlg.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/TraceProtocol.h"
#include "framework/Handle.h"
#include "tools/traceview/Capture.h"
#include "tools/traceview/Encoding.h"
#include "tools/traceview/LogFormat.h"
#include "tools/traceview/RunFacts.h"

namespace {

constexpr const char* kFrameClass = "TraceViewerFrame";
constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshMs = 250;
constexpr int kButtonHeight = 24;
constexpr int kMargin = 6;

class Lock {
  public:
    explicit Lock(CRITICAL_SECTION& section) : m_section(section) {
        EnterCriticalSection(&m_section);
    }
    ~Lock() { LeaveCriticalSection(&m_section); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

  private:
    CRITICAL_SECTION& m_section;
};

// What the capture thread hands to the window thread.
struct Incoming {
    Incoming() { InitializeCriticalSection(&lock); }
    ~Incoming() { DeleteCriticalSection(&lock); }
    Incoming(const Incoming&) = delete;
    Incoming& operator=(const Incoming&) = delete;
    CRITICAL_SECTION lock;
    std::vector<TraceRecord> records; // under the lock
    std::atomic<bool> paused{false};
};

struct ViewerState {
    Capture* capture = nullptr;
    Incoming incoming;
    std::vector<TraceRecord> records; // the window thread's own
    size_t shown = 0;                 // the count the list-view was last given
    HWND frame = nullptr;
    HWND list = nullptr;
};
ViewerState g_state;

// A text as one line of the list: its own line end dropped, other line breaks and tabs as blanks.
std::string DisplayText(const std::string& text) {
    std::string line = text;
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    for (char& c : line)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return line;
}

std::string CellText(const TraceRecord& r, int column) {
    char buffer[64];
    switch (column) {
    case 0:
        std::snprintf(buffer, sizeof buffer, "%lu", r.ms);
        return buffer;
    case 1:
        if (!r.pid)
            return kUnknownSender;
        std::snprintf(buffer, sizeof buffer, "%lu ", r.pid);
        return buffer + r.program;
    default:
        return DisplayText(r.text);
    }
}

// The records selected in the list, or all of them when none is, as a log.
std::string SelectedLog() {
    std::vector<TraceRecord> selected;
    const bool any = ListView_GetSelectedCount(g_state.list) > 0;
    for (size_t i = 0; i < g_state.shown && i < g_state.records.size(); ++i)
        if (!any || ListView_GetItemState(g_state.list, static_cast<int>(i), LVIS_SELECTED))
            selected.push_back(g_state.records[i]);
    return FormatRecords(selected);
}

void CopyToClipboard(const std::string& text) {
    if (!OpenClipboard(g_state.frame))
        return;
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        char* bytes = static_cast<char*>(GlobalLock(memory));
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        // The clipboard owns the memory once it has taken it.
        if (!SetClipboardData(CF_TEXT, memory))
            GlobalFree(memory);
    }
    CloseClipboard();
}

void SaveAs() {
    char path[MAX_PATH] = "trace.log";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = g_state.frame;
    ofn.lpstrFilter = "Trace logs (*.log)\0*.log\0All files\0*.*\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = "log";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER;
    if (!GetSaveFileNameA(&ofn))
        return;
    std::vector<TraceRecord> records = g_state.records;
    for (TraceRecord& r : records) {
        r.program = AnsiToUtf8(r.program);
        r.text = AnsiToUtf8(r.text);
    }
    const SYSTEMTIME& start = g_state.capture->StartTime();
    const std::string log =
        kUtf8Bom +
        FormatLogStart({{"Started", FormatLocalTime(start.wYear, start.wMonth, start.wDay,
                                                    TimeOfDayMs(start)) +
                                        " (local time)"},
                        {"Windows", WindowsVersion()}}) +
        FormatRecords(records);
    const UniqueFileHandle out(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!out ||
        !WriteFile(out.get(), log.data(), static_cast<DWORD>(log.size()), &written, nullptr) ||
        written != log.size())
        MessageBoxA(g_state.frame, "The log could not be written.", "Scrivo trace viewer",
                    MB_OK | MB_ICONERROR);
}

void Refresh() {
    {
        Lock lock(g_state.incoming.lock);
        for (TraceRecord& r : g_state.incoming.records)
            g_state.records.push_back(std::move(r));
        g_state.incoming.records.clear();
    }
    if (g_state.shown == g_state.records.size())
        return;
    const bool atEnd = g_state.shown == 0 || ListView_GetTopIndex(g_state.list) +
                                                     ListView_GetCountPerPage(g_state.list) >=
                                                 static_cast<int>(g_state.shown);
    g_state.shown = g_state.records.size();
    ListView_SetItemCountEx(g_state.list, static_cast<int>(g_state.shown), LVSICF_NOSCROLL);
    // The list follows the new lines unless the user has scrolled back.
    if (atEnd && g_state.shown > 0)
        ListView_EnsureVisible(g_state.list, static_cast<int>(g_state.shown) - 1, FALSE);
}

HWND AddButton(HWND parent, int id, const char* text, DWORD style) {
    HWND button = CreateWindowExA(
        0, "BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    return button;
}

void CreateControls(HWND frame) {
    AddButton(frame, IDC_SAVE_AS, "Save as...", BS_PUSHBUTTON);
    AddButton(frame, IDC_COPY, "Copy", BS_PUSHBUTTON);
    AddButton(frame, IDC_CLEAR, "Clear", BS_PUSHBUTTON);
    AddButton(frame, IDC_PAUSE, "Pause", BS_AUTOCHECKBOX | BS_PUSHLIKE);
    HWND tracing = AddButton(frame, IDC_TRACING_ON, "Tracing on", BS_AUTOCHECKBOX);
    SendMessageA(tracing, BM_SETCHECK,
                 (g_state.capture->Flags() & TRACE_FLAG_ENABLED) ? BST_CHECKED : BST_UNCHECKED, 0);

    g_state.list = CreateWindowExA(
        WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, 0, 0,
        0, 0, frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_TRACE_LIST)),
        GetModuleHandleA(nullptr), nullptr);
    ListView_SetExtendedListViewStyle(g_state.list, LVS_EX_FULLROWSELECT);
    const struct {
        const char* name;
        int width;
    } columns[] = {{"Time (ms)", 80}, {"Process", 140}, {"Text", 560}};
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | (i == 0 ? LVCF_FMT : 0);
        column.fmt = LVCFMT_RIGHT;
        column.pszText = const_cast<char*>(columns[i].name);
        column.cx = columns[i].width;
        column.iSubItem = i;
        SendMessageA(g_state.list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
}

void Layout(HWND frame, int width, int height) {
    const int widths[] = {90, 70, 70, 70, 100};
    int x = kMargin;
    for (int id = IDC_SAVE_AS; id <= IDC_TRACING_ON; ++id) {
        MoveWindow(GetDlgItem(frame, id), x, kMargin, widths[id - IDC_SAVE_AS], kButtonHeight,
                   TRUE);
        x += widths[id - IDC_SAVE_AS] + kMargin;
    }
    const int top = kButtonHeight + 2 * kMargin;
    MoveWindow(g_state.list, 0, top, width, height > top ? height - top : 0, TRUE);
}

LRESULT OnNotify(const NMHDR* header) {
    if (header->idFrom != IDC_TRACE_LIST || header->code != LVN_GETDISPINFOA)
        return 0;
    auto* info = const_cast<NMLVDISPINFOA*>(reinterpret_cast<const NMLVDISPINFOA*>(header));
    const size_t index = static_cast<size_t>(info->item.iItem);
    if (!(info->item.mask & LVIF_TEXT) || index >= g_state.records.size())
        return 0;
    const std::string cell = CellText(g_state.records[index], info->item.iSubItem);
    lstrcpynA(info->item.pszText, cell.c_str(), info->item.cchTextMax);
    return 0;
}

void OnCommand(int id) {
    switch (id) {
    case IDC_SAVE_AS:
        SaveAs();
        break;
    case IDC_COPY:
        CopyToClipboard(SelectedLog());
        break;
    case IDC_CLEAR: {
        Lock lock(g_state.incoming.lock);
        g_state.incoming.records.clear();
        g_state.records.clear();
        g_state.shown = 0;
        ListView_SetItemCountEx(g_state.list, 0, 0);
        break;
    }
    case IDC_PAUSE:
        g_state.incoming.paused = IsDlgButtonChecked(g_state.frame, IDC_PAUSE) == BST_CHECKED;
        break;
    case IDC_TRACING_ON:
        g_state.capture->SetFlags(IsDlgButtonChecked(g_state.frame, IDC_TRACING_ON) == BST_CHECKED
                                      ? TRACE_FLAG_ENABLED
                                      : 0);
        break;
    }
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        g_state.frame = hwnd;
        CreateControls(hwnd);
        SetTimer(hwnd, kRefreshTimer, kRefreshMs, nullptr);
        return 0;
    case WM_SIZE:
        Layout(hwnd, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == kRefreshTimer)
            Refresh();
        return 0;
    case WM_NOTIFY:
        return OnNotify(reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd, kRefreshTimer);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

struct CaptureThread {
    DWORD flags;
    HANDLE ready;
    HWND window = nullptr;
};

// The capture's own thread: its window and message loop, until the window is closed.
DWORD WINAPI RunCapture(void* param) {
    auto* thread = static_cast<CaptureThread*>(param);
    Capture capture(thread->flags, true,
                    Capture::Sink{nullptr, [](TraceRecord&& record) {
                                      if (g_state.incoming.paused)
                                          return;
                                      Lock lock(g_state.incoming.lock);
                                      g_state.incoming.records.push_back(std::move(record));
                                  }});
    if (capture.Create()) {
        g_state.capture = &capture;
        thread->window = capture.Window();
    }
    SetEvent(thread->ready);
    if (!thread->window)
        return 1;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

int RunFrame() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFrameClass;
    if (!RegisterClassA(&wc))
        return 1;
    HWND frame =
        CreateWindowExA(0, kFrameClass, "Scrivo trace viewer", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 800, 500, nullptr, nullptr, wc.hInstance, nullptr);
    if (!frame)
        return 1;
    ShowWindow(frame, SW_SHOWNORMAL);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageA(frame, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return 0;
}

} // namespace

int RunListWindow(DWORD flags) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);

    UniqueHandle ready(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    CaptureThread capture{flags, ready.get()};
    UniqueHandle thread(CreateThread(nullptr, 0, RunCapture, &capture, 0, nullptr));
    if (!thread)
        return 1;
    WaitForSingleObject(ready.get(), INFINITE);
    if (!capture.window)
        return 1;
    const int result = RunFrame();
    PostMessageA(capture.window, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread.get(), INFINITE);
    return result;
}
