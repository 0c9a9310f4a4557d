// The trace viewer as its users meet it: a recorded run with tracing off, the run's exit code and
// a program that cannot be started; the sender of each text beside other windowed programs, and
// of a text from a program built before, beside new windowless ones; and the window with its list,
// Pause, the flags check box, Copy, Save as... and Clear, read and driven from this process. Whole
// launcher runs recorded with --run are RecordedRunsTest's.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/harness/Harness.h"
#include "tests/traceview/ViewerRuns.h"
#include "tools/traceview/ListWindow.h"
#include "tools/traceview/LogFormat.h"

using namespace harness;
using namespace viewer_runs;

namespace {

TEST(RecordedRun, WithTracingOffHoldsNoTextAndEndsWithTheProgramsExitCode) {
    TempFolder folder;
    // The launcher from the build folder, where its medium's setups are missing: it traces its
    // survey and stops at a box.
    const std::string log = folder.File("off.log");
    LauncherAnswers answer;
    EXPECT_EQ(RunViewer("--flags 0 --out \"" + log + "\" --run \"" + BinPath("setup.exe") + "\"",
                        folder.File("stdout.txt"), answer),
              0);
    EXPECT_EQ(answer.Answers(), 1u);
    ParsedLog parsed;
    ASSERT_TRUE(ParseLog(ReadBytes(log), parsed)) << ReadBytes(log);
    EXPECT_TRUE(parsed.records.empty());
    EXPECT_EQ(Field(parsed.end, "Exit code"), "0");
    EXPECT_EQ(parsed.rest.rfind("==== Run summary ====\r\n", 0), 0u) << parsed.rest;
    EXPECT_EQ(ReadBytes(folder.File("stdout.txt")), log + "\r\n");

    const std::string on = folder.File("on.log");
    EXPECT_EQ(RunViewer("--out \"" + on + "\" --run " + TraceCall("text:a\\n \"text:b c\\n\""),
                        folder.File("stdout.txt"), [] {}),
              0);
    const std::vector<TraceRecord> records = RecordsOf(ReadBytes(on));
    EXPECT_EQ(TextsOf(records), (std::vector<std::string>{"a\n", "b c\n"}));
    for (const TraceRecord& r : records)
        EXPECT_EQ(r.program, "tracecall.exe");

    EXPECT_EQ(RunViewer("--out \"" + folder.File("cmd.log") + "\" --run cmd.exe /c exit 7",
                        folder.File("stdout.txt"), [] {}),
              7);
    EXPECT_EQ(Field(ParsedLogOf(folder.File("cmd.log")).end, "Exit code"), "7");

    // A program that cannot be started: an error, no log path to send and no log left.
    EXPECT_EQ(RunViewer("--out \"" + folder.File("none.log") + "\" --run \"" +
                            folder.File("missing.exe") + "\"",
                        folder.File("stdout.txt"), [] {}),
              1);
    EXPECT_EQ(ReadBytes(folder.File("stdout.txt")), "");
    EXPECT_EQ(GetFileAttributesA(folder.File("none.log").c_str()), INVALID_FILE_ATTRIBUTES);
    // Nor in the temporary folder, where the log goes without --out.
    const std::vector<std::string> before = TemporaryLogs();
    EXPECT_EQ(
        RunViewer("--run \"" + folder.File("missing.exe") + "\"", folder.File("stdout.txt"), [] {}),
        1);
    EXPECT_EQ(TemporaryLogs(), before);
    // An earlier file at the --out path is left as it was.
    WriteBytes(folder.File("kept.log"), "kept");
    EXPECT_EQ(RunViewer("--out \"" + folder.File("kept.log") + "\" --run \"" +
                            folder.File("missing.exe") + "\"",
                        folder.File("stdout.txt"), [] {}),
              1);
    EXPECT_EQ(ReadBytes(folder.File("kept.log")), "kept");
}

// Windows refuses CreateProcess of a program that asks for elevation (setup.exe's manifest does)
// to a viewer that is not elevated, with ERROR_ELEVATION_REQUIRED; the viewer then starts it
// through the shell's "runas", and records it as any other. Wine never answers so: this viewer's
// start does, the rest is the real viewer's.
TEST(RecordedRun, AProgramThatAsksForElevationIsStartedThroughRunAsAndStillRecorded) {
    TempFolder folder;
    const char* viewer = "traceview-elevation.exe";
    const std::string log = folder.File("runas.log");
    const std::string output = folder.File("stdout.txt");
    LauncherAnswers answer;
    EXPECT_EQ(RunViewer("--out \"" + log + "\" --run \"" + BinPath("setup.exe") + "\"", output,
                        answer, kRunPatience, viewer),
              0);
    EXPECT_EQ(answer.Answers(), 1u);
    EXPECT_EQ(ReadBytes(output), log + "\r\n");
    const ParsedLog parsed = ParsedLogOf(log);
    EXPECT_NE(Field(parsed.start, "Started through").find("\"runas\""), std::string::npos);
    ASSERT_FALSE(parsed.records.empty());
    for (const TraceRecord& r : parsed.records) {
        EXPECT_EQ(r.pid, answer.Launcher()) << r.text;
        EXPECT_EQ(r.program, "setup.exe") << r.text;
    }
    EXPECT_EQ(Field(parsed.end, "Exit code"), "0");

    // The arguments reach the program unchanged; its exit code is the viewer's.
    EXPECT_EQ(RunViewer(
                  "--out \"" + log + "\" --run " + TraceCall("\"text:a b\\n\" text:c\\n"), output,
                  [] {}, kRunPatience, viewer),
              0);
    EXPECT_EQ(TextsOf(RecordsOf(ReadBytes(log))), (std::vector<std::string>{"a b\n", "c\n"}));
    EXPECT_EQ(
        RunViewer(
            "--out \"" + log + "\" --run cmd.exe /c exit 7", output, [] {}, kRunPatience, viewer),
        7);
    EXPECT_EQ(Field(ParsedLogOf(log).end, "Exit code"), "7");
}

// The viewer recording to a file while other programs run: started before them, ended by the
// test.
class RecordingViewer {
  public:
    explicit RecordingViewer(const TempFolder& folder)
        : m_log(folder.File("recorded.log")),
          m_process(
              ChildProcess::Start("\"" + BinPath("traceview.exe") + "\" --out \"" + m_log + "\"")),
          m_window(WaitForWindow("MfxTraceWindow", nullptr, m_process.Id())) {}
    bool IsRunning() const { return m_window != nullptr; }
    // Ends the viewer; the records it wrote.
    std::vector<TraceRecord> Stop() {
        PostMessageA(m_window, WM_CLOSE, 0, 0);
        EXPECT_EQ(m_process.Wait(), 0);
        return RecordsOf(ReadBytes(m_log));
    }

