// The trace viewer as its users meet it: a whole add-voices run recorded with --run, a run with
// tracing off, the run's exit code, and the window with its list, Pause, the flags check box,
// Copy, Save as... and Clear, read and driven from this process.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/Catalog.h"
#include "state/SetupState.h"
#include "tests/harness/Harness.h"
#include "tests/harness/Medium.h"
#include "tests/harness/Packages.h"
#include "tools/traceview/ListWindow.h"
#include "tools/traceview/LogFormat.h"

using namespace harness;

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<TraceRecord> RecordsOf(const std::string& log) {
    std::vector<TraceRecord> records;
    ParseRecords(log, records);
    return records;
}

std::vector<std::string> TextsOf(const std::vector<TraceRecord>& records) {
    std::vector<std::string> texts;
    for (const TraceRecord& r : records)
        texts.push_back(r.text);
    return texts;
}

ParsedLog ParsedLogOf(const std::string& path) {
    ParsedLog parsed;
    ParseLog(ReadBytes(path), parsed);
    return parsed;
}

std::vector<std::string> FieldsOf(const std::vector<LogField>& fields) {
    std::vector<std::string> names;
    for (const LogField& f : fields)
        names.push_back(f.name);
    return names;
}

std::string Field(const std::vector<LogField>& fields, const char* name) {
    for (const LogField& f : fields)
        if (f.name == name)
            return f.value;
    return "(no field " + std::string(name) + ")";
}

// The texts as the programs wrote them (in the ANSI code page), as the log holds them: in UTF-8,
// a CR LF as a line end, the last line ended.
std::string LinesOf(const std::string& texts) {
    std::wstring wide(texts.size(), L'\0');
    wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, texts.data(),
                                                        static_cast<int>(texts.size()), &wide[0],
                                                        static_cast<int>(wide.size()))));
    std::string lines = Utf8(wide);
    for (size_t at; (at = lines.find("\r\n")) != std::string::npos;)
        lines.erase(at, 1);
    if (!lines.empty() && lines.back() != '\n')
        lines += '\n';
    return lines;
}

std::string Joined(const std::vector<TraceRecord>& records) {
    std::string all;
    for (const TraceRecord& r : records)
        all += r.text;
    return all;
}

// The logs in the temporary folder.
std::vector<std::string> TemporaryLogs() {
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    UniqueFindHandle find(FindFirstFileA((std::string(temp) + "*.log").c_str(), &found));
    if (find) {
        do
            names.push_back(found.cFileName);
        while (FindNextFileA(find.get(), &found));
    }
    return names;
}

// A whole launcher run takes some seconds; this long only when it hangs.
constexpr DWORD kRunPatience = 180000;

// Runs the viewer with `arguments`, its standard output into `outputPath`; answers its exit
// code. `whileRunning` is called until it has ended.
template <typename Beside>
long RunViewer(const std::string& arguments, const std::string& outputPath, Beside&& whileRunning,
               DWORD timeoutMs = 180000) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    UniqueResource<FileHandleTraits> output(CreateFileA(outputPath.c_str(), GENERIC_WRITE,
                                                        FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = output.get();
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi = {};
    std::string line = "\"" + BinPath("traceview.exe") + "\" " + arguments;
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    UniqueHandle process(pi.hProcess);
    UniqueHandle thread(pi.hThread);
    const DWORD start = GetTickCount();
    while (WaitForSingleObject(process.get(), 15) == WAIT_TIMEOUT) {
        whileRunning();
        if (GetTickCount() - start > timeoutMs) {
            TerminateProcess(process.get(), 99);
            WaitForSingleObject(process.get(), kPatience);
            return -1;
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return static_cast<long>(code);
}

// Presses OK in each box of the launcher that asks for an answer, once.
class OkToEveryBox {
  public:
    void operator()() {
        HWND frame = FindWindowA("SCVSETUP", nullptr);
        if (!frame)
            return;
        DWORD pid = 0;
        GetWindowThreadProcessId(frame, &pid);
        m_launcher = pid;
        for (HWND box : FindTopLevelWindows("#32770", nullptr, pid)) {
            if (!IsWindowVisible(box) || !GetDlgItem(box, IDOK) || Answered(box))
                continue;
            m_answered.push_back(box);
            Sleep(50); // the box finishes its initialisation
            PressButton(box, IDOK);
        }
    }
    DWORD Launcher() const { return m_launcher; }
    size_t Answers() const { return m_answered.size(); }

  private:
    bool Answered(HWND box) const {
        for (HWND known : m_answered)
            if (known == box)
                return true;
        return false;
    }
    std::vector<HWND> m_answered;
    DWORD m_launcher = 0;
};

const char kScrivoFolder[] = "C:\\Program Files\\Scrivo";
const int kVoiceRow = 39;

// The add-voices medium on a machine with the French main product; each run installs the
// three packages, which the test removes again before the next.
class AddVoicesRun : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_installed.Install(COMPONENT_SCRIVO, "4.0.96", kScrivoFolder));
        WriteBytes(std::string(kScrivoFolder) + "\\SCLang.txt", "French");
        ASSERT_TRUE(m_medium.Build());
    }
    void TearDown() override {
        for (int row : {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, kVoiceRow})
            RemoveProduct(ProductCode(row));
    }
    static const char* ProductCode(int row) {
        static const CSetupState catalog(kNormalDistribution);
        return catalog.m_Components[row].pszProductCode;
    }

    InstalledRows m_installed;
    Medium m_medium{"addvoices"};
    TempFolder m_folder;
};

