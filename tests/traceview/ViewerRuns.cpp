#include "tests/traceview/ViewerRuns.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

using namespace harness;

namespace viewer_runs {

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<TraceRecord> RecordsOf(const std::string& log) {
    ParsedLog parsed;
    // What it read is what the caller compares, whether or not the whole log read.
    (void)ParseLog(log, parsed);
    return parsed.records;
}

std::vector<std::string> TextsOf(const std::vector<TraceRecord>& records) {
    std::vector<std::string> texts;
    for (const TraceRecord& r : records)
        texts.push_back(r.text);
    return texts;
}

std::string Joined(const std::vector<TraceRecord>& records) {
    std::string all;
    for (const TraceRecord& r : records)
        all += r.text;
    return all;
}

ParsedLog ParsedLogOf(const std::string& path) {
    ParsedLog parsed;
    // What it read is what the caller compares, whether or not the whole log read.
    (void)ParseLog(ReadBytes(path), parsed);
    return parsed;
}

std::vector<std::string> FieldsOf(const std::vector<LogField>& fields) {
    std::vector<std::string> names;
    for (const LogField& f : fields)
        names.push_back(f.name);
    return names;
}

// The first field of that name wins. A missing one yields a text that names it, which then shows
// up in a failed comparison.
std::string Field(const std::vector<LogField>& fields, const char* name) {
    for (const LogField& f : fields)
        if (f.name == name)
            return f.value;
    return "(no field " + std::string(name) + ")";
}

std::string LinesOf(const std::string& texts) {
    // One wide character per byte is room enough, since no ANSI character needs more; the resize
    // then cuts to the converted length, 0 for empty input.
    std::wstring wide(texts.size(), L'\0');
    wide.resize(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, texts.data(),
                                                        static_cast<int>(texts.size()), &wide[0],
                                                        static_cast<int>(wide.size()))));
    std::string lines = WithLineFeeds(Utf8(wide));
    if (!lines.empty() && lines.back() != '\n')
        lines += '\n';
    return lines;
}

std::string WithLineFeeds(const std::string& text) {
    std::string out;
    // Only a CR directly before an LF is dropped: "a\r\nb\rc" becomes "a\nb\rc".
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

std::string WithoutRunStamps(const std::string& text) {
    const std::string prefix = "ScrivoSetup_";
    std::string out;
    size_t at = 0;
    for (size_t found; (found = text.find(prefix, at)) != std::string::npos;) {
        // "YYYYMMDD_HHMMSS_" and the process id.
        size_t end = found + prefix.size();
        // Moves `end` past up to `count` digits and tells whether all were there; a count of 0
        // takes one digit or more.
        const auto digits = [&text, &end](size_t count) {
            size_t n = 0;
            while (end < text.size() && isdigit(static_cast<unsigned char>(text[end])) &&
                   (count == 0 || n < count))
                ++end, ++n;
            return count == 0 ? n > 0 : n == count;
        };
        const bool stamp = digits(8) && end < text.size() && text[end++] == '_' && digits(6) &&
                           end < text.size() && text[end++] == '_' && digits(0);
        // The prefix is copied in either case, so a name without a full stamp stays as it was and
        // the search goes on behind it.
        out += text.substr(at, found - at) + prefix;
        at = found + prefix.size();
        if (stamp) {
            out += "<run>";
            at = end;
        }
    }
    return out + text.substr(at);
}

std::vector<std::string> TemporaryLogs() {
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    UniqueFindHandle find(FindFirstFileA((std::string(temp) + "*.log").c_str(), &found));
    if (find) {
        // FindFirstFileA has already filled in the first match, so it is stored before the next is
        // asked for.
        do
            names.push_back(found.cFileName);
        while (FindNextFileA(find.get(), &found));
    }
    return names;
}

std::string TraceCall(const std::string& arguments) {
    return "\"" + BinPath("tracecall.exe") + "\" " + arguments;
}

long ExitCodeOrEnd(HANDLE process) {
    if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) {
        TerminateProcess(process, 99);
        // TerminateProcess only requests the end; this wait lets the process really go.
        WaitForSingleObject(process, kPatience);
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return static_cast<long>(code);
}

void LauncherAnswers::operator()() {
    HWND frame = FindWindowA("SCVSETUP", nullptr);
    if (!frame)
        return;
    DWORD pid = 0;
    GetWindowThreadProcessId(frame, &pid);
    m_launcher = pid;
    for (HWND box : FindTopLevelWindows("#32770", nullptr, pid)) {
        // The count of answered boxes is the place in the script: with {IDNO, IDYES} the third box
        // gets IDOK. A skipped box uses up no entry.
        const int button = m_answered.size() < m_script.size() ? m_script[m_answered.size()] : IDOK;
        // The wait window has no buttons: it is not answered.
        if (!IsWindowVisible(box) || !GetDlgItem(box, button) ||
            std::find(m_answered.begin(), m_answered.end(), box) != m_answered.end())
            continue;
        m_answered.push_back(box);
        Sleep(50); // the box finishes its initialisation
        PressButton(box, button);
    }
}

} // namespace viewer_runs