  private:
    std::string m_log;
    ChildProcess m_process;
    HWND m_window;
};

// Runs the launcher from the build folder, where its medium's setups are missing: it traces its
// survey and ends at a box, answered OK. Answers its process id.
DWORD RunLauncherToItsBox() {
    LauncherAnswers answer;
    ChildProcess launcher = ChildProcess::Start("\"" + BinPath("setup.exe") + "\"");
    const DWORD start = GetTickCount();
    while (launcher.IsRunning() && GetTickCount() - start < kPatience) {
        answer();
        Sleep(15);
    }
    EXPECT_EQ(launcher.Wait(0), 0);
    EXPECT_EQ(answer.Answers(), 1u);
    return launcher.Id();
}

// A program opened after the viewer, windowed: answering its messages (as Notepad does) or hung.
// Each text of the launcher, of a console program and of pkgping is still named after the
// process that sent it.
class BesideAnotherProgram : public testing::TestWithParam<const char*> {};

TEST_P(BesideAnotherProgram, EveryTextIsNamedAfterItsSender) {
    TempFolder folder;
    RecordingViewer viewer(folder);
    ASSERT_TRUE(viewer.IsRunning());
    ChildProcess other = ChildProcess::Start("\"" + BinPath("hungviewer.exe") + "\" " + GetParam());
    ASSERT_NE(WaitForWindow("HungViewerProgram", nullptr, other.Id()), nullptr);

    const DWORD launcher = RunLauncherToItsBox();
    ChildProcess call = ChildProcess::Start(TraceCall("\"text:from tracecall\""));
    const DWORD caller = call.Id();
    ASSERT_EQ(call.Wait(), 0);
    ChildProcess ping = ChildProcess::Start("\"" + BinPath("pkgping.exe") + "\"");
    const DWORD pinger = ping.Id();
    ASSERT_EQ(ping.Wait(), 0);

    const std::vector<TraceRecord> records = viewer.Stop();
    ASSERT_GT(records.size(), 2u);
    for (const TraceRecord& r : records) {
        if (r.text == "from tracecall\n") {
            EXPECT_EQ(r.pid, caller);
            EXPECT_EQ(r.program, "tracecall.exe");
        } else if (r.text == "PkgPing running\n") {
            EXPECT_EQ(r.pid, pinger);
            EXPECT_EQ(r.program, "pkgping.exe");
        } else {
            EXPECT_EQ(r.pid, launcher) << r.text;
            EXPECT_EQ(r.program, "setup.exe") << r.text;
        }
    }
    EXPECT_EQ(records.back().text, "PkgPing running\n");
}

INSTANTIATE_TEST_SUITE_P(Windowed, BesideAnotherProgram,
                         testing::Values("--window", "--hung-window"));

// Waits until `done` answers true, `kPatience` at most; answers whether it did.
template <typename Condition> bool WaitUntil(Condition done) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (done())
            return true;
        if (GetTickCount() - start >= kPatience)
            return false;
        Sleep(20);
    }
}

