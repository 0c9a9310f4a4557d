// What the viewer's tests share: running traceview.exe and reading what it wrote, and answering
// the boxes and dialogs of a launcher that the viewer started.
//
// Classes: LauncherAnswers; plain functions for files, logs and runs.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/harness/Harness.h"
#include "tools/traceview/LogFormat.h"

namespace viewer_runs {

// A whole launcher run takes some seconds; a test waits this long only when it hangs.
constexpr DWORD kRunPatience = 180000;

using harness::ReadBytes;
void WriteBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

std::vector<TraceRecord> RecordsOf(const std::string& log);
std::vector<std::string> TextsOf(const std::vector<TraceRecord>& records);
// The records' texts, one after the other.
std::string Joined(const std::vector<TraceRecord>& records);
ParsedLog ParsedLogOf(const std::string& path);
std::vector<std::string> FieldsOf(const std::vector<LogField>& fields);
std::string Field(const std::vector<LogField>& fields, const char* name);
// Texts as the programs wrote them (in the ANSI code page), as the log holds them: in UTF-8, a
// CR LF as one line end, the last line ended.
std::string LinesOf(const std::string& texts);
// A log's CR LF line ends as line feeds.
std::string WithLineFeeds(const std::string& text);
// `text` with the run's start and process in each name of a run's files
// ("ScrivoSetup_20261218_093012_1234") written as "ScrivoSetup_<run>".
std::string WithoutRunStamps(const std::string& text);
// The logs in the temporary folder, by name.
std::vector<std::string> TemporaryLogs();

std::string TraceCall(const std::string& arguments);

// Runs the viewer `program` (traceview.exe from the build, or a program's full path) with
// `arguments`, its standard output into `outputPath`; answers its exit code, or -1 when it had not
// ended after `timeoutMs` (it is then ended). `whileRunning` is called until it has ended.
template <typename Beside>
long RunViewer(const std::string& arguments, const std::string& outputPath, Beside&& whileRunning,
               DWORD timeoutMs = kRunPatience, const char* program = "traceview.exe");

// Answers each box and dialog of the launcher (the process of the "SCVSETUP" window) once, as it
// appears: with the script's buttons in turn, then with OK.
class LauncherAnswers {
  public:
    explicit LauncherAnswers(std::vector<int> script = {}) : m_script(std::move(script)) {}
    void operator()();
    DWORD Launcher() const { return m_launcher; }
    size_t Answers() const { return m_answered.size(); }

  private:
    std::vector<int> m_script;
    std::vector<HWND> m_answered;
    DWORD m_launcher = 0;
};

// The exit code of a process that has ended; -1 (and it is ended) when it still runs.
long ExitCodeOrEnd(HANDLE process);

template <typename Beside>
long RunViewer(const std::string& arguments, const std::string& outputPath, Beside&& whileRunning,
               DWORD timeoutMs, const char* program) {
    const std::string path = std::strchr(program, '\\') ? program : harness::BinPath(program);
    const harness::ChildProcess viewer =
        harness::ChildProcess::StartWithOutput("\"" + path + "\" " + arguments, outputPath);
    if (!viewer.IsStarted())
        return -1;
    const DWORD start = GetTickCount();
    while (WaitForSingleObject(viewer.Handle(), 15) == WAIT_TIMEOUT &&
           GetTickCount() - start < timeoutMs)
        whileRunning();
    return ExitCodeOrEnd(viewer.Handle());
}

} // namespace viewer_runs
