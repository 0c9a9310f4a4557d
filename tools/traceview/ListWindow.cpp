// The capture window has a thread of its own that only stores each record and answers, so a
// text's send never waits for the list. The list is a virtual list-view over the records that
// the filter lets through: on a timer the window thread takes the records stored since and gives
// the list its new count, so neither drawing nor tens of thousands of lines slow the programs
// down.
#include "tools/traceview/ListWindow.h"

#include <commctrl.h>
#include <commdlg.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/RunHeader.h"
#include "common/TraceProtocol.h"
#include "framework/Handle.h"
#include "tools/traceview/Capture.h"
#include "tools/traceview/Encoding.h"
#include "tools/traceview/LogFormat.h"
#include "tools/traceview/SystemLibraries.h"

namespace {

constexpr const char* kFrameClass = "TraceViewerFrame";
constexpr const char* kTitle = "Scrivo trace viewer";
constexpr UINT_PTR kRefreshTimer = 1;
// While the window thread handles its messages, a record waits in `incoming` for about a quarter
// of a second at most before Refresh takes it.
constexpr UINT kRefreshMs = 250;
constexpr int kButtonHeight = 24;
constexpr int kMargin = 6;
constexpr int kDetailHeight = 96;

// Holds the critical section for as long as the object lives, so each way out of a block leaves
// it. A copy would leave the section a second time, so there are none.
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

// Lets RunFrame hold its accelerator table in a UniqueResource. Invalid() is null because that is
// what CreateAcceleratorTableA answers when it fails.
struct AcceleratorTraits {
    using Type = HACCEL;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { DestroyAcceleratorTable(h); }
};

// What the capture thread hands to the window thread.
struct Incoming {
    // An initialised critical section must stay where it is in memory, which is why this type
    // cannot be copied.
    Incoming() { InitializeCriticalSection(&lock); }
    ~Incoming() { DeleteCriticalSection(&lock); }
    Incoming(const Incoming&) = delete;
    Incoming& operator=(const Incoming&) = delete;
    CRITICAL_SECTION lock;
    std::vector<TraceRecord> records; // under the lock
    // The capture thread reads it without taking the lock, hence atomic. Records that arrive while
    // it is set are dropped, not kept for later.
    std::atomic<bool> paused{false};
};

// The window thread's state. The capture thread touches only `incoming`, and `capture`, which it
// sets once before it signals that it is ready.
struct ViewerState {
    Capture* capture = nullptr;
    Incoming incoming;
    std::vector<TraceRecord> records; // the window thread's own
    std::vector<size_t> visible;      // the records the filter lets through, in the list's order
    size_t listed = 0;                // the count the list-view was last given
    // A count: 100 means that records 0 to 99 are in a file. It stays right because records are
    // only appended, and Clear sets it back to 0 with them.
    size_t saved = 0;                 // the records up to here are in a file the user saved
    std::string filter;               // lower case
    HWND frame = nullptr;
    HWND list = nullptr;
    HWND filterBox = nullptr;
    HWND detail = nullptr;
    HWND findDialog = nullptr;
    UINT findMessage = 0;
    // The find dialog is modeless and goes on using this structure and `findText` after OpenFind
    // has returned, so both must outlive it.
    FINDREPLACEA find = {};
    char findText[256] = "";
    // How the last search went, for F3 once the dialog is closed.
    bool findDown = true;
    bool findMatchCase = false;
};
ViewerState g_state;

// A text as one line of the list: its own line end dropped, other line breaks and tabs as blanks.
std::string DisplayText(const std::string& text) {
    std::string line = text;
    // Only one line feed goes: "a\r\nb\n" becomes "a", two blanks and "b", and a text that ends in
    // "\r\n" keeps one blank at its end.
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    for (char& c : line)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return line;
}

// A pid of 0 stands for a sender that is not known; otherwise pid 4120 of setup.exe gives "4120
// setup.exe". The filter and Find search this same text.
std::string ProcessText(const TraceRecord& r) {
    return r.pid ? std::to_string(r.pid) + " " + r.program : std::string(kUnknownSender);
}

std::string CellText(const TraceRecord& r, int column) {
    switch (column) {
    case COLUMN_TIME_OF_DAY:
        return FormatTimeOfDay(r.timeOfDayMs);
    case COLUMN_SINCE_START: {
        char since[32];
        // The milliseconds are padded to three digits: 61234 gives "61.234" and 5 gives "0.005".
        std::snprintf(since, sizeof since, "%lu.%03lu", r.ms / 1000, r.ms % 1000);
        return since;
    }
    case COLUMN_PROCESS:
        return ProcessText(r);
    default:
        return DisplayText(r.text);
    }
}

std::string Lowered(std::string text) {
    if (!text.empty())
        CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// Whether `part` is in the record's process or text; `lowered`: `part` is in lower case and the
// case is ignored.
bool Holds(const TraceRecord& r, const std::string& part, bool lowered) {
    // Process and text are searched apart, so a match never runs from one into the other. An empty
    // `part` is found in every record.
    const std::string process = ProcessText(r);
    return (lowered ? Lowered(process) : process).find(part) != std::string::npos ||
           (lowered ? Lowered(r.text) : r.text).find(part) != std::string::npos;
}

// `item` is a line of the list, not an index into `records`. Nothing is checked here: callers
// first compare it with `listed` or with the size of `visible`.
const TraceRecord& ListedRecord(size_t item) {
    return g_state.records[g_state.visible[item]];
}

// Several lines may be selected. The one with the focus is preferred, then the first selected one;
// -1 means that none is.
int SelectedItem() {
    const int focused = ListView_GetNextItem(g_state.list, -1, LVNI_FOCUSED | LVNI_SELECTED);
    return focused >= 0 ? focused : ListView_GetNextItem(g_state.list, -1, LVNI_SELECTED);
}

// The selected line in full: when and from whom, then its text with its line breaks.
void ShowDetail() {
    const int item = SelectedItem();
    std::string detail;
    if (item >= 0 && static_cast<size_t>(item) < g_state.listed) {
        const TraceRecord& r = ListedRecord(static_cast<size_t>(item));
        detail = FormatTimeOfDay(r.timeOfDayMs) + "   +" + FormatSeconds(r.ms) + "   " +
                 ProcessText(r) + "\r\n";
        for (size_t i = 0; i < r.text.size(); ++i) {
            // An edit control breaks a line only at "\r\n", so a lone line feed gets its carriage
            // return here, while an existing "\r\n" is not given a second one.
            if (r.text[i] == '\n' && (i == 0 || r.text[i - 1] != '\r'))
                detail += '\r';
            detail += r.text[i];
        }
    }
    SetWindowTextA(g_state.detail, detail.c_str());
}

// Gives the list the records the filter lets through; `atEnd`: it shows its last line and
// follows the new ones.
void ShowListed(bool atEnd) {
    g_state.listed = g_state.visible.size();
    // LVSICF_NOSCROLL keeps the list where the user has scrolled to when its count changes; only
    // `atEnd` moves it.
    ListView_SetItemCountEx(g_state.list, static_cast<int>(g_state.listed), LVSICF_NOSCROLL);
    if (atEnd && g_state.listed > 0)
        ListView_EnsureVisible(g_state.list, static_cast<int>(g_state.listed) - 1, FALSE);
}

void Refresh() {
    {
        // The lock covers just the taking of the records. It is released before the list is told,
        // so the capture thread does not wait while the list draws.
        Lock lock(g_state.incoming.lock);
        for (TraceRecord& r : g_state.incoming.records) {
            // The index is noted before the record is appended, when the size of `records` is
            // still the place the record will get.
            if (g_state.filter.empty() || Holds(r, g_state.filter, true))
                g_state.visible.push_back(g_state.records.size());
            g_state.records.push_back(std::move(r));
        }
        g_state.incoming.records.clear();
    }
    // Refresh only adds to `visible`, so an equal count means that no new record passed the
    // filter. The test below still uses the old count: with 100 lines listed and 20 to a page, a
    // top line of 80 gives 100 and the list follows, while 79 gives 99 and it stays where it is.
    if (g_state.listed == g_state.visible.size())
        return;
    // The list follows the new lines unless the user has scrolled back.
    ShowListed(g_state.listed == 0 ||
               ListView_GetTopIndex(g_state.list) + ListView_GetCountPerPage(g_state.list) >=
                   static_cast<int>(g_state.listed));
}

void ApplyFilter() {
    char text[256] = "";
    GetWindowTextA(g_state.filterBox, text, sizeof text);
    // Lowered once here, as Holds expects of a part that is compared without regard to case.
    g_state.filter = Lowered(text);
    g_state.visible.clear();
    for (size_t i = 0; i < g_state.records.size(); ++i)
        if (g_state.filter.empty() || Holds(g_state.records[i], g_state.filter, true))
            g_state.visible.push_back(i);
    // The list keeps its selection by line number, and after a new filter the same number may be
    // another record, so the selection is dropped.
    ListView_SetItemState(g_state.list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ShowListed(true);
    // The new filter may let through as many lines as the old one, but other ones, so the visible
    // part is redrawn whatever the count.
    InvalidateRect(g_state.list, nullptr, TRUE);
    ShowDetail();
}

// The records selected in the list, or all it lists when none is.
std::vector<TraceRecord> SelectedRecords() {
    std::vector<TraceRecord> selected;
    const bool any = ListView_GetSelectedCount(g_state.list) > 0;
    // Goes through the lines in the list's order, so the copy is in that order however the lines
    // were selected.
    for (size_t i = 0; i < g_state.listed; ++i)
        if (!any || ListView_GetItemState(g_state.list, static_cast<int>(i), LVIS_SELECTED))
            selected.push_back(ListedRecord(i));
    return selected;
}

// The log of every record, as the viewer's logs are written.
std::string LogOfRecords() {
    // Works on a copy, since the window goes on showing and searching the ANSI texts while the log
    // is written in UTF-8. The filter plays no part here.
    std::vector<TraceRecord> records = g_state.records;
    for (TraceRecord& r : records) {
        r.program = AnsiToUtf8(r.program);
        r.text = AnsiToUtf8(r.text);
    }
    return kUtf8Bom +
           FormatLogStart({{"Started", StartedValue(g_state.capture->StartTime()).c_str()},
                           {"Windows", WindowsVersionText().c_str()}}) +
           FormatRecords(records);
}

// Writes `bytes` to a file beside `path` and then moves it there: `path` is never seen half
// written, and an earlier file there stays whole when the writing fails. Answers 0 or the error.
DWORD WriteWholeFile(const std::string& path, const std::string& bytes) {
    const size_t slash = path.find_last_of("\\/");
    // The folder keeps its slash, and a bare "trace.log" gives ".". With both files in one folder
    // the final move is a rename on the same volume, not a copy.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    char part[MAX_PATH] = "";
    // With 0 as the number, GetTempFileNameA also creates the file, so each failure after this
    // point has a file to delete.
    if (!GetTempFileNameA(folder.c_str(), "tv", 0, part))
        return GetLastError();
    DWORD error = 0;
    {
        // This block ends before the move because the file is opened without sharing and could not
        // be renamed while the handle is open.
        const UniqueFileHandle out(CreateFileA(part, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                               FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        // A short write counts as a failure too. It may leave no error code, so ERROR_WRITE_FAULT
        // stands in: an answer of 0 would tell the caller that the log was written.
        if (!out ||
            !WriteFile(out.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                       nullptr) ||
            written != bytes.size())
            error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
    }
    if (!error && !MoveFileExA(part, path.c_str(), MOVEFILE_REPLACE_EXISTING))
        error = GetLastError();
    if (error)
        DeleteFileA(part);
    return error;
}

void SaveAs() {
    char path[MAX_PATH] = "trace.log";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = g_state.frame;
    // Pairs of name and pattern, each ended by a null. The list must end with two, and the second
    // is the literal's own terminator.
    ofn.lpstrFilter = "Trace logs (*.log)\0*.log\0All files\0*.*\0";
    ofn.lpstrFile = path;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = "log";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER;
    if (!GetSaveFileNameFromSystem(&ofn))
        return;
    // The log is built after the dialog has closed, so it holds the lines that Refresh took while
    // the dialog was open. No message is handled between building it and setting `saved`, so the
    // count fits what was written.
    if (WriteWholeFile(path, LogOfRecords()) == 0)
        g_state.saved = g_state.records.size();
    else
        MessageBoxA(g_state.frame, "The log could not be written.", kTitle, MB_OK | MB_ICONERROR);
}

// Before the window closes: lines that no file holds yet are kept in a log in the temporary
// folder, whose path the user is shown. Answers whether the window may close.
bool KeepUnsavedLines() {
    // Takes what arrived since the last timer tick, which would otherwise be neither counted nor
    // written.
    Refresh();
    // Counts all records, also those that the filter hides from the list.
    if (g_state.records.size() <= g_state.saved)
        return true;
    char folder[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, folder);
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string path = folder + DefaultLogName("traceview", now.wYear, now.wMonth, now.wDay,
                                                     now.wHour, now.wMinute, now.wSecond);
    const DWORD error = WriteWholeFile(path, LogOfRecords());
    if (error == 0) {
        g_state.saved = g_state.records.size();
        MessageBoxA(g_state.frame, ("The lines that were not saved are kept in\n" + path).c_str(),
                    kTitle, MB_OK | MB_ICONINFORMATION);
        return true;
    }
    const std::string question = "The lines that were not saved could not be kept in\n" + path +
                                 "\n(error " + std::to_string(error) +
                                 "). Close the viewer anyway and lose them?";
    // No is the default button, so Enter pressed without reading keeps the viewer open and the
    // lines with it.
    return MessageBoxA(g_state.frame, question.c_str(), kTitle,
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// Another program may hold the clipboard open for a moment (one that reads it, a clipboard
// manager): the copy waits for it, half a second at most.
bool OpenClipboardSoon() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (OpenClipboard(g_state.frame))
            return true;
        Sleep(10);
    }
    return false;
}

void CopyToClipboard(const std::string& text) {
    if (!OpenClipboardSoon()) {
        MessageBoxA(g_state.frame,
                    "The lines could not be copied: another program holds the "
                    "clipboard.",
                    kTitle, MB_OK | MB_ICONERROR);
        return;
    }
    // Besides dropping the old contents, this makes the frame the clipboard's owner, which
    // SetClipboardData needs.
    EmptyClipboard();
    // The clipboard takes only movable memory, and CF_TEXT is read up to its null, hence the extra
    // byte.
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

// Ctrl+A and Ctrl+C act on the filter box while it has the focus, on the list otherwise.
void SelectAll() {
    if (GetFocus() == g_state.filterBox) {
        SendMessageA(g_state.filterBox, EM_SETSEL, 0, -1);
        return;
    }
    ListView_SetItemState(g_state.list, -1, LVIS_SELECTED, LVIS_SELECTED);
    ShowDetail();
}

// The records are passed on as they are, not turned into UTF-8 as for a file, because CF_TEXT is
// ANSI text.
void Copy() {
    if (GetFocus() == g_state.filterBox)
        SendMessageA(g_state.filterBox, WM_COPY, 0, 0);
    else
        CopyToClipboard(FormatRecords(SelectedRecords()));
}

void Select(int item) {
    // Item -1 means all lines: the old selection has to go first, or the line found would just be
    // added to it.
    ListView_SetItemState(g_state.list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(g_state.list, item, LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(g_state.list, item, FALSE);
    ShowDetail();
}

// The next listed line after the selected one (before it, upwards) whose process or text holds
// the text looked for.
void FindNext(bool down, bool matchCase) {
    const std::string wanted = matchCase ? g_state.findText : Lowered(g_state.findText);
    const int count = static_cast<int>(g_state.listed);
    const int selected = SelectedItem();
    const int step = down ? 1 : -1;
    for (int item = selected >= 0 ? selected + step : (down ? 0 : count - 1);
         item >= 0 && item < count; item += step) {
        if (Holds(ListedRecord(static_cast<size_t>(item)), wanted, !matchCase)) {
            Select(item);
            return;
        }
    }
    const std::string notFound = "Cannot find \"" + std::string(g_state.findText) + "\".";
    // The message belongs to the find dialog while that is open, so it appears in front of it.
    MessageBoxA(g_state.findDialog ? g_state.findDialog : g_state.frame, notFound.c_str(), kTitle,
                MB_OK | MB_ICONINFORMATION);
}

void OpenFind() {
    // One dialog at a time, since `find` and `findText` serve only one; a second Ctrl+F brings the
    // open one forward.
    if (g_state.findDialog) {
        SetActiveWindow(g_state.findDialog);
        return;
    }
    // The structure starts afresh, but `findText` is kept, so the dialog opens with the text last
    // looked for.
    g_state.find = {};
    g_state.find.lStructSize = sizeof g_state.find;
    g_state.find.hwndOwner = g_state.frame;
    g_state.find.lpstrFindWhat = g_state.findText;
    g_state.find.wFindWhatLen = sizeof g_state.findText;
    // The whole-word box is hidden because FindNext matches any part of a text.
    g_state.find.Flags = FR_DOWN | FR_HIDEWHOLEWORD;
    g_state.findDialog = FindTextFromSystem(&g_state.find);
}

void OnFindMessage(const FINDREPLACEA& find) {
    if (find.Flags & FR_DIALOGTERM) {
        // The dialog is going away. The handle must be forgotten, or the message loop would go on
        // offering messages to it and OpenFind would never open another.
        g_state.findDialog = nullptr;
    } else if (find.Flags & FR_FINDNEXT) {
        g_state.findDown = (find.Flags & FR_DOWN) != 0;
        g_state.findMatchCase = (find.Flags & FR_MATCHCASE) != 0;
        FindNext(g_state.findDown, g_state.findMatchCase);
    }
}

// Controls are made without a size, which Layout gives them on WM_SIZE. The order in which they
// are made is also the order of the Tab key.
HWND AddControl(HWND parent, const char* className, int id, const char* text, DWORD style,
                DWORD exStyle = 0) {
    HWND control = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0,
                                   0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    return control;
}

void CreateControls(HWND frame) {
    AddControl(frame, "BUTTON", IDC_SAVE_AS, "Save as...", WS_TABSTOP | BS_PUSHBUTTON);
    AddControl(frame, "BUTTON", IDC_COPY, "Copy", WS_TABSTOP | BS_PUSHBUTTON);
    AddControl(frame, "BUTTON", IDC_CLEAR, "Clear", WS_TABSTOP | BS_PUSHBUTTON);
    AddControl(frame, "BUTTON", IDC_PAUSE, "Pause", WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE);
    HWND tracing =
        AddControl(frame, "BUTTON", IDC_TRACING_ON, "Tracing on", WS_TABSTOP | BS_AUTOCHECKBOX);
    // Shows the flags as they are now, so the capture must exist before the frame is created;
    // RunListWindow sees to that.
    SendMessageA(tracing, BM_SETCHECK,
                 (g_state.capture->Flags() & TRACE_FLAG_ENABLED) ? BST_CHECKED : BST_UNCHECKED, 0);
    AddControl(frame, "STATIC", IDC_FILTER_LABEL, "Filter:", SS_RIGHT | SS_CENTERIMAGE);
    g_state.filterBox =
        AddControl(frame, "EDIT", IDC_FILTER, "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);

    // LVS_OWNERDATA makes the list virtual: it stores no text and asks OnNotify for each cell it
    // draws. LVS_SHOWSELALWAYS keeps the selection visible while the filter box or the find dialog
    // has the focus.
    g_state.list =
        AddControl(frame, WC_LISTVIEWA, IDC_TRACE_LIST, "",
                   WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(g_state.list, LVS_EX_FULLROWSELECT);
    const struct {
        const char* name;
        int width;
        int format;
    } columns[] = {{"Time", 90, LVCFMT_LEFT},
                   {"Since start", 80, LVCFMT_RIGHT},
                   {"Process", 140, LVCFMT_LEFT},
                   {"Text", 520, LVCFMT_LEFT}};
    for (int i = 0; i < 4; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
        column.fmt = columns[i].format;
        column.pszText = const_cast<char*>(columns[i].name);
        column.cx = columns[i].width;
        // The list hands this number back in LVN_GETDISPINFO and CellText reads it as a
        // ListWindowColumn, so the columns above must be in the order of that enum.
        column.iSubItem = i;
        SendMessageA(g_state.list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    g_state.detail = AddControl(
        frame, "EDIT", IDC_DETAIL, "",
        WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE);
}

void Layout(HWND frame, int width, int height) {
    // One width for each id from IDC_SAVE_AS (101) to IDC_FILTER_LABEL (106), in that order. The
    // ids must stay consecutive, as they index this array. The filter box then starts at 482.
    const int widths[] = {90, 70, 70, 70, 100, 40};
    int x = kMargin;
    for (int id = IDC_SAVE_AS; id <= IDC_FILTER_LABEL; ++id) {
        MoveWindow(GetDlgItem(frame, id), x, kMargin, widths[id - IDC_SAVE_AS], kButtonHeight,
                   TRUE);
        x += widths[id - IDC_SAVE_AS] + kMargin;
    }
    MoveWindow(g_state.filterBox, x, kMargin, 200, kButtonHeight, TRUE);
    const int top = kButtonHeight + 2 * kMargin;
    // The toolbar takes 36 pixels. A height of 500 puts the detail pane at 404 and leaves 368 for
    // the list; at 100, not more than 36 + 96, the list gets no height and the pane takes the
    // rest.
    const int detailTop = height > top + kDetailHeight ? height - kDetailHeight : top;
    MoveWindow(g_state.list, 0, top, width, detailTop - top, TRUE);
    MoveWindow(g_state.detail, 0, detailTop, width, height - detailTop, TRUE);
}

LRESULT OnNotify(const NMHDR* header) {
    if (header->idFrom != IDC_TRACE_LIST)
        return 0;
    // A virtual list reports a range selected at once, as with Shift, by LVN_ODSTATECHANGED and
    // not line by line, so both codes refresh the pane.
    if (header->code == LVN_ITEMCHANGED || header->code == LVN_ODSTATECHANGED) {
        ShowDetail();
        return 0;
    }
    if (header->code != LVN_GETDISPINFOA)
        return 0;
    auto* info = const_cast<NMLVDISPINFOA*>(reinterpret_cast<const NMLVDISPINFOA*>(header));
    const size_t index = static_cast<size_t>(info->item.iItem);
    // The list may ask for something other than text, or for a line that is no longer there after
    // the records were cleared; neither gets an answer.
    if (!(info->item.mask & LVIF_TEXT) || index >= g_state.visible.size())
        return 0;
    const std::string cell = CellText(ListedRecord(index), info->item.iSubItem);
    // The buffer is the list's own. A long text is cut to its size with its null kept, and the
    // detail pane shows the whole of it.
    lstrcpynA(info->item.pszText, cell.c_str(), info->item.cchTextMax);
    return 0;
}

void OnCommand(int id, int code) {
    switch (id) {
    case IDC_SAVE_AS:
        SaveAs();
        break;
    case IDC_COPY:
        Copy();
        break;
    case IDC_CLEAR: {
        // All of this is emptied together: an index left in `visible` would point past the end of
        // `records`, and records left in `incoming` would bring back lines from before the Clear
        // at the next Refresh.
        Lock lock(g_state.incoming.lock);
        g_state.incoming.records.clear();
        g_state.records.clear();
        g_state.visible.clear();
        g_state.listed = 0;
        g_state.saved = 0;
        ListView_SetItemCountEx(g_state.list, 0, 0);
        ShowDetail();
        break;
    }
    case IDC_PAUSE:
        // The button has already changed its own state when the command arrives, so it is read
        // here, not toggled.
        g_state.incoming.paused = IsDlgButtonChecked(g_state.frame, IDC_PAUSE) == BST_CHECKED;
        break;
    case IDC_TRACING_ON:
        g_state.capture->SetFlags(IsDlgButtonChecked(g_state.frame, IDC_TRACING_ON) == BST_CHECKED
                                      ? TRACE_FLAG_ENABLED
                                      : 0);
        break;
    case IDC_FILTER:
        if (code == EN_CHANGE)
            ApplyFilter();
        break;
    case ID_SELECT_ALL:
        SelectAll();
        break;
    case ID_FIND:
        OpenFind();
        break;
    case ID_FIND_NEXT:
        // F3 repeats the last search with its direction and case; before any text was given it
        // opens the dialog instead.
        if (g_state.findText[0])
            FindNext(g_state.findDown, g_state.findMatchCase);
        else
            OpenFind();
        break;
    }
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The message number is known only at run time, so it cannot be a case below. It is 0 if
    // registering failed, and 0 is also WM_NULL, which must not be read as a find message.
    if (msg == g_state.findMessage && msg != 0) {
        OnFindMessage(*reinterpret_cast<const FINDREPLACEA*>(lParam));
        return 0;
    }
    switch (msg) {
    case WM_CREATE:
        // CreateWindowExA has not returned yet, so the handle is stored here for whatever needs
        // the frame while the controls are made.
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
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_CLOSE:
        // Without DestroyWindow the window stays open: this is how a No to the question about
        // losing the lines takes effect.
        if (KeepUnsavedLines())
            DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd, kRefreshTimer);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Lives in RunListWindow's stack frame: `flags` and `ready` go in to the thread, and `window`
// comes back, null when the capture could not be created.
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
                                      // Runs on the capture thread. The pause is tested before the
                                      // lock is taken, and the record is moved, which keeps the
                                      // time under the lock short.
                                      if (g_state.incoming.paused)
                                          return;
                                      Lock lock(g_state.incoming.lock);
                                      g_state.incoming.records.push_back(std::move(record));
                                  }});
    if (capture.Create()) {
        g_state.capture = &capture;
        thread->window = capture.Window();
    }
    // Signalled on failure too, or RunListWindow would wait for ever. `capture` and `window` are
    // set before it, so the window thread finds them ready.
    SetEvent(thread->ready);
    if (!thread->window)
        return 1;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

int RunFrame() {
    // Registered before the frame exists, since FrameProc compares each message with it.
    g_state.findMessage = RegisterWindowMessageA(FINDMSGSTRINGA);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFrameClass;
    if (!RegisterClassA(&wc))
        return 1;
    HWND frame = CreateWindowExA(0, kFrameClass, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 900, 560, nullptr, nullptr, wc.hInstance, nullptr);
    if (!frame)
        return 1;
    ACCEL keys[] = {
        {FCONTROL | FVIRTKEY, 'A', ID_SELECT_ALL},
        {FCONTROL | FVIRTKEY, 'C', IDC_COPY},
        {FCONTROL | FVIRTKEY, 'F', ID_FIND},
        {FVIRTKEY, VK_F3, ID_FIND_NEXT},
    };
    const UniqueResource<AcceleratorTraits> accelerators(
        CreateAcceleratorTableA(keys, sizeof keys / sizeof keys[0]));
    ShowWindow(frame, SW_SHOWNORMAL);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // The find dialog is modeless, so its keys work only if this loop offers it each message
        // first.
        if (g_state.findDialog && IsDialogMessageA(g_state.findDialog, &msg))
            continue;
        // Comes before IsDialogMessageA, which handles the messages of the frame's controls itself
        // and would leave no Ctrl+A, Ctrl+C or F3 for the table.
        if (TranslateAcceleratorA(frame, accelerators.get(), &msg))
            continue;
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
    InitCommonControlsFromSystem(&controls);

    // A manual-reset event, not signalled at first.
    UniqueHandle ready(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    CaptureThread capture{flags, ready.get()};
    UniqueHandle thread(CreateThread(nullptr, 0, RunCapture, &capture, 0, nullptr));
    if (!thread)
        return 1;
    // The frame may only be made after this, as CreateControls asks the capture for its flags.
    WaitForSingleObject(ready.get(), INFINITE);
    if (!capture.window)
        return 1;
    const int result = RunFrame();
    // Only the thread that made a window can destroy it, so the capture window is asked by a
    // message. This comes after RunFrame, whose last save still reads the capture's start time.
    PostMessageA(capture.window, WM_CLOSE, 0, 0);
    // The thread works with `capture` on this stack and with g_state, so it must have ended before
    // this returns.
    WaitForSingleObject(thread.get(), INFINITE);
    return result;
}
