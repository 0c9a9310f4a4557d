// The viewer's log, as a support engineer reads it: the format of common/TraceLogFormat.h,
// which the launcher's own log (/log FILE) shares, written from the viewer's records, and read
// back. A header (when the recording started, what ran, on which Windows), one line per line of
// the programs' texts, and at the end how the run ended and its summary:
//
//   Scrivo trace viewer log
//   Started:        2026-12-18 09:30:12.345 (local time)
//   Command line:   D:\setup.exe
//   ...
//
//   09:30:12.444      0.099 s   260 setup.exe: Starting installation process
//   09:30:15.870      3.525 s   268 pkgping.exe: PkgPing running
//
//   Exit code:      0
//   Duration:       12.345 s
//   ==== Run summary ====
//
// Logs of earlier viewers ("<ms> ms <pid> <bytes> <program>: <text>", every text exactly as it
// arrived) are read too. Free of Win32, so that it is tested natively; the texts are given to it
// already converted to the log's encoding (UTF-8).
#pragma once

#include <string>
#include <vector>

#include "common/TraceLogFormat.h"

struct TraceRecord {
    unsigned long ms = 0;  // since the start
    long timeOfDayMs = -1; // local time of day at arrival, in ms since midnight; -1: unknown
    unsigned long pid = 0; // 0: the sender could not be identified
    std::string program;   // the sender's program file name
    std::string text;
    bool cut = false; // the trace cut the text at its limit: its line ended there
};

struct LogField {
    std::string name;
    std::string value;
};

constexpr const char* kUnknownSender = TRACE_LOG_UNKNOWN_SENDER;
// The line that starts the run summary after the records of a recorded run.
extern const char kSummaryHeading[];
// The first line of a log, after the UTF-8 byte order mark of a log file.
constexpr const char* kLogTitle = TRACE_LOG_TITLE;
constexpr const char* kUtf8Bom = TRACE_LOG_BOM;

// The title and the header's fields, then the blank line before the records.
std::string FormatLogStart(const std::vector<LogField>& fields);
// The blank line after the records, then the fields that end the log.
std::string FormatLogEnd(const std::vector<LogField>& fields);

// Turns records, in the order they arrived, into the log's lines.
class RecordWriter {
  public:
    // The bytes that record `record`; a text without a line end of its own leaves its line
    // open for the sender's next text.
    std::string Add(const TraceRecord& record);
    // Ends a line left open (nothing when none is).
    std::string Finish();

  private:
    CTraceLogLines m_lines;
};

// The lines of `records` as RecordWriter writes them.
std::string FormatRecords(const std::vector<TraceRecord>& records);

// One run's part of a log: its header and the fields that end it. A launcher's own log names
// its file and its process in the header and its process at the end as well.
struct LogPart {
    std::string title;           // kLogTitle or SETUP_LOG_TITLE; empty for an end alone
    std::string logFile;         // the file the launcher wrote the part to
    unsigned long pid = 0;       // the launcher's process; 0 when the part does not say
    std::vector<LogField> start; // the run's fields
    std::vector<LogField> end;
};

// A log read back.
struct ParsedLog {
    std::vector<LogField> start;      // the first part's
    std::vector<TraceRecord> records; // each text as one or more whole lines, of every part
    std::vector<LogField> end;        // the first part's
    std::string rest;                 // what follows: the summary
    bool utf8 = false; // a log of this viewer, its texts in UTF-8 (earlier ones kept the bytes)
    std::string title; // the first part's: a viewer's log, a launcher's, or none (lines copied)
    std::vector<LogPart> parts; // in the order their headers came
};
// False when `log` is neither a log of this viewer (or lines copied from it) nor of an earlier
// one: it may hold bare texts, as --raw writes them.
[[nodiscard]] bool ParseLog(const std::string& log, ParsedLog& parsed);

// "HH:MM:SS.mmm".
std::string FormatTimeOfDay(long timeOfDayMs);
// "2026-12-18 09:30:12.345".
std::string FormatLocalTime(int year, int month, int day, long timeOfDayMs);
// "12.345 s".
std::string FormatSeconds(unsigned long ms);

// A command line whose arguments a program's runtime splits back into `arguments`, each as it
// is: one quoted only when it holds a blank or a quote, or is empty.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

// "<program base name without extension>-YYYYMMDD-HHMMSS.log" for a program path.
std::string DefaultLogName(const std::string& programPath, int year, int month, int day, int hour,
                           int minute, int second);
