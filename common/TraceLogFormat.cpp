// The trace viewer's log format: the fields, the record lines and their continuations.
#include "common/TraceLogFormat.h"

#include <cstring>

#include "common/RunReport.h"
#include "common/TraceProtocol.h"

// Builds the log's text by appending to a string of the caller's; no file is written here. A start
// function puts the title and fields, then one CTraceLogLines takes the records in order,
// remembering between them whether a line is open, whose it is and how far to indent. Its Finish
// belongs before AppendTraceLogEnd, whose first line end would otherwise only close the open line
// and leave no blank one.
static_assert(TRACE_TEXT_MAX == 500, "the cut mark names the limit");

namespace {

// The column at which the fields' values start.
constexpr int FIELD_WIDTH = 16;

void AppendFields(CString& out, const TraceLogField* fields, int count) {
    for (int i = 0; i < count; ++i) {
        CString name(fields[i].name);
        name += ":";
        // Runs at least once, so a name too long for the column still has one space before its
        // value. "Started:" is 8 characters and gets 8 spaces.
        do {
            name += ' ';
        } while (name.GetLength() < FIELD_WIDTH);
        out += name;
        out += fields[i].value;
        out += "\r\n";
    }
}

CString RecordHeader(const TraceLogRecord& record) {
    CString pid("?");
    if (record.pid)
        pid.Format("%lu", record.pid);
    CString header;
    // 99 ms gives "     0.099 s"; the widths keep the columns aligned for up to 6 digits of
    // seconds and 5 of process id.
    header.Format("%s %6lu.%03lu s %5s %s: ", TraceLogTimeOfDay(record.timeOfDayMs).c_str(),
                  record.ms / 1000, record.ms % 1000, pid.c_str(),
                  record.pid ? record.program : TRACE_LOG_UNKNOWN_SENDER);
    return header;
}

} // namespace

void AppendTraceLogStart(CString& out, const TraceLogField* fields, int count) {
    out += TRACE_LOG_TITLE;
    out += "\r\n";
    AppendFields(out, fields, count);
    out += "\r\n";
}

void AppendSetupLogStart(CString& out, const char* path, unsigned long pid,
                         const TraceLogField* fields, int count) {
    out += SETUP_LOG_TITLE;
    out += "\r\n";
    CString process;
    process.Format("%lu", pid);
    const TraceLogField own[] = {{SETUP_LOG_FILE_FIELD, path}, {SETUP_LOG_PROCESS_FIELD, process}};
    AppendFields(out, own, 2);
    AppendFields(out, fields, count);
    out += "\r\n";
}

void AppendTraceLogEnd(CString& out, const TraceLogField* fields, int count) {
    out += "\r\n";
    AppendFields(out, fields, count);
}

void CTraceLogLines::Append(CString& out, const TraceLogRecord& record) {
    // A report never continues a line, even one its own sender left open.
    const bool continuing =
        m_bOpen && record.pid == m_nOpenPid &&
        std::strncmp(record.text, REPORT_PREFIX, std::strlen(REPORT_PREFIX)) != 0;
    if (m_bOpen && !continuing)
        out += "\r\n";
    if (!continuing) {
        const CString header = RecordHeader(record);
        out += header;
        // Kept for later texts too: a continuation writes no header but indents its further lines
        // to this one's column.
        m_nIndent = header.GetLength();
        m_nOpenPid = record.pid;
    }
    bool lineStart = false;
    const char* text = record.text;
    for (const char* p = text; *p; ++p) {
        // The text's own CR LF is one line end.
        if (*p == '\r' && p[1] == '\n')
            continue;
        // The indent waits for the next character, so a text ending in a line end leaves no
        // trailing spaces.
        if (*p == '\n') {
            out += "\r\n";
            lineStart = true;
            continue;
        }
        for (int i = 0; lineStart && i < m_nIndent; ++i)
            out += ' ';
        lineStart = false;
        out += *p;
    }
    if (record.cut) {
        out += TRACE_LOG_CUT_MARK;
        out += "\r\n";
        m_bOpen = false;
        return;
    }
    // An empty text leaves its line open and must not reach the index length - 1.
    const int length = CString(text).GetLength();
    m_bOpen = length == 0 || text[length - 1] != '\n';
}

void CTraceLogLines::Finish(CString& out) {
    if (!m_bOpen)
        return;
    m_bOpen = false;
    out += "\r\n";
}

CString TraceLogTimeOfDay(long timeOfDayMs) {
    if (timeOfDayMs < 0)
        return "--:--:--.---";
    CString text;
    // 34212345 gives "09:30:12.345".
    text.Format("%02ld:%02ld:%02ld.%03ld", timeOfDayMs / 3600000 % 24, timeOfDayMs / 60000 % 60,
                timeOfDayMs / 1000 % 60, timeOfDayMs % 1000);
    return text;
}

CString TraceLogLocalTime(int year, int month, int day, long timeOfDayMs) {
    CString text;
    text.Format("%04d-%02d-%02d %s", year, month, day, TraceLogTimeOfDay(timeOfDayMs).c_str());
    return text;
}

CString TraceLogUtcOffset(int minutesEastOfUtc) {
    // The sign is taken off first and written apart: -330 gives "-05:30", and -30 would lose its
    // sign in the division by 60.
    const int minutes = minutesEastOfUtc < 0 ? -minutesEastOfUtc : minutesEastOfUtc;
    CString text;
    text.Format("%c%02d:%02d", minutesEastOfUtc < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}

CString TraceLogStarted(int year, int month, int day, long timeOfDayMs, int minutesEastOfUtc) {
    CString text = TraceLogLocalTime(year, month, day, timeOfDayMs);
    text += " (local time, UTC";
    text += TraceLogUtcOffset(minutesEastOfUtc);
    text += ")";
    return text;
}
