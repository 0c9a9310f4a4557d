// CTraceLogFile: the launcher's own log. Every run writes one, new, in the temporary folder
// (common/LogFiles.h names it), and, with /log FILE, appends the same to FILE. From its start,
// every trace text of the process goes to each of them as it comes, with the time of day, in the
// trace viewer's log format (common/TraceLogFormat.h), whether or not a viewer runs. Only whole
// lines are written, each at once, so that two launchers appending to one FILE never cut into
// each other's lines.
//
// Functions: OpenLogForAppending, RemoveOldRunLogs.
#pragma once

#include <windows.h>

#include "common/LogFiles.h"
#include "common/TraceLogFormat.h"
#include "framework/Handle.h"
#include "framework/String.h"

class CTraceLogFile {
  public:
    CTraceLogFile() = default;
    ~CTraceLogFile();
    CTraceLogFile(const CTraceLogFile&) = delete;
    CTraceLogFile& operator=(const CTraceLogFile&) = delete;

    // Creates the run's own log in `folder` (UTF-8, with its trailing backslash): a new file,
    // never one that exists; when the run's name is taken, the next free one. Writes the header
    // and takes every trace text from now on. False, with the system's error, when none can be
    // created.
    [[nodiscard]] bool StartRunLog(const char* folder, DWORD& error);
    // The run's own log, once started (UTF-8).
    const CString& RunLogPath() const { return m_strRunLogPath; }
    // Appends the log to the file at `path` (UTF-8) as well, from its header on, shared with
    // other writers (OpenLogForAppending). False, with the refusal or the system's error, when
    // it is not written.
    [[nodiscard]] bool AppendTo(const char* path, LogFileRefusal& refusal, DWORD& error);
    // Writes the fields that end the log (the exit code, how long the launcher ran) and closes
    // the files.
    void End(unsigned long exitCode);

  private:
    static constexpr int kMaxFiles = 2;
    struct Output {
        UniqueFileHandle file;
        CString path; // UTF-8
    };

    [[nodiscard]] bool Add(UniqueFileHandle file, const char* path, DWORD& error);
    static void TakeText(void* context, const char* text);
    // Writes the records of one text; a file whose write fails is given up, said on the trace.
    void TakeRecord(const char* text);
    // Writes the whole lines of `m_strPending` to every file.
    void WriteWholeLines();
    void Stop();

    Output m_outputs[kMaxFiles];
    int m_nOutputs = 0;
    bool m_bStarted = false;
    SYSTEMTIME m_started = {};
    DWORD m_dwStartTick = 0;
    CString m_strProgram;
    CString m_strRunLogPath;
    CTraceLogLines m_lines;
    // What has come of a line not ended yet.
    CString m_strPending;
};

// Opens the file at `path` (wide) for appending, shared with other writers and readers, creating
// it when it does not exist, without following a symbolic link, junction or other reparse point;
// then refuses what was opened when it is not a plain file of one name (RefusalOfOpenedLog). An
// invalid handle, with `refusal` or the system's `error`, when it may not be written.
UniqueFileHandle OpenLogForAppending(const wchar_t* path, LogFileRefusal& refusal, DWORD& error);

// Removes from `folder` (UTF-8, with its trailing backslash) the launcher's log files of all but
// the RUN_LOGS_KEPT newest runs; the file named `own` stays, whatever its age. Answers how many
// files went.
int RemoveOldRunLogs(const char* folder, const char* own);
