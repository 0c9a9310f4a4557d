// traceview: the trace viewer that support engineers run beside setup.exe and pkgping.exe.
//
// It registers the window class "MfxTraceWindow", answers the flags query with the flags word it
// was given and records every trace text it receives: to standard output or a file, to a window
// of its own, or for the whole run of a program it starts (see kUsage).
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/TraceProtocol.h"
#include "framework/Handle.h"
#include "tools/traceview/Capture.h"
#include "tools/traceview/ListWindow.h"
#include "tools/traceview/LogFormat.h"
#include "tools/traceview/Senders.h"
#include "tools/traceview/Summary.h"

namespace {

const char kUsage[] =
    "usage: traceview [--flags N] [--out FILE] [--raw | --protocol]\n"
    "       traceview [--flags N] --window\n"
    "       traceview [--flags N] [--out FILE] --run PROGRAM [ARGUMENTS...]\n"
    "       traceview --summary LOG\n"
    "  --flags N    flags word answered to the programs (default 1: tracing on; 0: off)\n"
    "  --out FILE   write the log to FILE instead of standard output (the file is replaced)\n"
    "  --raw        write the bare texts, nothing added\n"
    "  --protocol   log the protocol instead: a line \"Q\" for each flags query, and\n"
    "               \"T <bytes>:\" followed by each text and a line feed\n"
    "  --window     show the texts in a window (the default when started from Explorer)\n"
    "  --run        start PROGRAM with its arguments, record until it has ended and the texts\n"
    "               have stopped, add a run summary and print the log's path; the exit code\n"
    "               is the program's. Without --out the log goes to the temporary folder.\n"
    "  --summary    print the run summary of a recorded log\n"
    "Each line of a log: milliseconds since the start, the sender's process id and program\n"
    "(\"?\" when the sender could not be identified), the text's length and the text.\n";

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

int PrintSummary(const char* path) {
    std::string log;
    if (!ReadFileBytes(path, log)) {
        std::fprintf(stderr, "traceview: cannot read %s\n", path);
        return 1;
    }
    std::vector<TraceRecord> records;
    std::vector<std::string> texts;
    if (ParseRecords(log, records)) {
        for (const TraceRecord& r : records)
            texts.push_back(r.text);
    } else {
        texts.push_back(log); // bare texts, as --raw writes them
    }
    std::fputs(SummarizeRun(texts).c_str(), stdout);
    return 0;
}

// Writes each query and text to a file as it arrives, and keeps the texts for the summary.
class LogWriter {
  public:
    LogWriter(FILE* out, Format format) : m_out(out), m_format(format) {}
    void Query() {
        if (m_format != Format::Protocol)
            return;
        std::fputs("Q\n", m_out);
        std::fflush(m_out);
    }
    void Text(TraceRecord&& record) {
        switch (m_format) {
        case Format::Records:
            std::fputs(FormatRecord(record).c_str(), m_out);
            break;
        case Format::Raw:
            std::fwrite(record.text.data(), 1, record.text.size(), m_out);
            break;
        case Format::Protocol:
            std::fprintf(m_out, "T %lu:", static_cast<unsigned long>(record.text.size()));
            std::fwrite(record.text.data(), 1, record.text.size(), m_out);
            std::fputc('\n', m_out);
            break;
        }
        std::fflush(m_out);
        m_texts.push_back(std::move(record.text));
    }
    const std::vector<std::string>& Texts() const { return m_texts; }

  private:
    FILE* m_out;
    Format m_format;
    std::vector<std::string> m_texts;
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

// Starts the program and handles the texts until it has ended and the texts have stopped; false
// when the program could not be started.
bool RecordRun(Capture& capture, const Options& options, LogWriter& log, FILE* out, int& exitCode) {
    std::string commandLine = JoinCommandLine(options.run);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        std::fprintf(stderr, "traceview: cannot start %s (error %lu)\n", options.run[0].c_str(),
                     GetLastError());
        return false;
    }
    UniqueHandle process(started.hProcess);
    UniqueHandle thread(started.hThread);
    const std::string& path = options.run[0];
    const size_t slash = path.find_last_of("\\/");
    capture.Senders().Track(process.get(), started.dwProcessId,
                            slash == std::string::npos ? path : path.substr(slash + 1));

    HANDLE handle = process.get();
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
    GetExitCodeProcess(process.get(), &code);
    exitCode = static_cast<int>(code);
    std::fputs(SummarizeRun(log.Texts()).c_str(), out);
    return true;
}

} // namespace

int main(int argc, char** argv) {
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
    std::unique_ptr<FILE, int (*)(FILE*)> file(nullptr, std::fclose);
    FILE* out = stdout;
    if (!outPath.empty()) {
        file.reset(std::fopen(outPath.c_str(), "wb"));
        out = file.get();
        if (!out) {
            std::fprintf(stderr, "traceview: cannot write %s\n", outPath.c_str());
            return 1;
        }
    } else {
        _setmode(_fileno(stdout), _O_BINARY);
    }

    LogWriter log(out, options.format);
    Capture capture(options.flags, options.format == Format::Records,
                    Capture::Sink{[&log] { log.Query(); },
                                  [&log](TraceRecord&& r) { log.Text(std::move(r)); }});
    if (!capture.Create()) {
        std::fputs("traceview: cannot create the viewer window\n", stderr);
        return 1;
    }
    g_viewer = capture.Window();

    int exitCode = 0;
    bool recorded = false;
    if (running) {
        recorded = RecordRun(capture, options, log, out, exitCode);
        if (!recorded)
            exitCode = 1;
    } else {
        SetConsoleCtrlHandler(OnConsoleBreak, TRUE);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
    }
    file.reset(); // the whole log is written before its path is printed
    if (recorded)
        std::printf("%s\n", outPath.c_str());
    return exitCode;
}