bool FileAppears(const std::string& path) {
    return WaitUntil([&] { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

// Programs built before the sender was named send their texts with wParam 0; the viewer guesses
// their sender among the processes started since it, leaving out those that have named
// themselves. A case starts programs one after another, each running until the end: new ones,
// which trace a text through the trace channel (naming themselves) before the next starts, and
// old ones, windowless, of which one sends a text as programs built before did while all run.
enum class Program { New, Old, OldSender };

struct OldSenderCase {
    const char* name;
    std::vector<Program> programs; // in the order they start
    size_t named;                  // the one the old text is taken from
};

void PrintTo(const OldSenderCase& c, std::ostream* os) {
    *os << c.name;
}

class OldSenderBesideNewPrograms : public testing::TestWithParam<OldSenderCase> {};

TEST_P(OldSenderBesideNewPrograms, IsTheOneNamed) {
    const OldSenderCase& c = GetParam();
    TempFolder folder;
    RecordingViewer viewer(folder);
    ASSERT_TRUE(viewer.IsRunning());
    const std::string release = folder.File("release");
    const std::string send = folder.File("send");
    std::vector<ChildProcess> programs;
    for (size_t i = 0; i < c.programs.size(); ++i) {
        const std::string ready = folder.File(("ready" + std::to_string(i)).c_str());
        std::string arguments;
        switch (c.programs[i]) {
        case Program::New:
            arguments = "\"text:new program " + std::to_string(i) + "\\n\" ";
            break;
        case Program::Old:
            break;
        case Program::OldSender:
            arguments = "\"hold:" + send + "\" \"oldtext:from an old program\\n\" ";
            break;
        }
        programs.push_back(ChildProcess::Start(
            TraceCall(arguments + "\"mark:" + ready + "\" \"hold:" + release + "\"")));
        ASSERT_TRUE(programs.back().IsStarted());
        if (c.programs[i] != Program::OldSender) {
            ASSERT_TRUE(FileAppears(ready)) << "program " << i;
        }
    }
    const size_t sender = static_cast<size_t>(
        std::find(c.programs.begin(), c.programs.end(), Program::OldSender) - c.programs.begin());
    const std::string sent = folder.File(("ready" + std::to_string(sender)).c_str());
    WriteBytes(send, "");
    EXPECT_TRUE(FileAppears(sent));
    WriteBytes(release, "");
    for (ChildProcess& program : programs)
        EXPECT_EQ(program.Wait(), 0);

    const std::vector<TraceRecord> records = viewer.Stop();
    const auto old = std::find_if(records.begin(), records.end(), [](const TraceRecord& r) {
        return r.text == "from an old program\n";
    });
    ASSERT_NE(old, records.end());
    EXPECT_EQ(old->pid, programs[c.named].Id()) << "program " << c.named << " sent it";
    EXPECT_EQ(old->program, "tracecall.exe");
    // The new programs are named after themselves all along.
    for (size_t i = 0; i < c.programs.size(); ++i) {
        if (c.programs[i] != Program::New)
            continue;
        const std::string text = "new program " + std::to_string(i) + "\n";
        const auto own = std::find_if(records.begin(), records.end(),
                                      [&](const TraceRecord& r) { return r.text == text; });
        ASSERT_NE(own, records.end()) << text;
        EXPECT_EQ(own->pid, programs[i].Id()) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OldSenderBesideNewPrograms,
    testing::Values(
        // Younger new programs: the old one is the only process that has not named itself.
        OldSenderCase{
            "BeforeNewOnes", {Program::OldSender, Program::New, Program::New, Program::New}, 0},
        OldSenderCase{
            "BetweenNewOnes", {Program::New, Program::OldSender, Program::New, Program::New}, 1},
        // Two old windowless programs beside the new ones: the younger old one, which sends.
        OldSenderCase{"TheYoungerOfTwoOldOnes",
                      {Program::Old, Program::New, Program::OldSender, Program::New},
                      2}),
    [](const testing::TestParamInfo<OldSenderCase>& info) { return info.param.name; });

// A box's text once it has one: a dialog may be visible before its initialisation has filled it
// in.
std::string BoxText(HWND box) {
    std::string text;
    WaitUntil([&] {
        text = Utf8(ReadDialog(box).Text());
        return !text.empty();
    });
    return text;
}

// The viewer's window, read and driven from this process: the list-view's items live in the
// viewer's memory, so a cell's text and an item's state go through memory allocated there.
class ViewerWindow {
  public:
    ViewerWindow() {
        m_process = ChildProcess::Start("\"" + BinPath("traceview.exe") + "\" --window");
        m_frame = WaitForWindow("TraceViewerFrame", nullptr, m_process.Id());
        // The frame is found while it is still being created; it is ready once shown.
        WaitUntil([this] { return m_frame && IsWindowVisible(m_frame); });
        m_list = GetDlgItem(m_frame, IDC_TRACE_LIST);
        m_remote.reset(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                   m_process.Id()));
        if (m_remote)
            m_memory = VirtualAllocEx(m_remote.get(), nullptr, kMemory, MEM_COMMIT, PAGE_READWRITE);
    }
    ~ViewerWindow() {
        if (m_memory)
            VirtualFreeEx(m_remote.get(), m_memory, 0, MEM_RELEASE);
        Close();
    }
    bool IsReady() const { return m_list && m_memory; }
    DWORD Id() const { return m_process.Id(); }
    HWND Frame() const { return m_frame; }

    int Count() const { return static_cast<int>(SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0)); }
    bool WaitForCount(int count) const {
        return WaitUntil([this, count] { return Count() == count; });
    }
    std::string Cell(int item, int column) const {
        LVITEMA lvItem = {};
        lvItem.iSubItem = column;
        lvItem.cchTextMax = kMemory - sizeof lvItem;
        lvItem.pszText = static_cast<char*>(m_memory) + sizeof lvItem;
        WriteProcessMemory(m_remote.get(), m_memory, &lvItem, sizeof lvItem, nullptr);
        const int length = static_cast<int>(
            SendMessageA(m_list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(m_memory)));
        std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
        if (length > 0)
            ReadProcessMemory(m_remote.get(), lvItem.pszText, &text[0], text.size(), nullptr);
        return text;
    }
    // A check box clicked: its new state and the notification it sends its window, as a click
    // of the mouse makes them. BM_CLICK would play the click through mouse capture and focus,
    // which another process can take in between.
    void Toggle(int id) const {
        HWND box = GetDlgItem(m_frame, id);
        SendMessageA(box, BM_SETCHECK, IsChecked(id) ? BST_UNCHECKED : BST_CHECKED, 0);
        SendMessageA(m_frame, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(box));
    }
    bool IsChecked(int id) const {
        return SendMessageA(GetDlgItem(m_frame, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // A push button pressed, and what it does done.
    void Command(int id) const {
        SendMessageA(m_frame, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(m_frame, id)));
    }
    // A push button pressed; posted, as what it does may wait in a dialog.
    void Press(int id) const {
        PostMessageA(m_frame, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(m_frame, id)));
    }
    // Keys pressed together on the keyboard, with the window in front: each down in turn, then
    // each up in the reverse order.
    void Keys(std::initializer_list<WORD> keys) const {
        SetForegroundWindow(m_frame);
        std::vector<INPUT> inputs;
        for (WORD key : keys) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            inputs.push_back(input);
        }
        for (auto it = keys.end(); it != keys.begin();) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = *--it;
            input.ki.dwFlags = KEYEVENTF_KEYUP;
            inputs.push_back(input);
        }
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }
    // The user selects one line.
    void Select(int item) const {
        LVITEMA lvItem = {};
        lvItem.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        WriteProcessMemory(m_remote.get(), m_memory, &lvItem, sizeof lvItem, nullptr);
        SendMessageA(m_list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(m_memory));
        lvItem.state = LVIS_SELECTED | LVIS_FOCUSED;
        WriteProcessMemory(m_remote.get(), m_memory, &lvItem, sizeof lvItem, nullptr);
        SendMessageA(m_list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(m_memory));
    }
    std::vector<int> Selected() const {
        std::vector<int> items;
        for (int item = -1; (item = static_cast<int>(
                                 SendMessageA(m_list, LVM_GETNEXTITEM, item, LVNI_SELECTED))) >= 0;)
            items.push_back(item);
        return items;
    }
    std::string Detail() const { return Text(GetDlgItem(m_frame, IDC_DETAIL)); }
    void SetFilter(const std::string& text) const {
        SendMessageA(GetDlgItem(m_frame, IDC_FILTER), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(text.c_str()));
    }
    // Closes the window, pressing OK in the box it shows on closing; answers that box's text (""
    // when it showed none).
    std::string Close() {
        if (!m_process.IsRunning())
            return m_closingBox;
        PostMessageA(m_frame, WM_CLOSE, 0, 0);
        HWND box = nullptr;
        WaitUntil([this, &box] {
            box = FindVisibleBox();
            return box || !m_process.IsRunning();
        });
        if (box) {
            m_closingBox = BoxText(box);
            PressButton(box, IDOK);
        }
        EXPECT_EQ(m_process.Wait(), 0);
        return m_closingBox;
    }
    HWND FindVisibleBox() const {
        for (HWND box : FindTopLevelWindows("#32770", nullptr, m_process.Id()))
            if (IsWindowVisible(box))
                return box;
        return nullptr;
    }

    static std::string Text(HWND control) {
        char text[4096] = "";
        SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        return text;
    }

  private:
    static constexpr SIZE_T kMemory = 4096;
    ChildProcess m_process;
    HWND m_frame = nullptr;
    HWND m_list = nullptr;
    UniqueHandle m_remote;
    void* m_memory = nullptr;
    std::string m_closingBox;
};

long RunTraceCall(const std::string& arguments) {
    return ChildProcess::Start(TraceCall(arguments)).Wait();
}

std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// The log a closing window said it kept its lines in, removed.
std::string TakeKeptLog(const std::string& closingBox) {
    const std::string intro = "The lines that were not saved are kept in\n";
    EXPECT_EQ(closingBox.rfind(intro, 0), 0u) << closingBox;
    if (closingBox.rfind(intro, 0) != 0)
        return std::string();
    const std::string path = closingBox.substr(intro.size());
    const std::string log = ReadBytes(path);
    EXPECT_TRUE(DeleteFileA(path.c_str())) << path;
    return log;
}

// "HH:MM:SS.mmm".
bool IsTimeOfDay(const std::string& cell) {
    static const char kShape[] = "00:00:00.000";
    if (cell.size() != sizeof kShape - 1)
        return false;
    for (size_t i = 0; i < cell.size(); ++i)
        if (kShape[i] == '0' ? !isdigit(static_cast<unsigned char>(cell[i])) : cell[i] != kShape[i])
            return false;
    return true;
}

TEST(ViewerWindowMode, ListsTheTextsAsTheyArriveAndSavesThem) {
    ViewerWindow viewer;
    ASSERT_TRUE(viewer.IsReady());
    EXPECT_TRUE(viewer.IsChecked(IDC_TRACING_ON));
    EXPECT_FALSE(viewer.IsChecked(IDC_PAUSE));

    ChildProcess call =
        ChildProcess::Start(TraceCall("text:Starting\\ninstallation\\n text:Fran\xe7"
                                      "ais repeat:x:500"));
    const DWORD caller = call.Id();
    ASSERT_EQ(call.Wait(), 0);
    ASSERT_TRUE(viewer.WaitForCount(3));
    const std::string process = std::to_string(caller) + " tracecall.exe";
    const char* shown[] = {"Starting installation",
                           "Fran\xe7"
                           "ais",
                           nullptr};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(IsTimeOfDay(viewer.Cell(i, COLUMN_TIME_OF_DAY))) << viewer.Cell(i, 0);
        const std::string since = viewer.Cell(i, COLUMN_SINCE_START);
        EXPECT_EQ(since.find_first_not_of("0123456789."), std::string::npos) << since;
        EXPECT_EQ(since.size() - since.find('.'), 4u) << since;
        EXPECT_EQ(viewer.Cell(i, COLUMN_PROCESS), process) << i;
        EXPECT_EQ(viewer.Cell(i, COLUMN_TEXT), shown[i] ? shown[i] : std::string(500, 'x')) << i;
    }

    // Paused, the viewer still answers but adds nothing; with tracing off, nothing is sent.
    viewer.Toggle(IDC_PAUSE);
    EXPECT_TRUE(viewer.IsChecked(IDC_PAUSE));
    EXPECT_EQ(RunTraceCall("\"text:while paused\""), 0);
    viewer.Toggle(IDC_PAUSE);
    viewer.Toggle(IDC_TRACING_ON);
    EXPECT_FALSE(viewer.IsChecked(IDC_TRACING_ON));
    EXPECT_EQ(RunTraceCall("\"text:tracing off\""), 0);
    viewer.Toggle(IDC_TRACING_ON);
    EXPECT_EQ(RunTraceCall("text:again"), 0);
    ASSERT_TRUE(viewer.WaitForCount(4));
    EXPECT_EQ(viewer.Cell(3, COLUMN_TEXT), "again");
    // The lines as the log holds them: the texts without a line end of their own go on with
    // their sender's next text.
    const std::vector<std::string> sent = {"Starting\ninstallation\n",
                                           "Fran\xe7"
                                           "ais" +
                                               std::string(500, 'x') + "\n",
                                           "again\n"};

    // Copy with nothing selected takes every line, as a log.
    viewer.Command(IDC_COPY);
    const std::vector<TraceRecord> copied = RecordsOf(ClipboardText());
    EXPECT_EQ(TextsOf(copied), sent);

    // Save as... through the system's own dialog, given the name once it has filled in its own
    // (the viewer's "trace.log"). The log appears whole or not at all: the test reads it once it
    // is there.
    TempFolder folder;
    const std::string saved = folder.File("saved.log");
    viewer.Press(IDC_SAVE_AS);
    HWND dialog = WaitForDialog(nullptr, viewer.Id());
    ASSERT_NE(dialog, nullptr);
    HWND name = GetDlgItem(dialog, 0x47c); // the file name box (cmb13)
    if (!name)
        name = GetDlgItem(dialog, 0x480); // edt1
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(WaitUntil([name] { return ViewerWindow::Text(name) == "trace.log"; }));
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(saved.c_str()));
    ASSERT_EQ(ViewerWindow::Text(name), saved);
    PressButton(dialog, IDOK);
    ASSERT_TRUE(WaitForNoWindow("#32770", nullptr, viewer.Id()));
    ASSERT_TRUE(WaitUntil([&saved] { return FileExists(saved); }));
    const ParsedLog log = ParsedLogOf(saved);
    EXPECT_EQ(FieldsOf(log.start), (std::vector<std::string>{"Started", "Windows"}));
    EXPECT_EQ(Joined(log.records), LinesOf(Joined(copied)));
    for (size_t i = 0; i < log.records.size() && i < 2; ++i) {
        EXPECT_EQ(log.records[i].pid, caller);
        EXPECT_EQ(FormatTimeOfDay(log.records[i].timeOfDayMs),
                  viewer.Cell(static_cast<int>(i), COLUMN_TIME_OF_DAY));
    }

    viewer.Command(IDC_CLEAR);
    EXPECT_EQ(viewer.Count(), 0);
    EXPECT_EQ(RunTraceCall("\"text:after clear\""), 0);
    ASSERT_TRUE(viewer.WaitForCount(1));
    EXPECT_EQ(viewer.Cell(0, COLUMN_TEXT), "after clear");
    // That line was never saved: the window keeps it when it closes.
    EXPECT_EQ(TextsOf(RecordsOf(TakeKeptLog(viewer.Close()))),
              (std::vector<std::string>{"after clear\n"}));
}