TEST_F(AddVoicesRun, IsRecordedWholeWithItsHeaderTimesSendersAndSummary) {
    // What today's viewer receives from the same run.
    std::string reference;
    {
        TraceViewer viewer(m_folder);
        ASSERT_TRUE(viewer.IsRunning());
        OkToEveryBox answer;
        ChildProcess launcher = ChildProcess::Start("\"" + m_medium.LauncherPath() + "\"");
        const DWORD start = GetTickCount();
        while (launcher.IsRunning() && GetTickCount() - start < kRunPatience) {
            answer();
            Sleep(15);
        }
        ASSERT_EQ(launcher.Wait(0), 0);
        reference = viewer.Output();
    }
    ASSERT_EQ(m_medium.SetupLog().size(), 3u);
    TearDown();

    const std::string output = m_folder.File("stdout.txt");
    OkToEveryBox answer;
    const long code = RunViewer("--run \"" + m_medium.LauncherPath() + "\"", output, answer);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(answer.Answers(), 2u); // the confirmation and the success message

    // The log's path, and nothing else, on standard output; the log in the temporary folder.
    std::string path = ReadBytes(output);
    ASSERT_GE(path.size(), 2u);
    ASSERT_EQ(path.substr(path.size() - 2), "\r\n");
    path.resize(path.size() - 2);
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    EXPECT_EQ(path.rfind(temp, 0), 0u) << path;
    const std::string name = path.substr(path.find_last_of('\\') + 1);
    EXPECT_EQ(name.rfind("setup-", 0), 0u) << name;
    EXPECT_EQ(name.size(), std::string("setup-YYYYMMDD-HHMMSS.log").size()) << name;
    const std::string log = ReadBytes(path);
    DeleteFileA(path.c_str());

    // The header says when, what and where; the end, how the launcher ended and how long it ran.
    ParsedLog parsed;
    ASSERT_TRUE(ParseLog(log, parsed));
    EXPECT_EQ(log.rfind("\xEF\xBB\xBFScrivo trace viewer log\r\n", 0), 0u);
    const std::string launcher = m_medium.LauncherPath();
    const std::string folder = launcher.substr(0, launcher.rfind('\\') + 1);
    EXPECT_EQ(FieldsOf(parsed.start),
              (std::vector<std::string>{"Started", "Command line", "setup.exe", "pkgping.exe",
                                        "Windows", "Elevated"}));
    EXPECT_EQ(Field(parsed.start, "Started").size(),
              std::string("2026-12-18 09:30:12.345 (local time)").size());
    EXPECT_EQ(Field(parsed.start, "Command line"), launcher);
    EXPECT_EQ(Field(parsed.start, "setup.exe"), launcher + ", version 1.0.0.1");
    EXPECT_EQ(Field(parsed.start, "pkgping.exe"), folder + "pkgping.exe, version 1.0.0.1");
    EXPECT_NE(Field(parsed.start, "Windows").find(" build "), std::string::npos);
    // Wine runs every program with an elevated token.
    EXPECT_EQ(Field(parsed.start, "Elevated"), "yes");
    EXPECT_EQ(FieldsOf(parsed.end), (std::vector<std::string>{"Exit code", "Duration"}));
    EXPECT_EQ(Field(parsed.end, "Exit code"), "0");
    EXPECT_NE(Field(parsed.end, "Duration").find(" s"), std::string::npos);

    // Every line the launcher and pkgping traced, in UTF-8, each named after its sender and
    // stamped with the time of day and the time since the start.
    const std::vector<TraceRecord>& records = parsed.records;
    EXPECT_EQ(Joined(records), LinesOf(reference));
    const std::vector<std::string> setups = m_medium.SetupLog();
    ASSERT_EQ(setups.size(), 6u); // the reference run's three, then this run's
    unsigned long last = 0;
    int fromPkgPing = 0;
    std::vector<DWORD> pingIds;
    for (const TraceRecord& r : records) {
        EXPECT_GE(r.ms, last) << r.text;
        last = r.ms;
        EXPECT_GE(r.timeOfDayMs, 0) << r.text;
        if (r.text == "PkgPing running\n") {
            ++fromPkgPing;
            EXPECT_EQ(r.program, "pkgping.exe") << r.ms;
            EXPECT_NE(r.pid, 0u);
            EXPECT_NE(r.pid, answer.Launcher());
            pingIds.push_back(r.pid);
        } else {
            EXPECT_EQ(r.program, "setup.exe") << r.text;
            EXPECT_EQ(r.pid, answer.Launcher()) << r.text;
        }
    }
    EXPECT_EQ(fromPkgPing, 3);
    if (pingIds.size() == 3) {
        EXPECT_TRUE(pingIds[0] != pingIds[1] && pingIds[1] != pingIds[2]);
    }

    // The summary after the records names the products found, the three packages with their
    // command lines and their signals; --summary makes the same from the log.
    const size_t summaryAt = log.find("==== Run summary ====\r\n");
    ASSERT_NE(summaryAt, std::string::npos);
    const std::string summary = log.substr(summaryAt);
    EXPECT_EQ(parsed.rest, summary);
    EXPECT_NE(summary.find("  Scrivo 4.0.96 in C:\\Program Files\\Scrivo\r\n"), std::string::npos)
        << summary;
    const int rows[] = {COMPONENT_ACAPELA_CORE, COMPONENT_LOCALE_FR_EU, kVoiceRow};
    size_t at = 0;
    for (size_t i = 0; i < 3; ++i) {
        at = summary.find("  row " + std::to_string(rows[i]) + " at ", at);
        ASSERT_NE(at, std::string::npos) << rows[i] << "\n" << summary;
        const size_t line = summary.find(", its completion signal came back ", at);
        const size_t commandLine = summary.find(" later:\r\n    " + setups[3 + i] + "\r\n", at);
        EXPECT_LT(line, summary.find("\r\n", at)) << summary;
        EXPECT_NE(commandLine, std::string::npos) << setups[3 + i] << "\n" << summary;
    }
    EXPECT_NE(summary.find("Outcome: every package was installed"), std::string::npos) << summary;

    const std::string logCopy = m_folder.File("recorded.log");
    WriteBytes(logCopy, log);
    const std::string printed = m_folder.File("summary.txt");
    EXPECT_EQ(RunViewer("--summary \"" + logCopy + "\"", printed, [] {}), 0);
    EXPECT_EQ(ReadBytes(printed), summary);
}

