#include "tools/traceview/LogFormat.h"

#include <cstdio>
#include <cstdlib>

const char kUnknownSender[] = "(sender unknown)";
const char kSummaryHeading[] = "==== Run summary ====\n";

std::string FormatRecord(const TraceRecord& record) {
    char pid[16];
    if (record.pid)
        std::snprintf(pid, sizeof pid, "%lu", record.pid);
    else
        std::snprintf(pid, sizeof pid, "?");
    char header[64];
    std::snprintf(header, sizeof header, "%8lu ms %5s %3lu ", record.ms, pid,
                  static_cast<unsigned long>(record.text.size()));
    std::string line = header;
    line += record.pid ? record.program : kUnknownSender;
    line += ": ";
    line += record.text;
    if (record.text.empty() || record.text.back() != '\n')
        line += '\n';
    return line;
}

namespace {

// Reads a decimal number after any blanks; false when there is none.
bool ReadNumber(const std::string& log, size_t& pos, unsigned long& value) {
    while (pos < log.size() && log[pos] == ' ')
        ++pos;
    const size_t start = pos;
    value = 0;
    while (pos < log.size() && log[pos] >= '0' && log[pos] <= '9')
        value = value * 10 + static_cast<unsigned long>(log[pos++] - '0');
    return pos > start;
}

bool Expect(const std::string& log, size_t& pos, const char* what) {
    while (pos < log.size() && log[pos] == ' ')
        ++pos;
    const std::string expected(what);
    if (log.compare(pos, expected.size(), expected) != 0)
        return false;
    pos += expected.size();
    return true;
}

// One record at `pos`; `pos` moves past it only when the whole record is there.
bool ParseRecord(const std::string& log, size_t& pos, TraceRecord& record) {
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
    // Program names hold no colon, so the first ": " ends the name.
    const size_t colon = log.find(": ", at);
    if (colon == std::string::npos || log.find('\n', at) < colon)
        return false;
    record.program = record.pid ? log.substr(at, colon - at) : std::string();
    at = colon + 2;
    if (log.size() - at < size)
        return false;
    record.text = log.substr(at, size);
    at += size;
    if (record.text.empty() || record.text.back() != '\n') {
        if (at >= log.size() || log[at] != '\n')
            return false;
        ++at;
    }
    pos = at;
    return true;
}

} // namespace

bool ParseRecords(const std::string& log, std::vector<TraceRecord>& records) {
    size_t pos = 0;
    TraceRecord record;
    while (pos < log.size() && ParseRecord(log, pos, record))
        records.push_back(record);
    return !records.empty() || log.empty();
}

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty())
            line += ' ';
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
    if (dot != std::string::npos && dot > 0)
        base.erase(dot);
    if (base.empty())
        base = "run";
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d.log", year, month, day, hour,
                  minute, second);
    return base + stamp;
}