// Two programs' lines: the filter keeps those whose process or text holds what it is given,
// whatever the case, and the lines that come meanwhile too.
TEST(ViewerWindowMode, FiltersByProcessOrText) {
    ViewerWindow viewer;
    ASSERT_TRUE(viewer.IsReady());
    ChildProcess first =
        ChildProcess::Start(TraceCall("\"text:Product:Scrivo \" text:Installed\\n"));
    const DWORD firstId = first.Id();
    ASSERT_EQ(first.Wait(), 0);
    ASSERT_EQ(RunTraceCall("\"text:PkgPing running\\n\" text:scrivo\\n"), 0);
    ASSERT_TRUE(viewer.WaitForCount(4));

    viewer.SetFilter("SCRIVO");
    ASSERT_TRUE(viewer.WaitForCount(2));
    EXPECT_EQ(viewer.Cell(0, COLUMN_TEXT), "Product:Scrivo ");
    EXPECT_EQ(viewer.Cell(1, COLUMN_TEXT), "scrivo");
    viewer.SetFilter(std::to_string(firstId));
    ASSERT_TRUE(viewer.WaitForCount(2));
    EXPECT_EQ(viewer.Cell(1, COLUMN_TEXT), "Installed");
    ChildProcess again = ChildProcess::Start(TraceCall("text:later"));
    ASSERT_EQ(again.Wait(), 0);
    viewer.SetFilter("later");
    ASSERT_TRUE(viewer.WaitForCount(1));
    viewer.SetFilter("");
    EXPECT_TRUE(viewer.WaitForCount(5));
    viewer.Command(IDC_CLEAR);
}

