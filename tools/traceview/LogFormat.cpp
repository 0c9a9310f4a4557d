#include "tools/traceview/LogFormat.h"

#include <cstdio>
#include <cstdlib>

const char kSummaryHeading[] = "==== Run summary ====\n";

namespace {

// The length comes from the CString, so the copy does not depend on where the first null is.
std::string Text(const CString& text) {
    return std::string(text.c_str(), static_cast<size_t>(text.GetLength()));
}

// The values are handed over as c_str() pointers, so `fields` has to stay alive and unchanged
// while the result is in use, as it does in both callers.
std::vector<TraceLogField> Fields(const std::vector<LogField>& fields) {
    std::vector<TraceLogField> out;
    for (const LogField& f : fields)
        out.push_back(TraceLogField{f.name.c_str(), f.value.c_str()});
    return out;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a decimal number after any blanks; false when there is none.
bool ReadNumber(const std::string& text, size_t& pos, unsigned long& value) {
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    const size_t start = pos;
    value = 0;
    while (pos < text.size() && IsDigit(text[pos]))
        value = value * 10 + static_cast<unsigned long>(text[pos++] - '0');
    // Blanks alone are not a number, but `pos` has moved past them even when the answer is false.
    return pos > start;
}

// Skips blanks, then needs exactly `what`. On failure only the blanks are passed, so another
// reading can be tried from there; an empty `what` just skips blanks.
bool Expect(const std::string& text, size_t& pos, const char* what) {
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    const std::string expected(what);
    if (text.compare(pos, expected.size(), expected) != 0)
        return false;
    pos += expected.size();
    return true;
}

// "HH:MM:SS.mmm" (or the unknown time's dashes) at the start of `line`.
bool ReadTimeOfDay(const std::string& line, long& timeOfDayMs) {
    if (line.compare(0, 12, "--:--:--.---") == 0) {
        timeOfDayMs = -1;
        return true;
    }
    // A '0' here stands for any digit; the other characters must match and move on to the next
    // part. "01:02:03.004" gives 1, 2, 3 and 4, and so ((1 * 60 + 2) * 60 + 3) * 1000 + 4 =
    // 3723004.
    static const char kShape[] = "00:00:00.000";
    if (line.size() < 12)
        return false;
    long value[4] = {};
    int part = 0;
    for (size_t i = 0; i < 12; ++i) {
        if (kShape[i] == '0') {
            if (!IsDigit(line[i]))
                return false;
            value[part] = value[part] * 10 + (line[i] - '0');
        } else if (line[i] != kShape[i]) {
            return false;
        } else {
            ++part;
        }
    }
    timeOfDayMs = ((value[0] * 60 + value[1]) * 60 + value[2]) * 1000 + value[3];
    return true;
}

// A line that starts a record; `textAt` is where its text starts.
bool ParseRecordLine(const std::string& line, TraceRecord& record, size_t& textAt) {
    if (!ReadTimeOfDay(line, record.timeOfDayMs))
        return false;
    // Reads on behind the 12 characters of the time. "01:02:03.004 5.250 s 4120 setup.exe: Ready"
    // gives 5250 ms, pid 4120, the program setup.exe and a text that starts at 37.
    size_t at = 12;
    unsigned long seconds = 0, ms = 0;
    if (!ReadNumber(line, at, seconds) || at >= line.size() || line[at] != '.')
        return false;
    ++at;
    const size_t msAt = at;
    if (!ReadNumber(line, at, ms) || at - msAt != 3 || !Expect(line, at, "s"))
        return false;
    record.ms = seconds * 1000 + ms;
    // A "?" in place of the pid means an unknown sender, kept as pid 0 with an empty program. A
    // written 0 is refused, so the two cannot be confused.
    if (Expect(line, at, "?"))
        record.pid = 0;
    else if (!ReadNumber(line, at, record.pid) || record.pid == 0)
        return false;
    if (at >= line.size() || line[at] != ' ')
        return false;
    // Program names hold no colon, so the first ": " ends the name.
    const size_t colon = line.find(": ", at + 1);
    if (colon == std::string::npos)
        return false;
    record.program = record.pid ? line.substr(at + 1, colon - at - 1) : std::string();
    record.text.clear();
    textAt = colon + 2;
    return true;
}

// The line at `pos` without its line end; `next` is where the following one starts.
bool LineAt(const std::string& log, size_t pos, std::string& line, size_t& next) {
    // A line feed at the very end of the log starts no further line. When this answers true,
    // `next` is always past `pos`, so loops over the lines come to an end.
    if (pos >= log.size())
        return false;
    size_t end = log.find('\n', pos);
    next = end == std::string::npos ? log.size() : end + 1;
    if (end == std::string::npos)
        end = log.size();
    if (end > pos && log[end - 1] == '\r')
        --end;
    line = log.substr(pos, end - pos);
    return true;
}

// "Name: value", the name starting with a letter and holding no colon.
bool ParseField(const std::string& line, LogField& field) {
    const size_t colon = line.find(':');
    // A line that starts with a blank or a digit is left to the records: it may continue a text or
    // start with a time. Only the first colon divides, so a value may hold more of them.
    if (colon == std::string::npos || line.empty() || line[0] == ' ' || IsDigit(line[0]))
        return false;
    field.name = line.substr(0, colon);
    size_t value = colon + 1;
    while (value < line.size() && line[value] == ' ')
        ++value;
    field.value = line.substr(value);
    return true;
}

// One record of an earlier viewer's log at `pos`: "<ms> ms <pid> <bytes> <program>: " and the
// text's bytes, then a line feed when the text has none at its end. `pos` moves past it only
// when the whole record is there.
bool ParseCountedRecord(const std::string& log, size_t& pos, TraceRecord& record) {
    // Works on a copy of `pos`, so that a record cut off in the middle leaves the caller at its
    // start.
    size_t at = pos;
    unsigned long size = 0;
    if (!ReadNumber(log, at, record.ms) || !Expect(log, at, "ms"))
        return false;
    if (Expect(log, at, "?"))
        record.pid = 0;
    else if (!ReadNumber(log, at, record.pid) || record.pid == 0)
        return false;
    if (!ReadNumber(log, at, size) || !Expect(log, at, ""))
        return false;
    const size_t colon = log.find(": ", at);
    // The colon must be on the same line as the numbers, or one from a later record would be taken
    // for this one.
    if (colon == std::string::npos || log.find('\n', at) < colon)
        return false;
    record.program = record.pid ? log.substr(at, colon - at) : std::string();
    record.timeOfDayMs = -1;
    at = colon + 2;
    // Compares with what is left of the log instead of adding to `at`, which a huge count could
    // make overflow.
    if (log.size() - at < size)
        return false;
    record.text = log.substr(at, size);
    at += size;
    // The count includes the text's own line feed: "1500 ms 4120 6 setup.exe: Ready" and its line
    // feed is complete with 6 bytes. With a count of 5 the line feed is not part of the text, and
    // is skipped here.
    if (record.text.empty() || record.text.back() != '\n') {
        if (at >= log.size() || log[at] != '\n')
            return false;
        ++at;
    }
    pos = at;
    return true;
}

bool ParseCountedLog(const std::string& log, ParsedLog& parsed) {
    size_t pos = 0;
    TraceRecord record;
    while (pos < log.size() && ParseCountedRecord(log, pos, record))
        parsed.records.push_back(record);
    parsed.rest = log.substr(pos);
    // An empty log is a valid one without records; any other must have at least one whole record
    // at its start.
    return !parsed.records.empty() || log.empty();
}

// A record whose last line ends in the cut mark was cut by the trace: the mark goes.
void TakeCutMark(TraceRecord& record) {
    const std::string mark = std::string(TRACE_LOG_CUT_MARK) + "\n";
    if (record.text.size() >= mark.size() &&
        record.text.compare(record.text.size() - mark.size(), mark.size(), mark) == 0) {
        record.text.erase(record.text.size() - mark.size());
        record.text += "\n";
        record.cut = true;
    }
}

// The records from `pos`, then the fields after them; `pos` ends at what follows.
void ParseRecordLines(const std::string& log, size_t& pos, ParsedLog& parsed,
                      std::vector<LogField>& end) {
    std::string line;
    size_t next = 0;
    size_t indent = 0;
    while (LineAt(log, pos, line, next)) {
        TraceRecord record;
        size_t textAt = 0;
        if (ParseRecordLine(line, record, textAt)) {
            record.text = line.substr(textAt) + "\n";
            parsed.records.push_back(record);
            parsed.utf8 = true;
            indent = textAt;
        } else if (!parsed.records.empty() && !line.empty() && line[0] == ' ') {
            size_t blanks = 0;
            while (blanks < indent && blanks < line.size() && line[blanks] == ' ')
                ++blanks;
            parsed.records.back().text += line.substr(blanks) + "\n";
        } else if (!parsed.records.empty() && line.empty()) {
            // Empty lines inside a text, or the one before the fields that end the log.
            size_t after = next;
            std::string following;
            size_t empties = 1;
            while (LineAt(log, after, following, next) && following.empty()) {
                after = next;
                ++empties;
            }
            TraceRecord ignored;
            size_t ignoredAt = 0;
            const bool goesOn =
                !following.empty() &&
                (following[0] == ' ' || ParseRecordLine(following, ignored, ignoredAt));
            if (!goesOn)
                break;
            parsed.records.back().text.append(empties, '\n');
            pos = after;
            continue;
        } else {
            break;
        }
        pos = next;
    }
    for (TraceRecord& record : parsed.records)
        TakeCutMark(record);
    while (LineAt(log, pos, line, next) && line.empty())
        pos = next;
    LogField field;
    while (LineAt(log, pos, line, next) && ParseField(line, field)) {
        end.push_back(field);
        pos = next;
    }
}

bool IsTitle(const std::string& line) {
    return line == kLogTitle || line == SETUP_LOG_TITLE;
}

unsigned long ProcessOf(const std::vector<LogField>& fields) {
    for (const LogField& f : fields)
        if (f.name == SETUP_LOG_PROCESS_FIELD)
            return std::strtoul(f.value.c_str(), nullptr, 10);
    return 0;
}

// A header at `pos`: its title, the launcher's own fields (the file, the process), the run's
// fields, the blank line after them.
void ParseHeader(const std::string& log, size_t& pos, ParsedLog& parsed) {
    std::string line;
    size_t next = 0;
    LogPart part;
    LineAt(log, pos, part.title, next);
    pos = next;
    LogField field;
    while (LineAt(log, pos, line, next) && ParseField(line, field)) {
        if (part.start.empty() && field.name == SETUP_LOG_FILE_FIELD)
            part.logFile = field.value;
        else if (part.start.empty() && field.name == SETUP_LOG_PROCESS_FIELD)
            part.pid = std::strtoul(field.value.c_str(), nullptr, 10);
        else
            part.start.push_back(field);
        pos = next;
    }
    if (LineAt(log, pos, line, next) && line.empty())
        pos = next;
    parsed.parts.push_back(part);
}

// The fields that end a run's part go to the part of the process they name; without one, to the
// first part that has no end yet.
void TakeEnd(std::vector<LogField>&& end, ParsedLog& parsed) {
    const unsigned long pid = ProcessOf(end);
    LogPart* owner = nullptr;
    for (LogPart& part : parsed.parts)
        if (!owner && part.end.empty() && (pid == 0 || part.pid == pid))
            owner = &part;
    if (!owner) {
        parsed.parts.push_back(LogPart());
        parsed.parts.back().pid = pid;
        owner = &parsed.parts.back();
    }
    owner->end = std::move(end);
}

} // namespace

std::string FormatLogStart(const std::vector<LogField>& fields) {
    const std::vector<TraceLogField> f = Fields(fields);
    CString out;
    AppendTraceLogStart(out, f.data(), static_cast<int>(f.size()));
    return Text(out);
}

std::string FormatLogEnd(const std::vector<LogField>& fields) {
    const std::vector<TraceLogField> f = Fields(fields);
    CString out;
    AppendTraceLogEnd(out, f.data(), static_cast<int>(f.size()));
    return Text(out);
}

std::string RecordWriter::Add(const TraceRecord& record) {
    CString out;
    m_lines.Append(out, TraceLogRecord{record.timeOfDayMs, record.ms, record.pid,
                                       record.program.c_str(), record.text.c_str(), record.cut});
    return Text(out);
}

std::string RecordWriter::Finish() {
    CString out;
    m_lines.Finish(out);
    return Text(out);
}

std::string FormatRecords(const std::vector<TraceRecord>& records) {
    RecordWriter writer;
    std::string lines;
    for (const TraceRecord& r : records)
        lines += writer.Add(r);
    return lines + writer.Finish();
}

bool ParseLog(const std::string& log, ParsedLog& parsed) {
    parsed = ParsedLog();
    size_t pos = 0;
    if (log.compare(0, 3, kUtf8Bom) == 0)
        pos = 3;
    std::string line;
    size_t next = 0;
    // Several launchers appending to one FILE leave several parts, their lines in any order:
    // headers, records and ends, each whole.
    for (;;) {
        const size_t before = pos;
        if (LineAt(log, pos, line, next) && IsTitle(line)) {
            parsed.utf8 = true;
            ParseHeader(log, pos, parsed);
        }
        std::vector<LogField> end;
        ParseRecordLines(log, pos, parsed, end);
        if (!end.empty())
            TakeEnd(std::move(end), parsed);
        TraceRecord record;
        size_t textAt = 0;
        if (pos == before || !LineAt(log, pos, line, next) ||
            !(IsTitle(line) || ParseRecordLine(line, record, textAt)))
            break;
    }
    if (parsed.parts.empty() && parsed.records.empty())
        return ParseCountedLog(log, parsed);
    if (!parsed.parts.empty()) {
        parsed.title = parsed.parts.front().title;
        parsed.start = parsed.parts.front().start;
        parsed.end = parsed.parts.front().end;
    }
    parsed.rest = log.substr(pos);
    return true;
}

std::string FormatTimeOfDay(long timeOfDayMs) {
    return Text(TraceLogTimeOfDay(timeOfDayMs));
}

std::string FormatLocalTime(int year, int month, int day, long timeOfDayMs) {
    return Text(TraceLogLocalTime(year, month, day, timeOfDayMs));
}

std::string FormatSeconds(unsigned long ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%lu.%03lu s", ms / 1000, ms % 1000);
    return text;
}

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty())
            line += ' ';
        // An empty argument needs its quotes too, or it would vanish from the command line.
        if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) {
            line += argument;
            continue;
        }
        // Backslashes are literal except before a quote, where each one must be doubled.
        line += '"';
        size_t backslashes = 0;
        for (char c : argument) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            // Backslashes are held back until the next character is known. Two before a quote
            // become five, four for themselves and one for the quote; before another character
            // they stay two.
            line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, '\\');
        line += '"';
    }
    return line;
}

std::string DefaultLogName(const std::string& programPath, int year, int month, int day, int hour,
                           int minute, int second) {
    const size_t slash = programPath.find_last_of("\\/:");
    std::string base = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    const size_t dot = base.rfind('.');
    // C:\tools\setup.exe gives "setup". A name whose only dot is its first character is kept
    // whole, and a path that ends in a slash leaves nothing, so "run" is used.
    if (dot != std::string::npos && dot > 0)
        base.erase(dot);
    if (base.empty())
        base = "run";
    char stamp[32];
    // Fixed widths with leading zeros, so the logs of one program sort by name in the order of
    // their times.
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d.log", year, month, day, hour,
                  minute, second);
    return base + stamp;
}