// The core's setup runs pkgping twice at once, while the launcher waits out its gap after the
// first signal: each signal is named after its own pkgping, every other line after the launcher.
TEST_F(AddVoicesRun, ASetupThatSignalsTwiceHasEachSignalNamedAfterItsPkgPing) {
    const std::string core = m_medium.SetupPath(COMPONENT_ACAPELA_CORE);
    WriteBytes(core.substr(0, core.rfind('.')) + ".signals", "2");
    const std::string log = m_folder.File("twice.log");
    OkToEveryBox answer;
    EXPECT_EQ(RunViewer("--out \"" + log + "\" --run \"" + m_medium.LauncherPath() + "\"",
                        m_folder.File("stdout.txt"), answer),
              0);
    std::vector<DWORD> pings;
    for (const TraceRecord& r : RecordsOf(ReadBytes(log))) {
        if (r.text == "PkgPing running\n") {
            EXPECT_EQ(r.program, "pkgping.exe");
            EXPECT_NE(r.pid, answer.Launcher());
            pings.push_back(r.pid);
        } else {
            EXPECT_EQ(r.pid, answer.Launcher()) << r.text;
            EXPECT_EQ(r.program, "setup.exe") << r.text;
        }
    }
    EXPECT_EQ(pings.size(), 4u);
    std::sort(pings.begin(), pings.end());
    EXPECT_EQ(std::unique(pings.begin(), pings.end()), pings.end());
}

std::string TraceCall(const std::string& arguments) {
    return "\"" + BinPath("tracecall.exe") + "\" " + arguments;
}

TEST(RecordedRun, WithTracingOffHoldsNoTextAndEndsWithTheProgramsExitCode) {
    TempFolder folder;
    // The launcher from the build folder, where its medium's setups are missing: it traces its
    // survey and stops at a box.
    const std::string log = folder.File("off.log");
    OkToEveryBox answer;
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
    OkToEveryBox answer;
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