// Ctrl+F opens the system's Find dialog; each Find Next selects the next line that holds the
// text, in its process or its text, and says so when there is none; F3 goes on with the same
// text. Ctrl+A selects every line, and Ctrl+C copies the selected ones.
TEST(ViewerWindowMode, FindsSelectsAndCopiesFromTheKeyboard) {
    ViewerWindow viewer;
    ASSERT_TRUE(viewer.IsReady());
    ASSERT_EQ(RunTraceCall("text:one\\n text:Two\\n text:three\\n text:two\\n"), 0);
    ASSERT_TRUE(viewer.WaitForCount(4));

    viewer.Keys({VK_CONTROL, 'A'});
    EXPECT_TRUE(WaitUntil([&] { return viewer.Selected().size() == 4; }));
    viewer.Keys({VK_CONTROL, 'C'});
    EXPECT_TRUE(WaitUntil([] { return RecordsOf(ClipboardText()).size() == 4; }));

    viewer.Keys({VK_CONTROL, 'F'});
    HWND find = WaitForDialog("Find", viewer.Id());
    ASSERT_NE(find, nullptr);
    SendMessageA(GetDlgItem(find, 0x480), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("two"));
    viewer.Select(0);
    PressButton(find, IDOK); // Find Next
    EXPECT_TRUE(WaitUntil([&] { return viewer.Selected() == std::vector<int>{1}; }));
    PressButton(find, IDOK);
    EXPECT_TRUE(WaitUntil([&] { return viewer.Selected() == std::vector<int>{3}; }));
    PressButton(find, IDOK);
    HWND none = WaitForDialog("Scrivo trace viewer", viewer.Id());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(BoxText(none), "Cannot find \"two\".");
    PressButton(none, IDOK);
    ASSERT_TRUE(WaitForNoWindow("#32770", "Scrivo trace viewer", viewer.Id()));
    PressButton(find, IDCANCEL);
    ASSERT_TRUE(WaitForNoWindow("#32770", "Find", viewer.Id()));

    viewer.Select(0);
    viewer.Keys({VK_F3});
    EXPECT_TRUE(WaitUntil([&] { return viewer.Selected() == std::vector<int>{1}; }));
    viewer.Keys({VK_CONTROL, 'C'});
    EXPECT_TRUE(WaitUntil(
        [] { return TextsOf(RecordsOf(ClipboardText())) == std::vector<std::string>{"Two\n"}; }));
    viewer.Command(IDC_CLEAR);
}

