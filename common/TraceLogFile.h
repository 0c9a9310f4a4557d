// CTraceLogFile: the launcher's own log (/log FILE). From its start, every trace text of the
// process goes to the file as well, as it comes, with the time of day, in the trace viewer's log
// format (common/TraceLogFormat.h), whether or not a viewer runs.
#pragma once

#include <windows.h>

#include "common/TraceLogFormat.h"
#include "framework/Handle.h"
#include "framework/String.h"

class CTraceLogFile {
  public:
    CTraceLogFile() = default;
    ~CTraceLogFile();
    CTraceLogFile(const CTraceLogFile&) = delete;
    CTraceLogFile& operator=(const CTraceLogFile&) = delete;

    // Replaces the file at `path` with the log's header and takes every trace text from now on.
    // False, with the system's error code in `error`, when the file cannot be written.
    bool Start(const char* path, DWORD& error);
    // Writes the fields that end the log (the exit code, how long the launcher ran) and closes
    // the file.
    void End(unsigned long exitCode);

  private:
    static void TakeText(void* context, const char* text);
    // Writes the records of one text; a write that fails ends the log, said on the trace.
    void Add(const char* text);
    bool Write(const CString& bytes);
    void Stop();

    UniqueFileHandle m_file;
    CString m_strPath;
    CString m_strProgram;
    DWORD m_dwStartTick = 0;
    CTraceLogLines m_lines;
};
