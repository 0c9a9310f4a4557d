// The viewer registers the window class "MfxTraceWindow", answers the flags query with the flags
// word it was given and records every trace text it receives: to standard output or a file, to
// a window of its own, or for the whole run of a program it starts.
#include "tools/traceview/Viewer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/DllSearch.h"
#include "common/RunHeader.h"
#include "common/TraceProtocol.h"
#include "framework/Handle.h"
#include "tools/traceview/Capture.h"
#include "tools/traceview/Encoding.h"
#include "tools/traceview/ListWindow.h"
#include "tools/traceview/LogFormat.h"
#include "tools/traceview/Senders.h"
#include "tools/traceview/Summary.h"
#include "tools/traceview/SystemLibraries.h"

namespace {

const char kUsage[] =
    "usage: traceview [--flags N] [--out FILE] [--raw | --protocol]\n"
    "       traceview [--flags N] --window\n"
    "       traceview [--flags N] [--out FILE] --run PROGRAM [ARGUMENTS...]\n"
    "       traceview --summary LOG\n"
    "  --flags N    flags word answered to the programs (default 1: tracing on; 0: off)\n"
    "  --out FILE   write the log to FILE instead of standard output (the file is replaced)\n"
    "  --raw        write the bare texts as they arrived, nothing added\n"
    "  --protocol   log the protocol instead: a line \"Q\" for each flags query, and\n"
    "               \"T <bytes>:\" followed by each text as it arrived and a line feed\n"
    "  --window     show the texts in a window (the default when started from Explorer)\n"
    "  --run        start PROGRAM with its arguments, record until it has ended and the texts\n"
    "               have stopped, add a run summary and print the log's path; the exit code\n"
    "               is the program's. Without --out the log goes to the temporary folder.\n"
    "  --summary    print the run summary of a recorded log\n"
    "The log (UTF-8) starts with when and what was recorded; each line of it gives the time of\n"
    "day, the time since the start, the sender's process id and program (\"?\" when the sender\n"
    "could not be identified) and the text.\n";

// After the started program has ended, the run goes on until no text has come for this long
// (pkgping, started by a component setup, may still be sending).
constexpr DWORD kQuietMs = 1000;

enum class Format { Records, Raw, Protocol };

struct Options {
    DWORD flags = TRACE_FLAG_ENABLED;
    const char* outPath = nullptr;
    Format format = Format::Records;
    bool window = false;
    const char* summaryOf = nullptr;
    std::vector<std::string> run; // the program and its arguments
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--flags") == 0 && i + 1 < argc) {
            char* end = nullptr;
            options.flags = static_cast<DWORD>(std::strtoul(argv[++i], &end, 0));
            if (*end)
                return false;
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            options.outPath = argv[++i];
        } else if (std::strcmp(argv[i], "--protocol") == 0) {
            options.format = Format::Protocol;
        } else if (std::strcmp(argv[i], "--raw") == 0) {
            options.format = Format::Raw;
        } else if (std::strcmp(argv[i], "--window") == 0) {
            options.window = true;
        } else if (std::strcmp(argv[i], "--summary") == 0 && i + 1 < argc) {
            options.summaryOf = argv[++i];
        } else if (std::strcmp(argv[i], "--run") == 0 && i + 1 < argc) {
            options.run.assign(argv + i + 1, argv + argc);
            break;
        } else {
            return false;
        }
    }
    const bool running = !options.run.empty();
    if (options.summaryOf && argc != 3)
        return false;
    if (options.window && (running || options.outPath || options.format != Format::Records))
        return false;
    // The run summary is read from records.
    return !(running && options.format != Format::Records);
}

// Started from Explorer (a double click, a shortcut), a console program gets a console window of
// its own that nobody reads; from a command prompt or a script its parent is someone else.
bool StartedFromExplorer(int argc) {
    if (argc != 1)
        return false;
    const std::vector<RunningProcess> processes = RunningProcesses();
    DWORD parent = 0;
    for (const RunningProcess& p : processes)
        if (p.pid == GetCurrentProcessId())
            parent = p.parent;
    for (const RunningProcess& p : processes)
        if (parent && p.pid == parent)
            return lstrcmpiA(p.program.c_str(), "explorer.exe") == 0;
    return false;
}

bool ReadFileBytes(const char* path, std::string& data) {
    const UniqueFileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                            nullptr));
    if (!file)
        return false;
    data.clear();
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file.get(), chunk, sizeof chunk, &read, nullptr) && read > 0)
        data.append(chunk, read);
    return true;
}