// The list shows each line on one row, cut to its column; the pane below shows the selected one
// whole, with its line breaks.
TEST(ViewerWindowMode, ShowsTheSelectedLineInFull) {
    ViewerWindow viewer;
    ASSERT_TRUE(viewer.IsReady());
    ChildProcess call = ChildProcess::Start(TraceCall("text:first\\nsecond\\n repeat:y:500"));
    const std::string process = std::to_string(call.Id()) + " tracecall.exe";
    ASSERT_EQ(call.Wait(), 0);
    ASSERT_TRUE(viewer.WaitForCount(2));
    EXPECT_EQ(viewer.Detail(), "");
    viewer.Select(0);
    const std::string detail = viewer.Detail();
    EXPECT_EQ(detail.substr(detail.find("\r\n")), "\r\nfirst\r\nsecond\r\n");
    EXPECT_EQ(detail.rfind(viewer.Cell(0, COLUMN_TIME_OF_DAY) + "   +", 0), 0u) << detail;
    EXPECT_NE(detail.find("   " + process + "\r\n"), std::string::npos) << detail;
    viewer.Select(1);
    EXPECT_EQ(viewer.Detail().substr(viewer.Detail().find("\r\n") + 2), std::string(500, 'y'));
    viewer.Command(IDC_CLEAR);
}

