// The trace viewer's log format, for every program that writes such a log: the launcher's own
// (/log FILE) now, the viewer's when it takes these functions. Platform-free; the texts are given
// already in the log's encoding (UTF-8).
//
//   Scrivo trace viewer log
//   Started:        2026-12-18 09:30:12.345 (local time)
//   ...
//
//   09:30:12.444      0.099 s   260 setup.exe: Starting installation process
//
//   Exit code:      0
//
// A log starts with the title and its "Name: value" fields, the names padded to one column, and
// a blank line. A record line gives the time of day with milliseconds, the time since the start,
// the sender's process id ("?" when unknown) and program, then the text. A text of several lines
// goes on in lines indented to the text's column; a text without a line end of its own is
// continued by the same sender's next text, unless that is a report (common/RunReport.h), which
// always starts a line; a text cut at the trace's limit (common/TraceProtocol.h) ends its line
// there, marked TRACE_LOG_CUT_MARK. The fields that end the log follow a blank line.
// Lines end in CR LF.
#pragma once

#include "framework/String.h"

constexpr const char* TRACE_LOG_TITLE = "Scrivo trace viewer log";
// The launcher's own logs are titled apart. Their first fields say which file holds the log and
// which process wrote it, so that a FILE that several launchers appended to is read run by run;
// the fields that end each run's part name its process too.
constexpr const char* SETUP_LOG_TITLE = "Scrivo Setup log";
constexpr const char* SETUP_LOG_FILE_FIELD = "Log file";
constexpr const char* SETUP_LOG_PROCESS_FIELD = "Process";
// Starts a log file, so that editors read it as UTF-8.
constexpr const char* TRACE_LOG_BOM = "\xEF\xBB\xBF";
constexpr const char* TRACE_LOG_UNKNOWN_SENDER = "(sender unknown)";
// What follows a text that the trace cut at its limit, on the same line.
constexpr const char* TRACE_LOG_CUT_MARK = " [cut at 500 characters]";

struct TraceLogField {
    const char* name;
    const char* value;
};

// The title and the fields, then the blank line before the records.
void AppendTraceLogStart(CString& out, const TraceLogField* fields, int count);
// The start of a launcher's log: its title, the file it is in (`path`, UTF-8) and the process
// that writes it, then the run's fields and the blank line.
void AppendSetupLogStart(CString& out, const char* path, unsigned long pid,
                         const TraceLogField* fields, int count);
// The blank line after the records, then the fields that end the log.
void AppendTraceLogEnd(CString& out, const TraceLogField* fields, int count);

struct TraceLogRecord {
    long timeOfDayMs;    // local time of day, in ms since midnight; -1: unknown
    unsigned long ms;    // since the start of the log
    unsigned long pid;   // 0: the sender is not known
    const char* program; // the sender's program file name
    const char* text;    // as the sender wrote it, in UTF-8
    bool cut = false;    // the trace cut the text at its limit (IsCutTraceText of its bytes)
};

// Turns records, in the order they came, into the log's lines.
class CTraceLogLines {
  public:
    // The bytes of `record`; a text without a line end of its own leaves its line open.
    void Append(CString& out, const TraceLogRecord& record);
    // Ends a line left open (nothing when none is).
    void Finish(CString& out);

  private:
    bool m_bOpen = false;
    unsigned long m_nOpenPid = 0;
    int m_nIndent = 0;
};

// "HH:MM:SS.mmm", or "--:--:--.---" for an unknown time.
CString TraceLogTimeOfDay(long timeOfDayMs);
// "2026-12-18 09:30:12.345".
CString TraceLogLocalTime(int year, int month, int day, long timeOfDayMs);
// "+01:00", "-05:30", "+00:00": the offset from UTC of a local time that many minutes east of it.
CString TraceLogUtcOffset(int minutesEastOfUtc);
// The value of a log's "Started" field: "2026-12-18 09:30:12.345 (local time, UTC+01:00)".
CString TraceLogStarted(int year, int month, int day, long timeOfDayMs, int minutesEastOfUtc);