void WriteBytes(HANDLE out, const std::string& bytes) {
    DWORD written = 0;
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// A text of "\n"-ended lines with the log's CR LF line ends.
std::string WithLogLineEnds(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

int PrintSummary(const char* path) {
    std::string log;
    if (!ReadFileBytes(path, log)) {
        std::fprintf(stderr, "traceview: cannot read %s\n", path);
        return 1;
    }
    ParsedLog parsed;
    const bool isLog = ParseLog(log, parsed);
    const std::string refusal = NotARunLog(path, log, isLog, parsed);
    if (!refusal.empty()) {
        std::fprintf(stderr, "traceview: %s\n", refusal.c_str());
        return 1;
    }
    std::string summary;
    if (isLog) {
        summary = SummarizeLog(parsed);
    } else {
        TraceRecord bare; // the texts as --raw writes them
        bare.text = log;
        summary = SummarizeRun({bare}, false);
    }
    WriteBytes(GetStdHandle(STD_OUTPUT_HANDLE),
               WithLogLineEnds(parsed.utf8 ? summary : AnsiToUtf8(summary)));
    return 0;
}

// The log file: opened before the program starts, so that a path that cannot be written stops
// the run before anything ran; emptied only once the program has started, and removed again
// when it could not be, if it is this viewer that made it.
class LogFile {
  public:
    bool Open(const std::string& path) {
        m_path = path;
        m_file.reset(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        m_made = GetLastError() != ERROR_ALREADY_EXISTS;
        return static_cast<bool>(m_file);
    }
    void Begin() {
        SetFilePointer(m_file.get(), 0, nullptr, FILE_BEGIN);
        SetEndOfFile(m_file.get());
    }
    bool IsOpen() const { return static_cast<bool>(m_file); }
    void Abandon() {
        m_file.reset();
        if (m_made)
            DeleteFileA(m_path.c_str());
    }
    void Close() { m_file.reset(); }
    HANDLE Handle() const { return m_file.get(); }

  private:
    std::string m_path;
    UniqueFileHandle m_file;
    bool m_made = false;
};

// Writes each query and text as it arrives, and keeps the records for the summary.
class LogWriter {
  public:
    LogWriter(HANDLE out, Format format, bool toFile)
        : m_out(out), m_format(format), m_toFile(toFile) {}
    void Write(const std::string& bytes) { WriteBytes(m_out, bytes); }
    // The header of a log of records; a file of its own starts with the byte order mark that
    // tells editors it is UTF-8.
    void Start(const std::vector<LogField>& fields) {
        if (m_format != Format::Records)
            return;
        Write((m_toFile ? kUtf8Bom : "") + FormatLogStart(fields));
    }
    void Query() {
        if (m_format == Format::Protocol)
            Write("Q\n");
    }
    void Text(TraceRecord&& record) {
        switch (m_format) {
        case Format::Records: {
            TraceRecord shown = record;
            shown.program = AnsiToUtf8(record.program);
            shown.text = AnsiToUtf8(record.text);
            Write(m_lines.Add(shown));
            break;
        }
        case Format::Raw:
            Write(record.text);
            break;
        case Format::Protocol: {
            char header[32];
            std::snprintf(header, sizeof header,
                          "T %lu:", static_cast<unsigned long>(record.text.size()));
            Write(header + record.text + "\n");
            break;
        }
        }
        m_records.push_back(std::move(record));
    }
    // Ends the records: a line left open for a text that never came.
    void EndRecords() { Write(m_lines.Finish()); }
    const std::vector<TraceRecord>& Records() const { return m_records; }

  private:
    HANDLE m_out;
    Format m_format;
    bool m_toFile;
    RecordWriter m_lines;
    std::vector<TraceRecord> m_records;
};

HWND g_viewer = nullptr;

BOOL WINAPI OnConsoleBreak(DWORD) {
    PostMessageA(g_viewer, WM_CLOSE, 0, 0);
    return TRUE;
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

std::string DefaultLogPath(const std::string& program) {
    char folder[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, folder);
    SYSTEMTIME now;
    GetLocalTime(&now);
    return std::string(folder) + DefaultLogName(program, now.wYear, now.wMonth, now.wDay, now.wHour,
                                                now.wMinute, now.wSecond);
}

// The program's file as the start finds it.
std::string ProgramPath(const std::string& program) {
    char path[MAX_PATH] = "";
    char* name = nullptr;
    if (SearchPathA(nullptr, program.c_str(), ".exe", MAX_PATH, path, &name))
        return path;
    return program;
}

std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The header of a recorded run, as the launcher's own log has it (common/RunHeader.h): when,
// what, the versions of the program and of the pkgping.exe beside it, the Windows version,
// whether the program runs elevated; and how it was started, when that was the elevation prompt.
std::vector<LogField> RunFields(const Capture& capture, const std::vector<std::string>& run,
                                const StartedProgram& started) {
    RunHeaderField header[RUN_HEADER_FIELDS];
    MakeRunHeader(capture.StartTime(), JoinCommandLine(run).c_str(), ProgramPath(run[0]).c_str(),
                  started.process.get(), header);
    std::vector<LogField> fields;
    for (const RunHeaderField& field : header)
        fields.push_back({field.name.c_str(), field.value.c_str()});
    if (started.throughRunAs)
        fields.push_back({"Started through", "the elevation prompt (the shell's \"runas\"), as the "
                                             "program asks for administrator rights"});
    for (LogField& field : fields) {
        field.name = AnsiToUtf8(field.name);
        field.value = AnsiToUtf8(field.value);
    }
    return fields;
}

// Starts the program and handles the texts until it has ended and the texts have stopped; false
// when the program could not be started.
bool RecordRun(Capture& capture, const Options& options, const ProcessStartCalls& calls,
               LogFile& file, LogWriter& log, int& exitCode) {
    capture.MarkStart();
    const DWORD startTick = capture.StartTick();
    const StartedProgram started = StartProgram(options.run, calls);
    if (!started.process) {
        std::fprintf(stderr, "traceview: cannot start %s (error %lu)\n", options.run[0].c_str(),
                     started.error);
        file.Abandon();
        return false;
    }
    file.Begin();
    capture.Senders().Track(started.process.get(), started.pid, FileName(options.run[0]));
    log.Start(RunFields(capture, options.run, started));

    HANDLE handle = started.process.get();
    bool ended = false;
    DWORD endTick = 0;
    for (;;) {
        const DWORD wait =
            MsgWaitForMultipleObjects(ended ? 0 : 1, &handle, FALSE, 100, QS_ALLINPUT);
        if (!ended && wait == WAIT_OBJECT_0) {
            ended = true;
            endTick = GetTickCount();
        }
        PumpMessages();
        if (ended) {
            const DWORD now = GetTickCount();
            if (now - endTick >= kQuietMs && now - capture.LastTextTick() >= kQuietMs)
                break;
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(handle, &code);
    exitCode = static_cast<int>(code);
    log.EndRecords();
    log.Write(FormatLogEnd(
        {{"Exit code", std::to_string(code)}, {"Duration", FormatSeconds(endTick - startTick)}}));
    RecordingEnd end;
    end.bDurationKnown = true;
    end.durationMs = endTick - startTick;
    end.bExitCodeKnown = true;
    end.exitCode = code;
    log.Write(WithLogLineEnds(AnsiToUtf8(SummarizeRun(log.Records(), true, end))));
    return true;
}

// Records until the viewer is closed (WM_CLOSE to its window, or Ctrl+C).
void RecordUntilClosed(const Capture& capture, Format format, LogWriter& log) {
    log.Start({{"Started", StartedValue(capture.StartTime()).c_str()},
               {"Windows", WindowsVersionText().c_str()}});
    SetConsoleCtrlHandler(OnConsoleBreak, TRUE);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    if (format != Format::Records)
        return;
    log.EndRecords();
    log.Write(FormatLogEnd({{"Duration", FormatSeconds(GetTickCount() - capture.StartTick())}}));
}

} // namespace

int RunTraceView(int argc, char** argv, const ProcessStartCalls& start) {
    // Before anything else is loaded: no library beside the viewer, nor in the working folder,
    // is ever taken for a system one.
    RestrictDllSearchToSystemFolder();
    LoadViewerSystemLibraries();
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options.summaryOf)
        return PrintSummary(options.summaryOf);
    if (options.window || StartedFromExplorer(argc)) {
        if (!options.window)
            FreeConsole();
        return RunListWindow(options.flags);
    }

    const bool running = !options.run.empty();
    std::string outPath = options.outPath ? options.outPath : "";
    if (running && outPath.empty())
        outPath = DefaultLogPath(options.run[0]);
    LogFile file;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!outPath.empty()) {
        if (!file.Open(outPath)) {
            std::fprintf(stderr, "traceview: cannot write %s\n", outPath.c_str());
            return 1;
        }
        if (!running)
            file.Begin();
        out = file.Handle();
    } else if (DWORD mode = 0; options.format == Format::Records && GetConsoleMode(out, &mode)) {
        SetConsoleOutputCP(CP_UTF8);
    }

    LogWriter log(out, options.format, file.IsOpen());
    Capture capture(options.flags, options.format == Format::Records,
                    Capture::Sink{[&log] { log.Query(); },
                                  [&log](TraceRecord&& r) { log.Text(std::move(r)); }});
    if (!capture.Create()) {
        std::fputs("traceview: cannot create the viewer window\n", stderr);
        file.Abandon();
        return 1;
    }
    g_viewer = capture.Window();

    if (!running) {
        RecordUntilClosed(capture, options.format, log);
        return 0;
    }
    int exitCode = 0;
    if (!RecordRun(capture, options, start, file, log, exitCode))
        return 1;
    file.Close(); // the whole log is written before its path is printed
    std::printf("%s\n", outPath.c_str());
    return exitCode;
}