// Closing the window does not lose lines that no file holds: they are kept in a log in the
// temporary folder, and the user is told where. Lines saved with Save as... are not kept again.
TEST(ViewerWindowMode, ClosingKeepsTheLinesThatWereNotSaved) {
    std::string kept;
    DWORD caller = 0;
    {
        ViewerWindow viewer;
        ASSERT_TRUE(viewer.IsReady());
        ChildProcess call = ChildProcess::Start(TraceCall("text:kept\\n \"text:for later\\n\""));
        caller = call.Id();
        ASSERT_EQ(call.Wait(), 0);
        ASSERT_TRUE(viewer.WaitForCount(2));
        kept = TakeKeptLog(viewer.Close());
    }
    const ParsedLog log = [&kept] {
        ParsedLog parsed;
        // What it read is what the test compares, whether or not the whole log read.
        (void)ParseLog(kept, parsed);
        return parsed;
    }();
    EXPECT_EQ(TextsOf(log.records), (std::vector<std::string>{"kept\n", "for later\n"}));
    for (const TraceRecord& r : log.records) {
        EXPECT_EQ(r.pid, caller);
        EXPECT_EQ(r.program, "tracecall.exe");
    }

    ViewerWindow viewer;
    ASSERT_TRUE(viewer.IsReady());
    EXPECT_EQ(viewer.Close(), "");
}

} // namespace
