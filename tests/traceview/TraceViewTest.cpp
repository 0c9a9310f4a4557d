// The trace viewer as its users meet it: a recorded run with tracing off, the run's exit code and
// a program that cannot be started; the sender of each text beside other windowed programs; and
// the window with its list, Pause, the flags check box, Copy, Save as... and Clear, read and
// driven from this process. Whole launcher runs recorded with --run are RecordedRunsTest's.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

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

// The viewer's window, read from this process: the list-view's items live in the viewer's
// memory, so the text of a cell is fetched through memory allocated there.
class ViewerWindow {
  public:
    ViewerWindow() {
        m_process = ChildProcess::Start("\"" + BinPath("traceview.exe") + "\" --window");
        m_frame = WaitForWindow("TraceViewerFrame", nullptr, m_process.Id());
        // The frame is found while it is still being created; it is ready once shown.
        const DWORD start = GetTickCount();
        while (m_frame && !IsWindowVisible(m_frame) && GetTickCount() - start < kPatience)
            Sleep(20);
        m_list = GetDlgItem(m_frame, IDC_TRACE_LIST);
        m_remote.reset(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                   m_process.Id()));
        if (m_remote)
            m_memory = VirtualAllocEx(m_remote.get(), nullptr, kMemory, MEM_COMMIT, PAGE_READWRITE);
    }
    ~ViewerWindow() {
        if (m_memory)
            VirtualFreeEx(m_remote.get(), m_memory, 0, MEM_RELEASE);
        PostMessageA(m_frame, WM_CLOSE, 0, 0);
        m_process.Wait();
    }
    bool IsReady() const { return m_list && m_memory; }
    DWORD Id() const { return m_process.Id(); }
    HWND Frame() const { return m_frame; }

    int Count() const { return static_cast<int>(SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0)); }
    bool WaitForCount(int count) const {
        const DWORD start = GetTickCount();
        while (Count() != count && GetTickCount() - start < kPatience)
            Sleep(20);
        return Count() == count;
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
    void Click(int id) const { SendMessageA(GetDlgItem(m_frame, id), BM_CLICK, 0, 0); }
    bool IsChecked(int id) const {
        return SendMessageA(GetDlgItem(m_frame, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

  private:
    static constexpr SIZE_T kMemory = 4096;
    ChildProcess m_process;
    HWND m_frame = nullptr;
    HWND m_list = nullptr;
    UniqueHandle m_remote;
    void* m_memory = nullptr;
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

TEST(ViewerWindowMode, ListsTheTextsAsTheyArriveAndSavesTheirBytes) {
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
        EXPECT_FALSE(viewer.Cell(i, 0).empty());
        EXPECT_EQ(viewer.Cell(i, 0).find_first_not_of("0123456789"), std::string::npos);
        EXPECT_EQ(viewer.Cell(i, 1), process) << i;
        EXPECT_EQ(viewer.Cell(i, 2), shown[i] ? shown[i] : std::string(500, 'x')) << i;
    }

    // Paused, the viewer still answers but adds nothing; with tracing off, nothing is sent.
    viewer.Click(IDC_PAUSE);
    EXPECT_EQ(RunTraceCall("\"text:while paused\""), 0);
    viewer.Click(IDC_PAUSE);
    viewer.Click(IDC_TRACING_ON);
    EXPECT_FALSE(viewer.IsChecked(IDC_TRACING_ON));
    EXPECT_EQ(RunTraceCall("\"text:tracing off\""), 0);
    viewer.Click(IDC_TRACING_ON);
    EXPECT_EQ(RunTraceCall("text:again"), 0);
    ASSERT_TRUE(viewer.WaitForCount(4));
    EXPECT_EQ(viewer.Cell(3, 2), "again");
    // The lines as the log holds them: the texts without a line end of their own go on with
    // their sender's next text.
    const std::vector<std::string> sent = {"Starting\ninstallation\n",
                                           "Fran\xe7"
                                           "ais" +
                                               std::string(500, 'x') + "\n",
                                           "again\n"};

    // Copy with nothing selected takes every line, as a log.
    viewer.Click(IDC_COPY);
    const std::vector<TraceRecord> copied = RecordsOf(ClipboardText());
    EXPECT_EQ(TextsOf(copied), sent);

    // Save as... through the system's own dialog.
    TempFolder folder;
    const std::string saved = folder.File("saved.log");
    PostMessageA(GetDlgItem(viewer.Frame(), IDC_SAVE_AS), BM_CLICK, 0, 0);
    HWND dialog = WaitForDialog(nullptr, viewer.Id());
    ASSERT_NE(dialog, nullptr);
    HWND name = GetDlgItem(dialog, 0x47c); // the file name box (cmb13)
    if (!name)
        name = GetDlgItem(dialog, 0x480); // edt1
    ASSERT_NE(name, nullptr);
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(saved.c_str()));
    PressButton(dialog, IDOK);
    ASSERT_TRUE(WaitForNoWindow("#32770", nullptr, viewer.Id()));
    const std::vector<TraceRecord> records = RecordsOf(ReadBytes(saved));
    EXPECT_EQ(Joined(records), LinesOf(Joined(copied)));
    for (size_t i = 0; i < records.size() && i < 2; ++i) {
        EXPECT_EQ(records[i].pid, caller);
        EXPECT_EQ(std::to_string(records[i].ms), viewer.Cell(static_cast<int>(i), 0));
    }

    viewer.Click(IDC_CLEAR);
    EXPECT_EQ(viewer.Count(), 0);
    EXPECT_EQ(RunTraceCall("\"text:after clear\""), 0);
    ASSERT_TRUE(viewer.WaitForCount(1));
    EXPECT_EQ(viewer.Cell(0, 2), "after clear");
}

} // namespace
